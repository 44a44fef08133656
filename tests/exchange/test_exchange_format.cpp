#include <gtest/gtest.h>

#include <limits>

#include "core/firebird/win1251.h"
#include "exchange/exchange_format.h"

using namespace exchange;

namespace {

ColumnType integer(qint64 min, qint64 max) {
    return {ColumnType::Integer, min, max, 0};
}
const ColumnType kSmallint = integer(-32768, 32767);
const ColumnType kBigint =
    integer(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
const ColumnType kDouble{ColumnType::Float};
const ColumnType kDate{ColumnType::Date};
const ColumnType kTimestamp{ColumnType::Timestamp};
const ColumnType kText3{ColumnType::Text, 0, 0, 3};
const ColumnType kQuantity = bounded("ITEM.QTY", kDouble);
const ColumnType kKkNumber = bounded("KK.DOCNUM", integer(-2147483648LL, 2147483647));

}  // namespace

TEST(ExchangeFormat, DayNumbersCountFrom30December1899) {
    EXPECT_EQ(dayNumber(QDate(2014, 1, 1)), 41640);
    EXPECT_EQ(dateOfDayNumber(41640), QDate(2014, 1, 1));
    EXPECT_EQ(dateOfDayNumber(0), QDate(1899, 12, 30));
}

TEST(ExchangeFormat, LiteralsDecodeForTheirColumn) {
    struct Case {
        const char* literal;
        ColumnType type;
        QVariant value;
    };
    const Case cases[] = {
        {"null", kSmallint, QVariant()},
        {"NULL", kText3, QVariant()},
        {"-32768", kSmallint, qlonglong(-32768)},
        {"9223372036854775807", kBigint, std::numeric_limits<qlonglong>::max()},
        {"2.5", kDouble, 2.5},
        {"1E-6", kDouble, 1e-6},
        {"1.5E20", kDouble, 1.5e20},
        {"-7", kDouble, -7.0},
        {"+7", kSmallint, qlonglong(7)},
        {"9999999.999", kQuantity, 9999999.999},
        {"-9999999.999", kQuantity, -9999999.999},
        {"999999999", kKkNumber, qlonglong(999999999)},
        {"'05.03.2014'", kDate, QDate(2014, 3, 5)},
        {"'05.03.2014'", kTimestamp, QDateTime(QDate(2014, 3, 5), QTime(0, 0), Qt::UTC)},
        {"''", kText3, QString("")},
        {"'a\"b'", kText3, QString("a\"b")},
        {"'\xC2\xE0\xF0'", kText3, QString("Вар")},
    };
    for (const Case& c : cases) {
        const Decoded d = decodeLiteral(c.literal, c.type);
        EXPECT_EQ(d.error, QString()) << c.literal;
        EXPECT_EQ(d.value, c.value) << c.literal;
        EXPECT_EQ(d.value.isNull(), c.value.isNull()) << c.literal;
    }
}

TEST(ExchangeFormat, ValuesThatAreNotLiteralsOfTheirColumnSayWhy) {
    struct Case {
        const char* literal;
        ColumnType type;
        const char* why;
    };
    const Case cases[] = {
        {"", kSmallint, "очаква се цяло число"},
        {"2.5", kSmallint, "очаква се цяло число"},
        {"'5'", kSmallint, "очаква се цяло число"},
        {"32768", kSmallint, "не се побира в колоната (от -32768 до 32767)"},
        {"99999999999999999999", kBigint, "не се побира"},
        {"1E400", kDouble, "не се побира"},
        {"+-1", kSmallint, "очаква се цяло число"},
        {"-+1", kSmallint, "очаква се цяло число"},
        {"+-1", kDouble, "очаква се число"},
        {"1E300", kQuantity, "не се побира в колоната (от -9999999.999 до 9999999.999)"},
        {"10000000", kQuantity, "не се побира"},
        {"1000000000", kKkNumber, "не се побира в колоната (от 0 до 999999999)"},
        {"-1", kKkNumber, "не се побира"},
        {"abc", kDouble, "очаква се число"},
        {"inf", kDouble, "очаква се число"},
        {"1,5", kDouble, "очаква се число"},
        {"05.03.2014", kDate, "очаква се дата"},
        {"'2014-03-05'", kDate, "очаква се дата"},
        {"'31.02.2014'", kTimestamp, "няма такава дата"},
        {"abc", kText3, "очаква се текст в апострофи"},
        {"'a'b'", kText3, "очаква се текст в апострофи"},
        {"'abcd'", kText3, "по-дълъг от 3 знака"},
        {"1", ColumnType{}, "колоната липсва"},
    };
    for (const Case& c : cases) {
        const Decoded d = decodeLiteral(c.literal, c.type);
        EXPECT_TRUE(d.error.contains(QString::fromUtf8(c.why)))
            << c.literal << ": " << d.error.toStdString();
    }
}

TEST(ExchangeFormat, LinesEndWithCrLfOrLfOrCr) {
    const QByteArray data("005\r\na\nb\rc\r\n\r\nd");
    LineCursor c(data);
    QStringList lines;
    while (!c.atEnd()) lines << QString::fromLatin1(c.next().toByteArray());
    EXPECT_EQ(lines, (QStringList{"005", "a", "b", "c", "", "d"}));
    EXPECT_EQ(c.lineIndex(), 6);
}

TEST(ExchangeFormat, Byte98IsNoWindows1251Character) {
    EXPECT_TRUE(holdsWin1251("'\xC2\xE0\xF0\xED\xE0'"));
    EXPECT_FALSE(holdsWin1251("'\xC2\x98'"));
}

TEST(ExchangeFormat, MessagesQuoteAFewDozenCharactersAndShowControlBytes) {
    const QByteArray longLine(5'000'000, 'x');
    const QString shown = shownText(longLine);
    EXPECT_LE(shown.size(), 41);
    EXPECT_TRUE(shown.endsWith("…"));
    EXPECT_EQ(shownText(QByteArray("ab\0c\tz", 6)), "ab?c?z");
    const Decoded d = decodeLiteral(longLine, kDouble);
    EXPECT_LT(d.error.size(), 100);
}

TEST(ExchangeFormat, EachBoundedKindKeepsItsColumnTypeAsTheOuterBound) {
    struct Case {
        const char* column;
        ColumnType type;
        qint64 min, max;
        double limit;
    };
    const Case cases[] = {
        {"DOC.DOCNUM", kBigint, 0, 999'999'999, 0}, {"MPS.TEGLOREAL", kSmallint, -32768, 32767, 0},
        {"MPS.GODPR", kSmallint, -32768, 32767, 0}, {"ITEM.QTY", kDouble, 0, 0, 9'999'999.999},
        {"ITEM.TOT", kDouble, 0, 0, 99'999'999.99}, {"ITEM.PRC", kDouble, 0, 0, 9'999'999.99999},
        {"DOC.TAXRATE", kDouble, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ColumnType t = bounded(c.column, c.type);
        EXPECT_EQ(t.min, c.min) << c.column;
        EXPECT_EQ(t.max, c.max) << c.column;
        EXPECT_EQ(t.limit, c.limit) << c.column;
    }
}
