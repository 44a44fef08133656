#include "exchange/exchange_format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "core/firebird/win1251.h"

namespace exchange {
namespace {

const QDate kDayZero(1899, 12, 30);

// Firebird's codes in RDB$FIELDS.RDB$FIELD_TYPE.
enum FieldType {
    Short = 7,
    Long = 8,
    FloatType = 10,
    DateType = 12,
    Char = 14,
    Int64 = 16,
    DoubleType = 27,
    TimestampType = 35,
    Varchar = 37
};

ColumnType typeOf(int fieldType, int scale, int length) {
    ColumnType t;
    auto integer = [&](qint64 min, qint64 max) {
        if (scale != 0) {
            t.kind = ColumnType::Float;
            return;
        }
        t.kind = ColumnType::Integer;
        t.min = min;
        t.max = max;
    };
    switch (fieldType) {
        case Short:
            integer(std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
            break;
        case Long:
            integer(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
            break;
        case Int64:
            integer(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
            break;
        case FloatType:
        case DoubleType:
            t.kind = ColumnType::Float;
            break;
        case DateType:
            t.kind = ColumnType::Date;
            break;
        case TimestampType:
            t.kind = ColumnType::Timestamp;
            break;
        case Char:
        case Varchar:
            t.kind = ColumnType::Text;
            t.length = length;
            break;
        default:
            break;
    }
    return t;
}

// The literal as the message quotes it, short enough to read.
QString quoted(QByteArrayView literal) {
    constexpr int kShown = 40;
    const QString text = textOf(literal.first(std::min<qsizetype>(literal.size(), kShown)));
    return "„" + text + (literal.size() > kShown ? "…“" : "“");
}

Decoded failure(const QString& error) {
    return {QVariant(), error};
}

Decoded decodeInteger(QByteArrayView s, const ColumnType& type) {
    QByteArrayView digits = s;
    if (digits.startsWith('+')) digits = digits.sliced(1);
    qint64 v = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && ptr == end && (v < type.min || v > type.max)))
        return failure(QStringLiteral("числото %1 не се побира в колоната (от %2 до %3)")
                           .arg(quoted(s))
                           .arg(type.min)
                           .arg(type.max));
    if (ec != std::errc() || ptr != end || digits.isEmpty())
        return failure(QStringLiteral("очаква се цяло число, а не %1").arg(quoted(s)));
    return {QVariant(qlonglong(v)), {}};
}

bool isDecimalNumber(QByteArrayView s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    int digits = 0;
    while (i < s.size() && std::isdigit(uchar(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(uchar(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        const qsizetype start = i;
        while (i < s.size() && std::isdigit(uchar(s[i]))) ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

Decoded decodeFloat(QByteArrayView s) {
    if (!isDecimalNumber(s))
        return failure(QStringLiteral("очаква се число, а не %1").arg(quoted(s)));
    QByteArrayView digits = s.startsWith('+') ? s.sliced(1) : s;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // A value too small for a double reads as zero; one too large cannot be held.
    const qsizetype e = std::max(s.indexOf('E'), s.indexOf('e'));
    if (ec == std::errc::result_out_of_range && e > 0 && s.at(e + 1) == '-')
        return {QVariant(0.0), {}};
    if (ec != std::errc() || !std::isfinite(v))
        return failure(QStringLiteral("числото %1 не се побира в колоната").arg(quoted(s)));
    return {QVariant(v), {}};
}

bool isQuoted(QByteArrayView s) {
    return s.size() >= 2 && s.front() == '\'' && s.back() == '\'' &&
           !s.sliced(1, s.size() - 2).contains('\'');
}

Decoded decodeDate(QByteArrayView s, bool timestamp) {
    auto expected = [&] {
        return failure(
            QStringLiteral("очаква се дата във вида 'дд.мм.гггг', а не %1").arg(quoted(s)));
    };
    if (s.size() != 12 || !isQuoted(s) || s[3] != '.' || s[6] != '.') return expected();
    auto number = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (!std::isdigit(uchar(s[i]))) return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const int day = number(1, 2), month = number(4, 2), year = number(7, 4);
    if (day < 0 || month < 0 || year < 0) return expected();
    const QDate date(year, month, day);
    if (!date.isValid() || year == 0)
        return failure(QStringLiteral("няма такава дата: %1").arg(quoted(s)));
    // Midnight of that day as it stands: no time zone looked up for every value.
    if (timestamp) return {QVariant(QDateTime(date, QTime(0, 0), Qt::UTC)), {}};
    return {QVariant(date), {}};
}

Decoded decodeText(QByteArrayView s, const ColumnType& type) {
    if (!isQuoted(s))
        return failure(QStringLiteral("очаква се текст в апострофи, а не %1").arg(quoted(s)));
    const QByteArrayView inner = s.sliced(1, s.size() - 2);
    if (type.length > 0 && inner.size() > type.length)
        return failure(QStringLiteral("текстът %1 е по-дълъг от %2 знака, колкото побира колоната")
                           .arg(quoted(inner))
                           .arg(type.length));
    return {QVariant(textOf(inner)), {}};
}

}  // namespace

qint64 dayNumber(const QDate& date) {
    return kDayZero.daysTo(date);
}

QDate dateOfDayNumber(qint64 days) {
    return kDayZero.addDays(days);
}

bool holdsWin1251(QByteArrayView bytes) {
    return !bytes.contains('\x98');
}

QString textOf(QByteArrayView bytes) {
    return fb::fromWin1251(bytes.data(), int(bytes.size()));
}

ColumnTypes loadColumnTypes(Tdm& dm, const QStringList& tables) {
    ColumnTypes types;
    fb::Statement q(dm.tr(),
                    "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                    "COALESCE(F.RDB$FIELD_SCALE, 0), "
                    "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH, 0) "
                    "FROM RDB$RELATION_FIELDS RF "
                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE");
    q.open();
    while (q.fetch()) {
        const QString table = q.value(0).toString();
        if (!tables.contains(table)) continue;
        types.insert(table + '.' + q.value(1).toString(),
                     typeOf(q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt()));
    }
    return types;
}

Decoded decodeLiteral(QByteArrayView literal, const ColumnType& type) {
    if (literal.compare("null", Qt::CaseInsensitive) == 0) return {};
    switch (type.kind) {
        case ColumnType::Integer:
            return decodeInteger(literal, type);
        case ColumnType::Float:
            return decodeFloat(literal);
        case ColumnType::Date:
        case ColumnType::Timestamp:
            return decodeDate(literal, type.kind == ColumnType::Timestamp);
        case ColumnType::Text:
            return decodeText(literal, type);
        case ColumnType::Unsupported:
            break;
    }
    return failure(
        QStringLiteral("колоната липсва в базата данни или е от вид, който обменът "
                       "не познава"));
}

QByteArrayView LineCursor::next() {
    const char* begin = data_.data() + pos_;
    const char* end = data_.data() + data_.size();
    const char* p = begin;
    while (p < end && *p != '\n' && *p != '\r') ++p;
    const QByteArrayView line(begin, p - begin);
    if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
    pos_ = p - data_.data();
    ++index_;
    return line;
}

}  // namespace exchange
