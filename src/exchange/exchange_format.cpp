#include "exchange/exchange_format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/firebird/win1251.h"

namespace exchange {
namespace {

const QDate kDayZero(1899, 12, 30);

// The literal as the message quotes it, short enough to read.
QString quoted(QByteArrayView literal) {
    return "„" + shownText(literal) + "“";
}

Decoded failure(const QString& error) {
    return {QVariant(), error};
}

Decoded decodeInteger(QByteArrayView s, const ColumnType& type) {
    // One sign at most: "+-1" is no number.
    const QByteArrayView digits = s.startsWith('+') && !s.startsWith("+-") ? s.sliced(1) : s;
    qint64 v = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, v);
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && ptr == end && (v < type.min || v > type.max)))
        return failure(QStringLiteral("числото %1 не се побира в колоната (%2)")
                           .arg(quoted(s), rangeText(type)));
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

Decoded decodeFloat(QByteArrayView s, const ColumnType& type) {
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
    if (type.limit > 0 && std::abs(v) > type.limit)
        return failure(QStringLiteral("числото %1 не се побира в колоната (%2)")
                           .arg(quoted(s), rangeText(type)));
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

QString shownText(QByteArrayView bytes) {
    constexpr int kShown = 40;
    QString text = textOf(bytes.first(std::min<qsizetype>(bytes.size(), kShown)));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'?';
    return bytes.size() > kShown ? text + "…" : text;
}

Decoded decodeLiteral(QByteArrayView literal, const ColumnType& type) {
    if (literal.compare("null", Qt::CaseInsensitive) == 0) return {};
    switch (type.kind) {
        case ColumnType::Integer:
            return decodeInteger(literal, type);
        case ColumnType::Float:
            return decodeFloat(literal, type);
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
