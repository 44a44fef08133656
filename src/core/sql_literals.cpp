#include "core/sql_literals.h"

#include <QLocale>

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
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return SqlDate(value.toDate());
        case QMetaType::QDateTime:
            return SqlDate(value.toDateTime().date());
        default:
            return QStringLiteral("<err>") + fieldName;
    }
}
