#include <gtest/gtest.h>

#include "core/data_module.h"
#include "core/dated_rules.h"
#include "test_db.h"

using rules::Dated;

namespace {

// A rule of two fields, as a yearly limit with its currency would be.
const cfg::Key kLimitKey{"rules", "test-limit", cfg::Type::Text, "", ""};
const rules::Rule kLimit{&kLimitKey,
                         "Граница",
                         {{"Сума", rules::FieldType::Number}, {"Валута", rules::FieldType::Text}}};

}  // namespace

TEST(DatedRules, TheLawAsShippedWithholdsUpTo2023AndNothingFrom2024) {
    const Dated law = rules::parse(rules::withholding, rules::withholdingKey.defaultValue).value();
    struct Case {
        QDate day;
        double rate;
    };
    for (const Case& c : {Case{QDate(2007, 1, 1), 10}, Case{QDate(2023, 12, 31), 10},
                          Case{QDate(2024, 1, 1), 0}, Case{QDate(2026, 3, 5), 0}})
        EXPECT_EQ(law.number(c.day), c.rate) << c.day.toString().toStdString();
    EXPECT_EQ(law.highest(QDate(2024, 1, 1), QDate(2026, 12, 31)), 0);
    EXPECT_EQ(law.highest(QDate(2023, 12, 31), QDate(2024, 1, 31)), 10);
    const Dated back = rules::parse(rules::withholding, "=0;01.03.2030=5;01.05.2030=0").value();
    EXPECT_EQ(back.highest(QDate(2030, 1, 1), QDate(2030, 12, 31)), 5);  // a step inside
    EXPECT_EQ(back.highest(QDate(2030, 5, 1), QDate(2030, 12, 31)), 0);
}

TEST(DatedRules, StepsAreReadInDateOrderAndWrittenBack) {
    const auto r = rules::parse(kLimit, "01.01.2026=600|EUR; =100|лв.;01.01.2024=1200|лв.");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->steps().size(), 3u);
    EXPECT_EQ(r->value(QDate(2023, 6, 1), 0), "100");
    EXPECT_EQ(r->value(QDate(2025, 12, 31), 1), "лв.");
    EXPECT_EQ(r->number(QDate(2026, 1, 1)), 600);
    EXPECT_EQ(r->value(QDate(2026, 1, 1), 1), "EUR");
    EXPECT_EQ(rules::text(*r), "=100|лв.;01.01.2024=1200|лв.;01.01.2026=600|EUR");
    EXPECT_EQ(rules::parse(kLimit, rules::text(*r)), r);

    // Before the first dated step nothing is in force.
    const auto later = rules::parse(kLimit, "01.01.2024=1200|лв.").value();
    EXPECT_EQ(later.on(QDate(2023, 12, 31)), nullptr);
    EXPECT_EQ(later.value(QDate(2023, 12, 31)), "");
}

TEST(DatedRules, UnreadableTextsAreRefused) {
    for (const char* text : {"01.01.2024", "32.01.2024=5|лв.", "2024-01-01=5|лв.", "=abc|лв.", "=5",
                             "=5|лв.|x", "01.01.2024=5|лв.;01.01.2024=6|лв."})
        EXPECT_FALSE(rules::parse(kLimit, text)) << text;
    EXPECT_TRUE(rules::parse(kLimit, ""));  // no step: nothing in force
}

TEST(DatedRules, StoredRuleIsKeptPerConnectionUntilReloaded) {
    TestDb db;
    auto dm = db.connect();
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2023, 5, 5)), 10);
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2024, 5, 5)), 0);

    // A yard that follows a later change of the law.
    ASSERT_TRUE(dm->cfgSaveStr("rules", "withholding", "=10;01.01.2024=0;01.07.2030=5"));
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2031, 1, 1)), 0);  // still what was read
    rules::reload(*dm);
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2031, 1, 1)), 5);
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2025, 1, 1)), 0);

    // A text another program spoilt falls back to the law as shipped.
    ASSERT_TRUE(dm->cfgSaveStr("rules", "withholding", "десет"));
    rules::reload(*dm);
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2023, 5, 5)), 10);
    EXPECT_EQ(rules::withholdingRate(*dm, QDate(2031, 1, 1)), 0);
}
