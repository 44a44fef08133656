// zelvant_bench_backup: backups and restores of a large database.
//
//   Backup/Checked   zelvant-db backup: gbak's backup through the service
//                    manager, its restore to a scratch file, the totals of
//                    the database and of the copy compared
//   Backup/Gbak      gbak -b alone, the same database to a file
//   Restore/Checked  zelvant-db restore: the backup to a new file beside the
//                    target, put in its place
//   Restore/Gbak     gbak -c alone
//
// ZELVANT_BENCH_DB names the database (the 10-year one of bench/README.md);
// without it a small one is generated first.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/app_globals.h"
#include "dbtool/db_tool.h"
#include "generator.h"
#include "ratios.h"

namespace {

struct Subject {
    QTemporaryDir dir;
    QString database = benchDatabasePath(dir.path());
    QString backup;  // made by gbak once, for the restores
};

Subject& subject() {
    static Subject s;
    return s;
}

DbTool tool() {
    return DbTool(globals().sharedFolder + "/db", [](const QString&) {});
}

void gbak(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start("gbak", arguments);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("gbak failed: " + p.readAll().toStdString());
}

void BM_BackupChecked(benchmark::State& state) {
    Subject& s = subject();
    for (auto _ : state) {
        tool().backup(s.database, s.dir.filePath("checked"), 1);
    }
}

void BM_BackupGbak(benchmark::State& state) {
    Subject& s = subject();
    const QString file = s.dir.filePath("bare.fbk");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
        gbak({"-b", s.database, file});
    }
}

const QString& restoreSource() {
    Subject& s = subject();
    if (s.backup.isEmpty()) {
        s.backup = s.dir.filePath("source.fbk");
        gbak({"-b", s.database, s.backup});
    }
    return s.backup;
}

void BM_RestoreChecked(benchmark::State& state) {
    Subject& s = subject();
    restoreSource();
    const QString target = s.dir.filePath("restored.fdb");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        for (const QString& old : QDir(s.dir.path()).entryList({"restored.fdb.*.old"}))
            QFile::remove(s.dir.filePath(old));
        state.ResumeTiming();
        tool().restore(s.backup, target);
    }
}

void BM_RestoreGbak(benchmark::State& state) {
    Subject& s = subject();
    restoreSource();
    const QString target = s.dir.filePath("bare.fdb");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        gbak({"-c", s.backup, target});
    }
}

void slow(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);
    withMinimum(b);
}

BENCHMARK(BM_BackupChecked)->Name("Backup/Checked")->Apply(slow);
BENCHMARK(BM_BackupGbak)->Name("Backup/Gbak")->Apply(slow);
BENCHMARK(BM_RestoreChecked)->Name("Restore/Checked")->Apply(slow);
BENCHMARK(BM_RestoreGbak)->Name("Restore/Gbak")->Apply(slow);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    initGlobals(QCoreApplication::applicationDirPath() + "/zelvant", {});
    // gbak takes the account from the environment, as zelvant-db does by default.
    if (qEnvironmentVariableIsEmpty("ISC_USER")) qputenv("ISC_USER", "SYSDBA");
    if (qEnvironmentVariableIsEmpty("ISC_PASSWORD")) qputenv("ISC_PASSWORD", "masterkey");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::vector<RatioReporter::Pair>{{"Backup/Checked", "Backup/Gbak"},
                                                            {"Restore/Checked", "Restore/Gbak"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
