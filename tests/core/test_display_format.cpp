#include <gtest/gtest.h>

#include <QDateTime>

#include "core/display_format.h"
#include "locale_scope.h"

TEST(DisplayFormat, Numbers) {
    struct Case {
        QVariant value;
        const char* format;
        const char* shown;
    };
    const Case cases[] = {
        {QVariant(), "0.00", ""},
        {2.675, "0.00", "2.68"},  // 2.67499999... in binary
        {1.005, "0.00", "1.01"},
        {-2.675, "0.00", "-2.68"},
        {0.125, "0.00", "0.13"},
        {2.5, "0.000", "2.500"},
        {12.5, "0", "13"},
        {-12.5, "0", "-13"},
        {0.4 * 3, "0.00", "1.20"},
        {qlonglong(1234567890123), "0", "1234567890123"},
        {7, "0.00", "7.00"},
        {1.23456, "0.0000", "1.2346"},
        {1.234565, "0.00000", "1.23457"},
        {1.23456, "0.00##", "1.2346"},
        {1.5, "0.00##", "1.50"},
        {1.123, "0.00##", "1.123"},
        {1.5, "0.000##", "1.500"},
        {0.123456, "0.000##", "0.12346"},
        {0.0, "0.00;; ", ""},
        {0, "0.000;; ", ""},
        {0.001, "0.00;; ", ""},  // zero once rounded
        {-0.001, "0.00", "0.00"},
        {-3.5, "0.00;; ", "-3.50"},
        {1234.5, "0.00;; ", "1234.50"},
        {0.000004, "0.00000;; ", ""},
        {0.000005, "0.00000;; ", "0.00001"},
        {9.995, "0.00", "10.00"},
        {-1.5, "0.00;(0.00)", "(1.50)"},
        {0.0, "0.00;;-", "-"},
        {1e20, "0", "100000000000000000000"},
        {QString("3.14159"), "0.00", "3.14"},
        {QString("няма"), "0.00", "няма"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format), QString::fromUtf8(c.shown))
            << c.value.toString().toStdString() << " with " << c.format;
}

TEST(DisplayFormat, ValuesWithoutFormat) {
    EXPECT_EQ(displayText(QVariant()), "");
    EXPECT_EQ(displayText(0.1 + 0.2), "0.3");
    EXPECT_EQ(displayText(qlonglong(42)), "42");
    EXPECT_EQ(displayText(QDate(2014, 7, 1)), "01.07.2014");
    EXPECT_EQ(displayText(QDateTime(QDate(2014, 7, 1), QTime(0, 0))), "01.07.2014");
    EXPECT_EQ(displayText(QDateTime(QDate(2014, 7, 1), QTime(9, 5, 7))), "01.07.2014 09:05:07");
    EXPECT_EQ(displayText(QString("Иван")), "Иван");
    EXPECT_EQ(displayText(0.0, "0.00;; "), "");
}

TEST(DisplayFormat, SeparatorsAreTheLocales) {
    struct Case {
        QVariant value;
        const char* format;
        const char* c;
        const char* bg;  // '_' stands for the Bulgarian group separator
    };
    const Case cases[] = {
        {1234.5, "0.00", "1234.50", "1234,50"},
        {1234567.891, "#,##0.00", "1,234,567.89", "1_234_567,89"},
        {-1234.5, "#,##0.00;; ", "-1,234.50", "-1_234,50"},
        {999.0, "#,##0", "999", "999"},
        {0.0, "0.00;; ", "", ""},
        {2.5, "", "2.5", "2,5"},
        {qlonglong(1234), "0", "1234", "1234"},
        {7.0, "0000000000", "0000000007", "0000000007"},
    };
    for (const bool bulgarian : {false, true}) {
        LocaleScope scope(bulgarian ? LocaleScope::bulgarian() : QLocale::c());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.format) + (bulgarian ? " bg" : " C"));
            QString expected = QString::fromUtf8(bulgarian ? c.bg : c.c);
            expected.replace('_', QLocale().groupSeparator());
            EXPECT_EQ(formatNumber(c.value, c.format), expected);
        }
        // Rounding for storage never goes through a text of the locale.
        EXPECT_EQ(roundHalfAway(2.675, 2), 2.68);
        EXPECT_EQ(roundHalfAway(-1.005, 2), -1.01);
        EXPECT_EQ(roundHalfAway(0.7, 0), 1);
        EXPECT_EQ(roundHalfAway(0.3, 0), 0);
        EXPECT_EQ(roundHalfAway(1234.565, 2), 1234.57);
    }
}

TEST(InPlace, TheDoubledPrepositionBeforeVAndF) {
    const std::pair<const char*, const char*> cases[] = {
        {"Варна - Западна пром. зона", "във Варна - Западна пром. зона"},
        {"Финландия", "във Финландия"},
        {"вила Зора", "във вила Зора"},
        {"Девня", "в Девня"},
        {" Шумен ", "в Шумен"},
        {"", "в "},
    };
    for (const auto& [place, text] : cases) EXPECT_EQ(inPlace(place), text) << place;
}
