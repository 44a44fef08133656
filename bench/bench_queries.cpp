// Query benchmarks on a generated database.
//
//   ZELVANT_BENCH_DB=/path/big.fdb zelvant_bench [--benchmark_filter=...]
//
// Without ZELVANT_BENCH_DB a small database (10 000 documents) is generated
// in a temporary folder first.

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/data_module.h"
#include "core/dataset.h"
#include "core/doc_dataset.h"
#include "core/firebird/connection.h"
#include "core/firebird/statement.h"
#include "core/firebird/status.h"
#include "generator.h"

using namespace Firebird;

namespace {

Tdm* g_dm = nullptr;
QDate g_listFrom, g_listTo;  // the main window's 100 days
QDate g_yearFrom, g_yearTo;  // the last whole year of data

// What the report dialog runs for "Движение по артикули".
const char* kNalReport =
    "SELECT * FROM NAL(?, ?, ?) WHERE (DTQTY <> 0) OR (KTQTY <> 0) ORDER BY NOMNAME";

// The same statement through the Firebird object API alone: prepared, opened
// and fetched into the message buffer with no conversion of the values, to
// show what our statement and data set add on top of the engine.
qint64 runRaw(fb::Transaction& tr, const QString& sql, const QHash<QString, QVariant>& values) {
    const fb::ParsedSql parsed = fb::parseNamedParameters(sql);
    const QByteArray text = parsed.sql.toUtf8();  // the SQL is ASCII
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

qint64 runStatement(const QString& sql, const QHash<QString, QVariant>& values) {
    fb::Statement q(g_dm->tr(), sql);
    const QStringList& names = q.parameterNames();
    for (int i = 0; i < names.size(); ++i)
        q.bind(i, values.value(names[i].isEmpty() ? QString::number(i) : names[i]));
    q.open();
    qint64 rows = 0;
    while (q.fetch()) ++rows;
    return rows;
}

QHash<QString, QVariant> listParams(int site) {
    return {{"PSKLID", site}, {"PTYPE", 0}, {"PLODATE", g_listFrom}, {"PHIDATE", g_listTo}};
}
QHash<QString, QVariant> yearParams(int site) {
    return {{"0", g_yearFrom}, {"1", g_yearTo}, {"2", site}};
}

void finish(benchmark::State& state, qint64 rows) {
    state.counters["rows"] = double(rows);
}

// (i) The purchase list of one site for 100 days.

void DocList_DataSet(benchmark::State& state) {
    DataSet ds(*g_dm);
    defineDocDataSet(ds);
    for (const auto& [k, v] : listParams(1).asKeyValueRange()) ds.setParam(k, v);
    qint64 rows = 0;
    for (auto _ : state) {
        ds.open();
        rows = ds.rowCount();
    }
    finish(state, rows);
}

void DocList_Statement(benchmark::State& state) {
    DataSet ds(*g_dm);
    defineDocDataSet(ds);
    qint64 rows = 0;
    for (auto _ : state) rows = runStatement(ds.selectSql(), listParams(1));
    finish(state, rows);
}

void DocList_RawApi(benchmark::State& state) {
    DataSet ds(*g_dm);
    defineDocDataSet(ds);
    qint64 rows = 0;
    for (auto _ : state) rows = runRaw(g_dm->tr(), ds.selectSql(), listParams(1));
    finish(state, rows);
}

// (ii) Article movement for one year, of one site (1) or of all (0).

void Nal_Statement(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) rows = runStatement(kNalReport, yearParams(int(state.range(0))));
    finish(state, rows);
}

void Nal_RawApi(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) rows = runRaw(g_dm->tr(), kNalReport, yearParams(int(state.range(0))));
    finish(state, rows);
}

// Other reports and the counterparty search, for scale.

void NalQty_Statement(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state)
        rows = runStatement("SELECT * FROM NAL_QTY(?, ?, ?) ORDER BY CODE1",
                            yearParams(int(state.range(0))));
    finish(state, rows);
}

void CashBook_Statement(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) {
        const int site = int(state.range(0));
        rows = runStatement(
            "SELECT * FROM KASA(?, ?, ?, '%') WHERE PAYWAY = 'В БРОЙ' ORDER BY DOCDATE, POZ, ID",
            yearParams(site));
        benchmark::DoNotOptimize(g_dm->GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, '')",
                                                      false, {site, g_yearFrom.addDays(-1)}));
    }
    finish(state, rows);
}

void Search_Statement(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state)
        rows = runStatement("SELECT * FROM SEARCH(1, 1, 1, 1, ?)", {{"0", "ГЕОРГИЕВ"}});
    finish(state, rows);
}

void registerAll() {
    auto ms = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    ms(benchmark::RegisterBenchmark("DocList/DataSet", DocList_DataSet));
    ms(benchmark::RegisterBenchmark("DocList/Statement", DocList_Statement));
    ms(benchmark::RegisterBenchmark("DocList/RawApi", DocList_RawApi));
    for (auto* b : {benchmark::RegisterBenchmark("Nal/Statement", Nal_Statement),
                    benchmark::RegisterBenchmark("Nal/RawApi", Nal_RawApi),
                    benchmark::RegisterBenchmark("NalQty/Statement", NalQty_Statement),
                    benchmark::RegisterBenchmark("CashBook/Statement", CashBook_Statement)}) {
        b->ArgName("site")->Arg(1)->Arg(0);
        ms(b);
    }
    ms(benchmark::RegisterBenchmark("Search/Statement", Search_Statement));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    const QString path = benchDatabasePath(dir.path());
    auto dm = std::make_unique<Tdm>();
    if (!dm->tryOpenDatabase(path)) {
        std::fprintf(stderr, "zelvant_bench: cannot open %s\n", qPrintable(path));
        return 1;
    }
    g_dm = dm.get();

    // The windows follow the data, so an older database measures the same thing.
    g_listTo = dm->GetQueryResult("SELECT MAX(DOCDATE) FROM DOC", false).toDate();
    if (!g_listTo.isValid()) {
        std::fprintf(stderr, "zelvant_bench: %s holds no documents\n", qPrintable(path));
        return 1;
    }
    g_listFrom = g_listTo.addDays(-100);
    g_yearFrom = QDate(g_listTo.year() - 1, 1, 1);
    g_yearTo = QDate(g_listTo.year() - 1, 12, 31);
    benchmark::AddCustomContext("database", path.toStdString());
    benchmark::AddCustomContext(
        "list window",
        (g_listFrom.toString(Qt::ISODate) + " .. " + g_listTo.toString(Qt::ISODate)).toStdString());
    benchmark::AddCustomContext("year", QString::number(g_yearFrom.year()).toStdString());

    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dm = nullptr;
    return 0;
}
