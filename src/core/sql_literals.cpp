/*
 * Renders Qt values as SQL text. SqlFieldValue picks the literal by the type held in the variant
 * and hands the work to SqlStr, SqlFloat or SqlDate; SqlLabel and SqlDateTime are for direct
 * callers. Text, label and date literals bring their own quotes, so callers add none.
 */
#include "core/sql_literals.h"

#include <cmath>

// Trimming comes first, so tabs and line ends at the edges vanish, while a CR/LF pair inside
// becomes two blanks. No apostrophe is left, which is why SqlStr can quote the result without
// doubling.
QString SqlClean(const QString& s) {
    QString t = s.trimmed();
    t.replace('\'', '"');
    t.replace('\t', QString(8, ' '));
    t.replace('\n', ' ');
    t.replace('\r', ' ');
    return t;
}

QString SqlStr(const QString& s) {
    return '\'' + SqlClean(s) + '\'';
}

// Unlike SqlStr it does not trim, and it keeps apostrophes by doubling them.
QString SqlLabel(const QString& s) {
    QString t = s;
    for (QChar c : {'<', '>', '(', ')', '[', ']'}) t.replace(c, ' ');
    t.replace("'", "''");
    return '\'' + t + '\'';
}

QString SqlDate(const QDate& d) {
    // Day 0 of the old date scale is 30.12.1899; nothing at or before it is a date.
    if (!d.isValid() || d <= QDate(1899, 12, 30)) return QStringLiteral("null");
    return '\'' + d.toString("dd.MM.yyyy") + '\'';
}

QString SqlDateTime(const QDateTime& d) {
    return '\'' + d.toString("yyyy-MM-dd HH:mm:ss") + '\'';
}

QString SqlFloat(double v) {
    // These have no mantissa and exponent to take apart below.
    if (!std::isfinite(v)) return std::isnan(v) ? "NAN" : v < 0 ? "-INF" : "INF";
    if (v == 0) return QStringLiteral("0");
    // 15 significant digits as "d.ddddddddddddddde+XX", then trailing zeros dropped.
    const QString e = QString::number(std::fabs(v), 'e', 14);
    const int at = e.indexOf('e');
    // 1234.5 prints as "1.23450000000000e+03", leaving digits "12345" and exponent 3; the last
    // branch then puts the point after four digits.
    QString digits = e.left(at).remove('.');
    const int exponent = e.mid(at + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
    QString out;
    if (exponent < -5 || exponent >= 15) {
        out = digits.left(1);
        if (digits.size() > 1) out += '.' + digits.mid(1);
        out += 'E' + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.00123 has digits "123" and exponent -3: two zeros go after the point. Exponent -5
        // still lands here, as 0.00001.
        out = "0." + QString(-exponent - 1, '0') + digits;
    } else if (digits.size() <= exponent + 1) {
        // A whole number gets back the zeros dropped above: 1500 has digits "15" and exponent 3,
        // so two are added.
        out = digits + QString(exponent + 1 - digits.size(), '0');
    } else {
        out = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    }
    return v < 0 ? '-' + out : out;
}

QString SqlFieldValue(const QVariant& value, const QString& fieldName) {
    if (value.isNull()) return QStringLiteral("null");
    switch (value.metaType().id()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
        case QMetaType::QChar:
            return SqlStr(value.toString());
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return QString::number(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return SqlFloat(value.toDouble());
        case QMetaType::QDate:
            return SqlDate(value.toDate());
        case QMetaType::QDateTime:
            // The time of day is dropped here; SqlDateTime keeps it.
            return SqlDate(value.toDateTime().date());
        default:
            return QStringLiteral("<err>") + fieldName;
    }
}
