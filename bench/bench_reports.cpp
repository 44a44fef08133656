// Report benchmarks: a purchase account of 200 lines, filled from the
// database and laid out, then written to PDF.
//
//   zelvant_bench_reports [--benchmark_filter=...]
//
// The demo database is made in a temporary folder first.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/dataset.h"
#include "core/doc_dataset.h"
#include "reports/report.h"

namespace {

QTemporaryDir* g_dir = nullptr;
Tdm* g_dm = nullptr;
DataSet* g_doc = nullptr;
DataSet* g_items = nullptr;

constexpr int kLines = 200;

// Adds the benchmark lines to purchase number 1 and leaves both datasets open on it, which is what
// the two benchmarks expect to find. The first step that fails ends it with false, and main() then
// stops before any benchmark runs.
bool setUp() {
    const QString path = g_dir->filePath("bench.fdb");
    QProcess create;
    create.start("bash", {QStringLiteral(ZELVANT_SOURCE_DIR "/db/create-db"), "--demo", path});
    create.waitForFinished(-1);
    if (create.exitCode() != 0 || !g_dm->tryOpenDatabase(path)) return false;
    g_doc->setParam("PSKLID", 1);
    g_doc->setParam("PTYPE", 0);
    g_doc->setParam("PLODATE", QDate(2000, 1, 1));
    g_doc->setParam("PHIDATE", QDate::currentDate());
    g_doc->open();
    if (!g_doc->locate("DOCNUM", 1)) return false;
    const QVariant id = g_doc->value("ID");
    for (int i = 0; i < kLines; ++i) {
        const char* article = i % 3 == 0 ? "Мед" : i % 3 == 1 ? "Желязо тежко" : "Месинг";
        const double qty = 10.5 + i;
        g_dm->ExecQuery(
            "INSERT INTO ITEM (DOCID, PLID, ALT, QTY, PRC, TOT) SELECT CAST(? AS INTEGER), ID, "
            "TEXT, CAST(? AS DOUBLE PRECISION), 1.25, CAST(? AS DOUBLE PRECISION) FROM PL "
            "WHERE TEXT=?",
            false, {id, qty, qty * 1.25, QString::fromUtf8(article)});
    }
    g_dm->commitRetaining();
    g_doc->refreshRow();
    defineItemDataSet(*g_items, id.toInt());
    g_items->open();
    // At least, not exactly, because the demo purchase may have lines of its own before the loop
    // adds to it.
    return g_items->rowCount() >= kLines;
}

void BM_AccountPrepare(benchmark::State& state) {
    Report r;
    r.loadFromFile(QStringLiteral(ZELVANT_SOURCE_DIR "/frx/zelvant.100"));
    r.setMaster(g_doc);
    r.setDetail(g_items);
    // Loading the template and setting the datasets stay outside the loop, so they are not timed.
    for (auto _ : state) {
        r.prepare();
        benchmark::DoNotOptimize(r.pageCount());
    }
    state.counters["pages"] = r.pageCount();
}
BENCHMARK(BM_AccountPrepare)->Unit(benchmark::kMillisecond);

void BM_AccountToPdf(benchmark::State& state) {
    Report r;
    r.loadFromFile(QStringLiteral(ZELVANT_SOURCE_DIR "/frx/zelvant.100"));
    r.setMaster(g_doc);
    r.setDetail(g_items);
    const QString file = g_dir->filePath("account.pdf");
    for (auto _ : state) {
        r.prepare();
        if (!r.exportPdf(file)) state.SkipWithError("no PDF written");
    }
    state.counters["pages"] = r.pageCount();
}
BENCHMARK(BM_AccountToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable must be
    // set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared before dm and the datasets, so it is destroyed after them and the folder is removed
    // last.
    QTemporaryDir dir;
    initGlobals(dir.filePath("zelvant"), {});
    Tdm dm;
    DataSet doc(dm), items(dm);
    defineDocDataSet(doc);
    g_dir = &dir;
    g_dm = &dm;
    g_doc = &doc;
    g_items = &items;
    if (!setUp()) {
        std::fprintf(stderr, "cannot make the demo database with a 200-line purchase\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
