#include "schema_types.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

ColumnType typeNamed(const QString& name, int length) {
    using L = std::numeric_limits<qint64>;
    if (name == "SMALLINT") return {ColumnType::Integer, -32768, 32767};
    if (name == "INTEGER") return {ColumnType::Integer, -2147483648LL, 2147483647};
    if (name == "BIGINT") return {ColumnType::Integer, L::min(), L::max()};
    if (name == "DOUBLE" || name == "FLOAT") return {ColumnType::Float};
    if (name == "DATE") return {ColumnType::Date};
    if (name == "TIMESTAMP") return {ColumnType::Timestamp};
    if (name == "VARCHAR" || name == "CHAR") return {ColumnType::Text, 0, 0, length};
    return {};
}

}  // namespace

ColumnTypes schemaColumnTypes() {
    QFile f(QStringLiteral(ZELVANT_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read db/schema.sql\n");
        std::abort();
    }
    const QString schema = QString::fromUtf8(f.readAll());
    static const QRegularExpression table(R"(CREATE TABLE (\w+) \((.*?)\n\);)",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(R"(^\s+(\w+)\s+([A-Z]+)(?:\((\d+)\))?)",
                                           QRegularExpression::MultilineOption);
    ColumnTypes types;
    for (auto t = table.globalMatch(schema); t.hasNext();) {
        const auto tm = t.next();
        if (!QStringList{"DOC", "ITEM", "PL"}.contains(tm.captured(1))) continue;
        for (auto c = column.globalMatch(tm.captured(2)); c.hasNext();) {
            const auto cm = c.next();
            if (cm.captured(1) == "CONSTRAINT") continue;
            const QString name = tm.captured(1) + '.' + cm.captured(1);
            types.insert(name, bounded(name, typeNamed(cm.captured(2), cm.captured(3).toInt())));
        }
    }
    return types;
}
