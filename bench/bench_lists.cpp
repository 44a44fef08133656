// The list windows of "Справки" on 20 000 certificates of one year: the
// query into the grid and the export to a workbook (written, not opened).
//
//   zelvant_bench_lists

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/prompter.h"
#include "generator.h"
#include "reports/params_lists.h"
#include "shell/qt_prompter.h"
#include "widgets/db_editors.h"
#include "widgets/grid_view.h"

namespace {

// Measures two list windows, searching a whole year and exporting what was found. main sets up the
// environment, generates a small database at g_path, adds the certificates with a single statement
// and then registers the benchmarks. Each benchmark opens its own connection and builds its own
// window, which serves all iterations of that run.
QString g_path;
// Goes into FIRST of kFill, where N counts from 1. N = 7 gives site 1 + 1 = 2, the date 8 January
// 2023, the sum 157.5 and, as a multiple of seven, a company. RDB$FIELDS crossed with itself must
// yield this many rows, so it needs at least 142 of its own.
constexpr int kCertificates = 20'000;

// Certificates of 2023 spread over the sites, every seventh bought from a company.
const char* kFill =
    "INSERT INTO MPS (SKLID, DOCTYPE, DOCNUM, DOCDATE, DOCVOID, REGNO, CHASIS, ENGINE, MARKA, "
    "MODEL, COLOR, TALON, PAYCUR, PAYSUM, PAYWAY, TAXRATE, CISFIRMA, CNAME, CEGN, CADR, "
    "CIDCARDNUM, CIDCARDDATE, CIDCARDRPU, CFIRMA, CFADR, CFMOL, CFINZDDS, TEGLO, TEGLOREAL, "
    "FRAZKOM, GODPR, NACIONALNOST, KATEGORIA) "
    "SELECT FIRST %1 1 + MOD(N, 3), 2, N, DATEADD(MOD(N, 365) DAY TO DATE '2023-01-01'), 0, "
    "'В' || LPAD(MOD(N, 10000), 4, '0') || 'АК', 'WVWZZZ1JZ' || LPAD(N, 8, '0'), "
    "'ENG' || N, TRIM(CASE MOD(N, 5) WHEN 0 THEN 'Опел' WHEN 1 THEN 'Фолксваген' "
    "WHEN 2 THEN 'Лада' WHEN 3 THEN 'Рено' ELSE 'Тойота' END), 'Модел ' || MOD(N, 40), "
    "'сив', 'Т' || N, 'BGN', 150 + MOD(N, 300) + 0.5, 'В БРОЙ', 10, "
    "IIF(MOD(N, 7) = 0, 1, 0), 'Иван Петров Иванов ' || N, LPAD(N, 10, '0'), "
    "'гр. Варна, ул. „Девня“ ' || MOD(N, 200), 'ЛК' || N, DATE '2019-05-01', 'МВР Варна', "
    "IIF(MOD(N, 7) = 0, 'Метал-' || N || ' ЕООД', NULL), NULL, NULL, "
    "IIF(MOD(N, 7) = 0, LPAD(N, 9, '1'), NULL), 900 + MOD(N, 700), 950 + MOD(N, 650), "
    "MOD(N, 2), 1995 + MOD(N, 20), 'българска', 'M1' "
    "FROM (SELECT ROW_NUMBER() OVER () AS N FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B)";

// Works the window through its own controls. The days cover all of kFill: MOD(N, 365) runs from 0
// to 364, which is 1 January to 31 December 2023.
void searchYear(TparamsListWindow& w) {
    w.boxDateFrom->setDate(QDate(2023, 1, 1));
    w.boxDateTo->setDate(QDate(2023, 12, 31));
    w.btnOKClick();
}

// Args are what the window's constructor takes after the connection: a 1 for the register, nothing
// for the certificates.
template <typename Window, typename... Args>
void Lists_Search(benchmark::State& state, Args... args) {
    Tdm dm;
    dm.tryOpenDatabase(g_path);
    Window w(dm, args...);
    for (auto _ : state) searchYear(w);
    state.counters["rows"] = w.listRows->rowCount();
}

template <typename Window, typename... Args>
void Lists_Export(benchmark::State& state, Args... args) {
    Tdm dm;
    dm.tryOpenDatabase(g_path);
    Window w(dm, args...);
    // Searched once before the loop, so the timing holds the export alone.
    searchYear(w);
    for (auto _ : state) w.exportToExcel();
    state.counters["rows"] = w.listRows->rowCount();
}

}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();  // as the program does
    // Qt picks its platform when QApplication is built, so this has to come first; no display is
    // needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtPrompter prompts;
    setPrompter(&prompts);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit());  // the workbooks go here
    g_path = dir.filePath("lists.fdb");
    try {
        GeneratorOptions small;
        small.documents = 500;
        small.lines = 1'000;
        small.articles = 100;
        small.years = 1;
        generateDatabase(g_path, small);
        // Lives until the end of the try block, so this connection is closed before the benchmarks
        // open theirs.
        Tdm dm;
        if (!dm.tryOpenDatabase(g_path) ||
            !dm.ExecQuery(QString::fromUtf8(kFill).arg(kCertificates), true))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The trailing 1 is handed on through Lists_Search to the window's constructor.
    benchmark::RegisterBenchmark("Lists/Register/Search", Lists_Search<TparamsMPSspisizdudo, int>,
                                 1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Lists/Register/Export", Lists_Export<TparamsMPSspisizdudo, int>,
                                 1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Lists/Certificates/Search", Lists_Search<TparamsMPSList>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Lists/Certificates/Export", Lists_Export<TparamsMPSList>)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    // The prompter is a local of main, so the global pointer is cleared before it goes away.
    setPrompter(nullptr);
    return 0;
}
