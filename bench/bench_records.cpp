// The records the law asks of the yard, on a generated database, each beside
// the bare statement it rests on (the object API alone), with the ratio:
//   CashLimit/Standing  a person's cash of the year as the purchase form and
//                       the saving unit read it, beside CashLimit/Bare;
//   WasteBook/Statement the waste record book of the last whole year (site 1
//                       and all sites), beside WasteBook/Bare: in one statement
//                       the year's lines grouped by code, section and
//                       counterparty (WasteBook/LinesOnly) and NAL_QTY grouped
//                       by code (WasteBook/StockOnly).
//
//   ZELVANT_BENCH_DB=/path/big.fdb zelvant_bench_records [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/app_globals.h"
#include "core/cash_limit.h"
#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "generator.h"
#include "ratios.h"
#include "raw_query.h"
#include "reports/waste_book.h"

namespace {

Tdm* g_dm = nullptr;
QDate g_yearFrom, g_yearTo;  // the last whole year of data
QString g_egn;               // the person with the most purchases in that year

using Values = QHash<QString, QVariant>;

qint64 runStatement(const QString& sql, const Values& values) {
    fb::Statement q(g_dm->tr(), sql);
    for (const QString& name : q.parameterNames()) q.bind(name, values.value(name));
    q.open();
    qint64 rows = 0;
    while (q.fetch()) ++rows;
    return rows;
}

Values yearValues(int site) {
    return {{"PDATE1", g_yearFrom}, {"PDATE2", g_yearTo}, {"PSKLID", site}};
}

void CashLimit_Standing(benchmark::State& state) {
    const cashlimit::Purchase p{0, g_yearTo, g_egn, false, cashlimit::kCash};
    double paid = 0;
    for (auto _ : state) paid = cashlimit::standing(*g_dm, p).paid;
    state.counters["paid"] = paid;
}

void CashLimit_Bare(benchmark::State& state) {
    const QString sql =
        "SELECT SUM((SELECT SUM(I.TOT) FROM ITEM I WHERE I.DOCID = D.ID AND I.VOID = 0)) "
        "FROM DOC D WHERE D.CEGN = :E AND D.DOCDATE BETWEEN :D1 AND :D2 AND D.DOCTYPE = 0 "
        "AND D.DOCVOID = 0 AND (D.ANUL IS NULL OR D.ANUL = 0) AND D.PAYWAY = 'В БРОЙ'";
    const Values v{{"E", g_egn}, {"D1", g_yearFrom}, {"D2", g_yearTo}};
    for (auto _ : state) runRaw(*g_dm, sql, v);
}

void WasteBook_Statement(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) rows = runStatement(waste::bookSql(), yearValues(int(state.range(0))));
    state.counters["rows"] = double(rows);
}

// The year's lines grouped by code, section and counterparty.
const QString kGroupedLines = QStringLiteral(
    "SELECT P.CODE1, IIF(D.DOCTYPE = 1, 3, IIF(D.CISFIRMA = 1, 2, 1)), D.CFIRMA, "
    "D.CINZDDS, SUM(I.QTY) FROM DOC D JOIN ITEM I ON I.DOCID = D.ID "
    "JOIN PL P ON P.ID = I.PLID WHERE D.DOCDATE BETWEEN :PDATE1 AND :PDATE2 "
    "AND (:PSKLID = 0 OR D.SKLID = :PSKLID) AND D.DOCTYPE IN (0, 1) AND D.DOCVOID = 0 "
    "AND (D.ANUL IS NULL OR D.ANUL = 0) AND I.VOID = 0 GROUP BY 1, 2, 3, 4");
// The stock per code at the start and the end.
const QString kStockByCode = QStringLiteral(
    "SELECT CODE1, 0, NULL, NULL, SUM(NSQTY) FROM NAL_QTY(:PDATE1, :PDATE2, :PSKLID) "
    "GROUP BY CODE1");

void runBare(benchmark::State& state, const QString& sql) {
    const Values v = yearValues(int(state.range(0)));
    qint64 rows = 0;
    for (auto _ : state) rows = runRaw(*g_dm, sql, v);
    state.counters["rows"] = double(rows);
}

void WasteBook_Bare(benchmark::State& state) {
    runBare(state, kGroupedLines + " UNION ALL " + kStockByCode);
}

void WasteBook_LinesOnly(benchmark::State& state) {
    runBare(state, kGroupedLines);
}

void WasteBook_StockOnly(benchmark::State& state) {
    runBare(state, kStockByCode);
}

std::vector<RatioReporter::Pair> registerAll() {
    auto ms = [](benchmark::internal::Benchmark* b) {
        return withMinimum(b->Unit(benchmark::kMillisecond)->UseRealTime());
    };
    ms(benchmark::RegisterBenchmark("CashLimit/Standing", CashLimit_Standing));
    ms(benchmark::RegisterBenchmark("CashLimit/Bare", CashLimit_Bare));
    std::vector<RatioReporter::Pair> pairs = {{"CashLimit/Standing", "CashLimit/Bare"}};
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> bySite[] = {{"WasteBook/Statement", WasteBook_Statement},
                                                 {"WasteBook/Bare", WasteBook_Bare},
                                                 {"WasteBook/LinesOnly", WasteBook_LinesOnly},
                                                 {"WasteBook/StockOnly", WasteBook_StockOnly}};
    for (const auto& [name, fn] : bySite)
        ms(benchmark::RegisterBenchmark(name, fn))->ArgName("site")->Arg(1)->Arg(0);
    for (const char* site : {"/site:1", "/site:0"})
        pairs.push_back(
            {std::string("WasteBook/Statement") + site, std::string("WasteBook/Bare") + site});
    return pairs;
}

}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();  // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    const QString path = benchDatabasePath(dir.path());
    std::unique_ptr<Tdm> dm = openBenchDatabase(path, "zelvant_bench_records");
    if (!dm) return 1;
    g_dm = dm.get();
    const QDate last = dm->GetQueryResult("SELECT MAX(DOCDATE) FROM DOC", false).toDate();
    if (!last.isValid()) {
        std::fprintf(stderr, "zelvant_bench_records: %s holds no documents\n", qPrintable(path));
        return 1;
    }
    g_yearFrom = QDate(last.year() - 1, 1, 1);
    g_yearTo = QDate(last.year() - 1, 12, 31);
    g_egn = dm->GetQueryResult(
                  "SELECT FIRST 1 CEGN FROM DOC WHERE DOCTYPE = 0 AND DOCDATE BETWEEN ? AND ? "
                  "AND CEGN IS NOT NULL AND CEGN NOT IN ('0000000000', '9999999999') "
                  "GROUP BY CEGN ORDER BY COUNT(*) DESC",
                  false, {g_yearFrom, g_yearTo})
                .toString();
    benchmark::AddCustomContext("database", path.toStdString());
    benchmark::AddCustomContext("year", QString::number(g_yearFrom.year()).toStdString());
    benchmark::AddCustomContext("person", g_egn.toStdString());

    RatioReporter reporter(registerAll());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_dm = nullptr;
    return 0;
}
