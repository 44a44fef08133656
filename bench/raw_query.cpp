#include "raw_query.h"

#include <firebird/Interface.h>

#include <QDate>
#include <cstring>

#include "core/data_module.h"
#include "core/firebird/connection.h"
#include "core/firebird/statement.h"
#include "core/firebird/status.h"
#include "core/firebird/win1251.h"

using namespace Firebird;

// The statement through the Firebird object API alone: prepared, opened and
// fetched into the message buffer with no conversion of the values, to show
// what our statement and data set add on top of the engine.
qint64 runRaw(Tdm& dm, const QString& sql, const QHash<QString, QVariant>& values) {
    fb::Transaction& tr = dm.tr();
    const fb::ParsedSql parsed = fb::parseNamedParameters(sql);
    const QByteArray text = fb::toWin1251(parsed.sql);
    return fb::guarded([&] {
        fb::Status st;
        IStatement* stmt = tr.attachment().handle()->prepare(st.w(), tr.handle(), text.size(),
                                                             text.constData(), SQL_DIALECT_V6, 0);
        IMessageMetadata* in = stmt->getInputMetadata(st.w());
        IMessageMetadata* out = stmt->getOutputMetadata(st.w());
        QByteArray inBuf(int(in->getMessageLength(st.w())), '\0');
        for (int i = 0; i < parsed.names.size(); ++i) {
            const QVariant v =
                values.value(parsed.names[i].isEmpty() ? QString::number(i) : parsed.names[i]);
            char* p = inBuf.data() + in->getOffset(st.w(), i);
            *reinterpret_cast<short*>(inBuf.data() + in->getNullOffset(st.w(), i)) = 0;
            switch (in->getType(st.w(), i) & ~1u) {
                case SQL_SHORT: {
                    const ISC_SHORT s = ISC_SHORT(v.toInt());
                    std::memcpy(p, &s, sizeof s);
                    break;
                }
                case SQL_LONG: {
                    const ISC_LONG l = v.toInt();
                    std::memcpy(p, &l, sizeof l);
                    break;
                }
                case SQL_INT64: {
                    const ISC_INT64 l = v.toLongLong();
                    std::memcpy(p, &l, sizeof l);
                    break;
                }
                case SQL_TYPE_DATE: {
                    const QDate d = v.toDate();
                    const ISC_DATE date = fb::util()->encodeDate(d.year(), d.month(), d.day());
                    std::memcpy(p, &date, sizeof date);
                    break;
                }
                case SQL_VARYING: {
                    const QByteArray s = fb::toWin1251(v.toString());
                    const ISC_USHORT n = ISC_USHORT(s.size());
                    std::memcpy(p, &n, sizeof n);
                    std::memcpy(p + sizeof n, s.constData(), n);
                    break;
                }
                default:
                    throw fb::DbError("unexpected parameter type");
            }
        }
        QByteArray outBuf(int(out->getMessageLength(st.w())), '\0');
        IResultSet* rs = stmt->openCursor(st.w(), tr.handle(), in, inBuf.data(), out, 0);
        qint64 rows = 0;
        while (rs->fetchNext(st.w(), outBuf.data()) == IStatus::RESULT_OK) ++rows;
        rs->close(st.w());
        in->release();
        out->release();
        stmt->free(st.w());
        return rows;
    });
}
