#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "weee/weee_categories.h"

using namespace weee;

namespace {

QString codeOf(const QString& entry) {
    return entry.section(' ', 0, 0);
}

}  // namespace

TEST(WeeeCategories, TheTableIsCompleteAndUniqueByCode) {
    const QStringList& table = categories();
    ASSERT_EQ(table.size(), 115);
    EXPECT_EQ(table.first(), "1. Големи домакински уреди:");
    EXPECT_EQ(table[69], "5а. Газоразрядни лампи");
    EXPECT_EQ(table.last(),
              "10.5. Всички уреди, които автоматично предоставят всякакви видове продукти");
    QSet<QString> codes;
    for (const QString& entry : table) {
        const QString code = codeOf(entry);
        EXPECT_TRUE(code.endsWith('.')) << entry.toStdString();
        EXPECT_FALSE(codes.contains(code)) << "twice: " << code.toStdString();
        codes.insert(code);
        EXPECT_LE(entry.size(), 250) << entry.toStdString();  // PRIL2 holds it whole
    }
    // Every group of Appendix 1 heads its kinds, in the same order ("5а." has
    // no colon after its heading).
    const QStringList& groups = appendix1Groups();
    ASSERT_EQ(groups.size(), 11);
    int last = -1;
    for (const QString& group : groups) {
        const int heading = table.indexOf(
            QRegularExpression("^" + QRegularExpression::escape(groupPrefix(group)) + " .*"));
        EXPECT_GT(heading, last) << group.toStdString();
        last = heading;
    }
    // Sub-headings end in a colon too and are followed by their kinds.
    EXPECT_EQ(table[34], "3.1. Оборудване за централизирана обработка на информация:");
    EXPECT_TRUE(table[35].startsWith("3.1.1. "));
    EXPECT_EQ(table[92], "8.1. Уреди за:");
}

TEST(WeeeCategories, PrefixRuleKeepsGroupsApart) {
    EXPECT_EQ(groupPrefix("5а. Газоразрядни лампи"), "5а.");
    EXPECT_EQ(groupPrefix("10. Автомати"), "10.");
    EXPECT_EQ(groupPrefix("3.2.5. Принтери"), "3.");
    EXPECT_EQ(groupPrefix("без точка"), "");
    EXPECT_EQ(groupPrefix(""), "");

    struct Case {
        QString appendix1;
        int first, count;  // table positions, from 1
    };
    const Case cases[] = {
        {"1. Големи домакински уреди", 1, 19},  // not group 10
        {"10. Автомати", 110, 6},
        {"5. Осветителни тела", 67, 3},  // not "5а."
        {"5а. Газоразрядни лампи", 70, 6},
        {"8. Медицински устройства", 92, 12},
        {"", 1, 115},
        {"нещо написано на ръка", 1, 115},
    };
    for (const Case& c : cases) {
        const QStringList offered = categoriesOf(c.appendix1);
        EXPECT_EQ(offered, categories().mid(c.first - 1, c.count)) << c.appendix1.toStdString();
    }
}

TEST(WeeeCategories, Appendix2FollowsTheGroup) {
    // Same group and a filled list: nothing changes.
    Appendix2Step step = appendix2Step("4. Потребителски уреди", "4.2. Телевизори", false);
    EXPECT_FALSE(step.refill);
    EXPECT_FALSE(step.otherGroup);
    // Same group, empty list (the form opens): filled, the kind stays.
    step = appendix2Step("4. Потребителски уреди", "4.2. Телевизори", true);
    EXPECT_TRUE(step.refill);
    EXPECT_EQ(step.list.size(), 9);
    EXPECT_FALSE(step.otherGroup);
    // "5а." and "5." are different groups, both ways.
    step = appendix2Step("5а. Газоразрядни лампи", "5.1. Осветителни тела за луминесцентни лампи",
                         false);
    EXPECT_TRUE(step.refill);
    EXPECT_TRUE(step.otherGroup);
    EXPECT_EQ(step.list.size(), 6);
    step = appendix2Step("5. Осветителни тела", "5а.2. Компактни луминесцентни лампи", false);
    EXPECT_TRUE(step.otherGroup);
    EXPECT_EQ(step.list.size(), 3);
    // "1." is not "10.".
    EXPECT_TRUE(
        appendix2Step("1. Големи домакински уреди", "10.1. Автомати за горещи напитки", false)
            .otherGroup);
    // Nothing chosen anywhere: everything offered.
    step = appendix2Step("", "", true);
    EXPECT_EQ(step.list.size(), 115);
    EXPECT_FALSE(step.otherGroup);
}
