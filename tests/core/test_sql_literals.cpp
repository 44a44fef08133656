#include <gtest/gtest.h>

#include <QSizeF>

#include "core/sql_literals.h"

TEST(SqlLiterals, StrCleansAndQuotes) {
    const std::pair<QString, QString> cases[] = {
        {"", "''"},
        {"   ", "''"},
        {"  O'Brien  ", "'O\"Brien'"},
        {"a\tb", "'a        b'"},
        {"line1\r\nline2", "'line1  line2'"},
        {"Иван Петров", "'Иван Петров'"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SqlStr(in), out) << in.toStdString();
}

TEST(SqlLiterals, LabelBlanksBracketsAndDoublesQuotes) {
    EXPECT_EQ(SqlLabel("Каса (обект [1]) <x>"), "'Каса  обект  1    x '");
    EXPECT_EQ(SqlLabel("O'Brien "), "'O''Brien '");
}

TEST(SqlLiterals, Dates) {
    EXPECT_EQ(SqlDate(QDate()), "null");
    EXPECT_EQ(SqlDate(QDate(1899, 12, 30)), "null");
    EXPECT_EQ(SqlDate(QDate(2014, 3, 5)), "'05.03.2014'");
    EXPECT_EQ(SqlDateTime(QDateTime(QDate(2014, 3, 5), QTime(7, 8, 9))), "'2014-03-05 07:08:09'");
}

TEST(SqlLiterals, FieldValues) {
    EXPECT_EQ(SqlFieldValue(QVariant(QMetaType::fromType<int>()), "ID"), "null");
    EXPECT_EQ(SqlFieldValue(2.5, "QTY"), "2.5");
    EXPECT_EQ(SqlFieldValue(0.1, "QTY"), "0.1");
    EXPECT_EQ(SqlFieldValue(qlonglong(1234567890123), "DOCNUM"), "1234567890123");
    EXPECT_EQ(SqlFieldValue(QString("a'b"), "CNAME"), "'a\"b'");
    EXPECT_EQ(SqlFieldValue(QDate(2014, 3, 5), "DOCDATE"), "'05.03.2014'");
    EXPECT_EQ(SqlFieldValue(QDateTime(QDate(2014, 3, 5), QTime(1, 2)), "DINV"), "'05.03.2014'");
    EXPECT_EQ(SqlFieldValue(QVariant(QSizeF(1, 2)), "X"), "<err>X");
}

// The general form of the exchange file: 15 significant digits, exponent
// below 0.00001 and beyond 15 integer digits.
TEST(SqlLiterals, Floats) {
    const std::pair<double, QString> cases[] = {
        {0, "0"},
        {100, "100"},
        {-2.5, "-2.5"},
        {12.34, "12.34"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {0.00001, "0.00001"},
        {0.000012, "0.000012"},
        {0.000001, "1E-6"},
        {-0.0000015, "-1.5E-6"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {123456789012345678.0, "1.23456789012346E17"},
        {2.0 / 3 * 1000, "666.666666666667"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(SqlFloat(in), out) << out.toStdString();
}
