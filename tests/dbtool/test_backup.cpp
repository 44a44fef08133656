#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/data_module.h"
#include "core/schema_version.h"
#include "dbtool/db_tool.h"
#include "dbtool/equal_totals.h"
#include "legacy_db.h"
#include "test_db.h"

namespace {

EqualTotals totalsOf(const QString& path) {
    Tdm dm;
    if (!dm.tryOpenDatabase(path)) throw std::runtime_error(dm.lastOpenError().toStdString());
    return readEqualTotals(dm);
}

QStringList backupsIn(const QString& folder) {
    return QDir(folder).entryList({"*.fbk"}, QDir::Files, QDir::Name);
}

class BackupTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TestDb db{TestDb::Content::Demo};
    QString folder = dir.filePath("archive");
};

}  // namespace

TEST_F(BackupTest, EachBackupIsRestoredAndComparedOnlyTheNewestAreKept) {
    for (int i = 0; i < 3; ++i) {
        const DbToolRun run = runDbTool({"backup", db.path(), folder, "--keep", "2"});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains("е проверен")) << qPrintable(run.output);
    }
    const QStringList kept = backupsIn(folder);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(QDir(folder).entryList({"*.fdb"}).isEmpty());  // the check's copy is gone

    const QString restored = dir.filePath("restored.fdb");
    const DbToolRun run = runDbTool({"restore", QDir(folder).filePath(kept.last()), restored});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(totalsDifferences(totalsOf(db.path()), totalsOf(restored)).isEmpty());
}

TEST_F(BackupTest, RestoreOverADatabaseInUseIsRefusedAndOverAClosedOneKeepsIt) {
    ASSERT_EQ(runDbTool({"backup", db.path(), folder}).exitCode, 0);
    const QString file = QDir(folder).filePath(backupsIn(folder).value(0));
    TestDb target;
    const EqualTotals empty = totalsOf(target.path());
    {
        auto seat = target.connect();
        const DbToolRun run = runDbTool({"restore", file, target.path()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains("отворена от друга програма")) << qPrintable(run.output);
    }
    EXPECT_TRUE(totalsDifferences(empty, totalsOf(target.path())).isEmpty());

    const DbToolRun run = runDbTool({"restore", file, target.path()});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(totalsDifferences(totalsOf(db.path()), totalsOf(target.path())).isEmpty());
    const QStringList old = QDir(QFileInfo(target.path()).absolutePath()).entryList({"*.old"});
    ASSERT_EQ(old.size(), 1);
    EXPECT_TRUE(
        totalsDifferences(empty, totalsOf(QFileInfo(target.path()).absolutePath() + '/' + old[0]))
            .isEmpty());
}

// The program backs up the database it works on: what its seat committed is
// in the backup, what it has not committed yet is not.
TEST_F(BackupTest, BackupBesideAWorkingSeatHoldsEveryCommittedDocument) {
    auto seat = db.connect();
    for (int i = 0; i < 5; ++i)
        insertRow(
            *seat, "DOC",
            {{"SKLID", 1}, {"DOCTYPE", 0}, {"DOCNUM", 9000 + i}, {"DOCDATE", QDate(2026, 3, 1)}});
    ASSERT_TRUE(
        seat->ExecQuery("INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE) VALUES (1, 0, 9999, ?)",
                        false, {QDate(2026, 3, 1)}));
    QStringList said;
    DbTool tool(ZELVANT_BUILD_DIR "/bin/db", [&](const QString& s) { said << s; });
    const QString file = tool.backup(db.path(), folder, DbTool::kDefaultKeep);
    seat->tr().rollback();
    seat.reset();

    const QString restored = dir.filePath("restored.fdb");
    ASSERT_EQ(runDbTool({"restore", file, restored}).exitCode, 0);
    Tdm check;
    ASSERT_TRUE(check.tryOpenDatabase(restored));
    EXPECT_EQ(
        check.GetQueryResult("SELECT COUNT(*) FROM DOC WHERE DOCNUM BETWEEN 9000 AND 9004", false)
            .toInt(),
        5);
    EXPECT_EQ(check.GetQueryResult("SELECT COUNT(*) FROM DOC WHERE DOCNUM = 9999", false).toInt(),
              0);
    EXPECT_EQ(databaseSchemaVersion(check), programSchemaVersion());
}
