// zelvant_bench_exchange: the exchange between sites on a large site.
//
//   Exchange/Export       the file of the whole site built in memory
//   Exchange/Import       that file merged into a database that knows the site and its articles
//   Exchange/BareInserts  the same rows, read beforehand, put in with prepared inserts alone
//
// ZELVANT_EXCHANGE_BENCH_DB names the source database (one site, generated with
// zelvant_generate --sites 1); without it one of 20 000 documents and 200 000
// lines is generated into a temporary folder first.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "exchange/site_export.h"
#include "exchange/site_import.h"
#include "generator.h"
#include "quiet_prompter.h"
#include "ratios.h"

namespace {

// Times the building of a site's exchange file and its merge into a database, with plain inserts
// of the same rows as the measure for the merge. The first call of site() prepares the shared data
// once: the source, the exported file, a target that holds just the site and its articles, and the
// rows for the bare inserts. Import and insert iterations then work on a new copy of that target,
// made and closed with the clock paused, so none meets the rows of another. main runs the
// benchmarks through a reporter that sets the import beside the bare inserts.
struct Site {
    QTemporaryDir dir;
    QString source, empty, target, file;
    QString name;
    QDate from, to;
    qint64 documents = 0, lines = 0;
    QByteArray content;
    QList<QVector<QVariant>> docRows, itemRows;  // as the bare inserts bind them
};

// One placeholder per column: table T with columns A and B gives INSERT INTO T (A, B) VALUES (?,
// ?). The tail is appended as it stands, so it must bring its own leading space.
QString insertSql(const QString& table, const QStringList& columns, const QString& tail = {}) {
    return "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" +
           QStringList(columns.size(), "?").join(", ") + ")" + tail;
}

// SKLID and the values after it, in the file's order.
const QStringList kDocInserted = [] {
    QStringList columns;
    // Starts at 1 to leave out the column ahead of SKLID; the new rows get their ID from the
    // target, which RETURNING hands back.
    for (size_t i = 1; i < exchange::kDocColumns.size(); ++i) columns << exchange::kDocColumns[i];
    return columns;
}();
// DOCID must stay first: site() puts the document's place into element 0 of the row, and
// BM_BareInserts binds parameter 0 apart from the rest.
const QStringList kItemInserted = {"DOCID", "PLID", "VOID",    "ALT",     "QTY",    "PRC",
                                   "RAT",   "TOT",  "CREATOR", "CREATED", "EDITOR", "EDITED"};

void run(const QString& command) {
    // QProcess::execute gives a negative number when bash cannot start or crashes, so this test
    // covers those cases as well as a failing script.
    if (QProcess::execute("bash", {"-c", command}) != 0)
        throw std::runtime_error("failed: " + command.toStdString());
}

// A database that knows the site and the source's articles under their own IDs.
void makeEmptyTarget(Tdm& source, const Site& s) {
    run(QStringLiteral("%1/db/create-db '%2' >/dev/null").arg(ZELVANT_SOURCE_DIR, s.empty));
    Tdm dm;
    if (!dm.tryOpenDatabase(s.empty)) throw std::runtime_error("cannot open the target");
    dm.ExecQuery("INSERT INTO SKL (ID, NAM) VALUES (1, ?)", false, {s.name});
    const QStringList pl = {"ID", "PID", "NN", "LVL", "TEXT", "CODE1", "TEXT1", "MR", "P1", "VOID"};
    fb::Statement read(source.tr(), "SELECT " + pl.join(", ") + " FROM PL");
    // Built from the same column list as the read, so value i of a row belongs to parameter i. The
    // ID is among them, which keeps the PLID of the copied lines valid in the target.
    fb::Statement write(dm.tr(), insertSql("PL", pl));
    read.open();
    while (read.fetch()) {
        write.bindAll(QVariantList(read.row().begin(), read.row().end()));
        write.execute();
    }
    // Must be done before dm closes, since freshTarget copies the database file itself.
    dm.commitRetaining();
}

Site& site() {
    // The static keeps one result for the process. If the lambda throws, nothing is kept and a
    // later call would start again.
    static Site s = [] {
        Site s;
        s.source = qEnvironmentVariable("ZELVANT_EXCHANGE_BENCH_DB");
        if (s.source.isEmpty()) {
            s.source = s.dir.filePath("source.fdb");
            GeneratorOptions o;
            o.documents = 20'000;
            o.lines = 200'000;
            o.articles = 2'000;
            o.sites = 1;
            o.years = 3;
            std::fprintf(stderr, "generating %s\n", qPrintable(s.source));
            generateDatabase(s.source, o);
        }
        s.empty = s.dir.filePath("empty.fdb");
        s.target = s.dir.filePath("target.fdb");
        s.file = s.dir.filePath("export.txt");
        initGlobals(s.dir.filePath("zelvant"), {});
        Tdm dm;
        if (!dm.tryOpenDatabase(s.source)) throw std::runtime_error("cannot open the source");
        s.name = dm.GetQueryResult("SELECT NAM FROM SKL WHERE ID = 1", false).toString();
        // The first and last document dates of the site make the period, so the export covers the
        // whole site.
        s.from = dm.GetQueryResult("SELECT MIN(DOCDATE) FROM DOC WHERE SKLID = 1", false).toDate();
        s.to = dm.GetQueryResult("SELECT MAX(DOCDATE) FROM DOC WHERE SKLID = 1", false).toDate();
        SiteExport exporter(dm);
        s.content = exporter.build(1, s.name, s.from, s.to);
        s.documents = exporter.documents();
        s.lines = exporter.lines();
        QFile f(s.file);
        if (!f.open(QIODevice::WriteOnly) || f.write(s.content) != s.content.size())
            throw std::runtime_error("cannot write the file");
        // Flushes what QFile still holds in its buffer; the import reads the file by its path.
        f.close();
        makeEmptyTarget(dm, s);

        // The bare inserts get the rows ready made: the documents in file order,
        // each line pointing at its document's place among them.
        QHash<qint64, qint64> place;
        fb::Statement docs(dm.tr(), "SELECT ID, " + kDocInserted.mid(1).join(", ") +
                                        " FROM DOC WHERE SKLID = 1 AND DOCDATE BETWEEN ? AND ? "
                                        "ORDER BY ID");
        docs.bindAll({s.from, s.to});
        docs.open();
        while (docs.fetch()) {
            // The size before the append is the row's index. Documents 12, 15 and 40 get the
            // places 0, 1 and 2, so a line of document 40 later carries 2 in place of its DOCID.
            place.insert(docs.value(0).toLongLong(), s.docRows.size());
            QVector<QVariant> row = docs.row();
            // The query reads ID where kDocInserted has SKLID; once the place is noted, the site's
            // number takes over that element.
            row[0] = 1;  // SKLID
            s.docRows << row;
        }
        QStringList items;
        for (const QString& c : kItemInserted) items << "I." + c;
        // The join repeats the site and period of the documents query, so the DOCID of a line read
        // here has a place. For an unknown one value() would give 0, the first document.
        fb::Statement lines(dm.tr(), "SELECT " + items.join(", ") +
                                         " FROM ITEM I JOIN DOC D ON D.ID = I.DOCID JOIN PL P ON "
                                         "P.ID = I.PLID WHERE D.SKLID = 1 AND D.DOCDATE BETWEEN ? "
                                         "AND ? ORDER BY I.ID");
        lines.bindAll({s.from, s.to});
        lines.open();
        while (lines.fetch()) {
            QVector<QVariant> row = lines.row();
            row[0] = place.value(row[0].toLongLong());
            s.itemRows << row;
        }
        return s;
    }();
    return s;
}

// A fresh target for one iteration, opened outside the timing.
std::unique_ptr<Tdm> freshTarget(benchmark::State& state) {
    // Paused before site() is called: when the import runs alone, this is where the whole
    // preparation happens.
    state.PauseTiming();
    const Site& s = site();
    // QFile::copy does not overwrite, so the copy of the iteration before has to go first.
    QFile::remove(s.target);
    QFile::copy(s.empty, s.target);
    QFile(s.target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto dm = std::make_unique<Tdm>();
    if (!dm->tryOpenDatabase(s.target)) state.SkipWithError("cannot open the target");
    state.ResumeTiming();
    return dm;
}

void closeTarget(benchmark::State& state, std::unique_ptr<Tdm>& dm) {
    state.PauseTiming();
    // Closes the connection now, so that the next freshTarget can replace the file under it.
    dm.reset();
    state.ResumeTiming();
}

void counters(benchmark::State& state) {
    state.counters["documents"] = double(site().documents);
    state.counters["lines"] = double(site().lines);
}

void BM_Export(benchmark::State& state) {
    const Site& s = site();
    Tdm dm;
    if (!dm.tryOpenDatabase(s.source)) state.SkipWithError("cannot open the source");
    for (auto _ : state) {
        SiteExport exporter(dm);
        benchmark::DoNotOptimize(exporter.build(1, s.name, s.from, s.to));
    }
    counters(state);
    state.counters["MB"] = s.content.size() / 1e6;
}

void BM_Import(benchmark::State& state) {
    QuietPrompter yes(true);
    for (auto _ : state) {
        std::unique_ptr<Tdm> dm = freshTarget(state);
        SiteImport importer(*dm, yes);
        std::optional<SiteImport::Outcome> outcome = importer.load(site().file);
        // An empty result from load means the file is ready to be merged; a value is already the
        // final outcome and skips the merge.
        if (!outcome) outcome = importer.merge();
        // The number of lines is checked too, so a merge that took in fewer lines than were
        // exported does not pass as a result.
        if (outcome->status != SiteImport::Status::Done || outcome->lines != site().lines)
            state.SkipWithError(qPrintable(outcome->message));
        closeTarget(state, dm);
    }
    counters(state);
}

void BM_BareInserts(benchmark::State& state) {
    const Site& s = site();
    for (auto _ : state) {
        std::unique_ptr<Tdm> dm = freshTarget(state);
        {
            // Both statements are prepared once per iteration and bound again for each row. The
            // enclosing braces end them before the commit and before closeTarget destroys their
            // connection.
            fb::Statement doc(dm->tr(), insertSql("DOC", kDocInserted, " RETURNING ID"));
            fb::Statement item(dm->tr(), insertSql("ITEM", kItemInserted));
            QVector<QVariant> ids;
            ids.reserve(s.docRows.size());
            for (const QVector<QVariant>& row : s.docRows) {
                for (int i = 0; i < row.size(); ++i) doc.bind(i, row[i]);
                doc.execute();
                ids << doc.value(0);
            }
            for (const QVector<QVariant>& row : s.itemRows) {
                // Element 0 is the document's place, which picks the ID the target gave that
                // document a moment ago.
                item.bind(0, ids[row[0].toInt()]);
                for (int i = 1; i < row.size(); ++i) item.bind(i, row[i]);
                item.execute();
            }
        }
        // Still on the clock, which closeTarget stops only afterwards.
        dm->commitRetaining();
        closeTarget(state, dm);
    }
    counters(state);
}

// Real time, because waiting for the disk does not show in the CPU time of this thread.
BENCHMARK(BM_Export)->Name("Exchange/Export")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import)->Name("Exchange/Import")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareInserts)
    ->Name("Exchange/BareInserts")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        std::vector<RatioReporter::Pair>{{"Exchange/Import", "Exchange/BareInserts"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
