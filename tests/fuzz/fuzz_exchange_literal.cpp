// The literal decoder on any bytes, for every column type of the exchanged
// tables: a value it accepts is one its column holds, and a refusal says why
// in a few words.
#include <QDate>
#include <QDateTime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exchange/exchange_format.h"
#include "schema_types.h"

namespace {

void fail(const char* why, const QString& column) {
    std::fprintf(stderr, "%s (%s)\n", why, column.toUtf8().constData());
    std::abort();
}

void expectHeld(const QVariant& v, const ColumnType& t, const QString& column) {
    if (v.isNull()) return;
    switch (t.kind) {
        case ColumnType::Integer: {
            const qlonglong n = v.toLongLong();
            if (n < t.min || n > t.max) fail("an integer past its column", column);
            break;
        }
        case ColumnType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d) || (t.limit > 0 && std::abs(d) > t.limit))
                fail("a number past its column", column);
            break;
        }
        case ColumnType::Date:
            if (!v.toDate().isValid()) fail("no date", column);
            break;
        case ColumnType::Timestamp:
            if (!v.toDateTime().isValid()) fail("no date", column);
            break;
        case ColumnType::Text:
            if (t.length > 0 && v.toString().size() > t.length) fail("a text too long", column);
            break;
        case ColumnType::Unsupported:
            fail("a value for a column of no known kind", column);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ColumnTypes types = schemaColumnTypes();
    static const std::vector<QString> columns(types.keyBegin(), types.keyEnd());
    const QByteArrayView literal(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& column : columns) {
        const ColumnType& type = types[column];
        const exchange::Decoded d = exchange::decodeLiteral(literal, type);
        if (d.error.isEmpty())
            expectHeld(d.value, type, column);
        else if (d.error.size() > 300)
            fail("a long refusal", column);
    }
    return 0;
}
