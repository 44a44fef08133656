// Several seats on one real Firebird server: each seat is a zelvant-seat
// process with its own attachment, as on the yard's computers.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "exchange/site_export.h"
#include "seat_process.h"
#include "test_db.h"
#include "test_server.h"

namespace {

qint64 newDoc(Tdm& dm, int site, qint64 number, const QVariantMap& more = {}) {
    QVariantMap values{{"SKLID", site},     {"DOCTYPE", 0},
                       {"DOCNUM", number},  {"DOCDATE", QDate(2024, 3, 1)},
                       {"CNAME", "Петров"}, {"DOCTEXT", "стар"}};
    values.insert(more);
    return insertRow(dm, "DOC", values);
}

struct TransactionMarks {
    qint64 oldest = 0, oldestActive = 0, oldestSnapshot = 0, next = 0;
};

TransactionMarks transactionMarks(const QString& database) {
    auto dm = connectTo(database);
    fb::Statement q(dm->tr(),
                    "SELECT MON$OLDEST_TRANSACTION, MON$OLDEST_ACTIVE, MON$OLDEST_SNAPSHOT, "
                    "MON$NEXT_TRANSACTION FROM MON$DATABASE");
    q.open();
    q.fetch();
    return {q.value("MON$OLDEST_TRANSACTION").toLongLong(),
            q.value("MON$OLDEST_ACTIVE").toLongLong(), q.value("MON$OLDEST_SNAPSHOT").toLongLong(),
            q.value("MON$NEXT_TRANSACTION").toLongLong()};
}

}  // namespace

// The tests share one database (making one on the server takes a while);
// each works on a site of its own.
class MultiSeatTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const QString shared = TestServer::get()->createDatabase(
            QStringLiteral("seats-%1.fdb").arg(QCoreApplication::applicationPid()));
        static int sites = 0;
        database = shared;
        site = ++sites;
        auto dm = connectTo(database);
        ASSERT_TRUE(dm->ExecQuery("INSERT INTO SKL (ID, NAM) VALUES (?, ?)", true,
                                  {site, QStringLiteral("Склад %1").arg(site)}));
    }
    std::unique_ptr<SeatProcess> seat() { return openSeat(database, site); }

    const TestServer* server = TestServer::get();
    QString database;
    int site = 0;
};

TEST_F(MultiSeatTest, FourSeatsBuyingAtOnceNeverShareANumberNorLoseADocument) {
    std::vector<std::unique_ptr<SeatProcess>> seats;
    for (int i = 0; i < 4; ++i) seats.push_back(seat());
    // Each form stays open up to 300 ms, so the seats overlap all the time.
    for (int i = 0; i < 4; ++i) seats[i]->send(QStringLiteral("purchases 100 300 %1").arg(i + 1));
    int renumbered = 0;
    for (auto& one : seats) {
        const QStringList lines = one->until({"OK", "ERROR"}, 600'000);
        ASSERT_EQ(lines.value(lines.size() - 1), "OK") << lines.join('\n').toStdString();
        for (const QString& line : lines) {
            if (!line.startsWith("MSG")) continue;
            if (line.contains("вече е зает. Преномерирам"))
                ++renumbered;
            else
                ADD_FAILURE() << line.toStdString();
        }
    }
    const QString live = "FROM DOC WHERE SKLID=? AND DOCTYPE=0 AND DOCVOID=0 AND DOCNUM<>0";
    EXPECT_EQ(queryValue(database, "SELECT COUNT(*) " + live, {site}).toInt(), 400);
    EXPECT_EQ(queryValue(database, "SELECT COUNT(DISTINCT DOCNUM) " + live, {site}).toInt(), 400);
    EXPECT_EQ(queryValue(database, "SELECT MAX(DOCNUM) " + live, {site}).toInt(), 400);
    std::printf("4 seats x 100 purchases: 400 documents, 400 numbers, %d renumbered on save\n",
                renumbered);
}

TEST_F(MultiSeatTest, StaleSaveIsRefusedAndTheOtherSeatsChangeStays) {
    const QString id = QString::number(newDoc(*connectTo(database), site, 1));
    auto first = seat(), second = seat();
    ASSERT_EQ(second->run("reload").last(), "OK");
    // The second seat has the form open while the first one saves.
    second->send("edit " + id + " DOCTEXT нова_бележка wait");
    ASSERT_FALSE(second->until({"FORM"}).isEmpty());
    ASSERT_EQ(first->run("edit " + id + " CNAME Иванов").last(), "OK");
    second->send("go");
    const QStringList lines = second->until();
    EXPECT_NE(lineStartingWith(lines, "MSG Документът е променен от друго работно място"), "")
        << lines.join('\n').toStdString();
    // The form came back with what the operator typed.
    EXPECT_NE(lineStartingWith(lines, "FORM AGAIN нова_бележка"), "");
    EXPECT_EQ(queryValue(database, "SELECT CNAME FROM DOC WHERE ID=?", {id}).toString(), "Иванов");
    EXPECT_EQ(queryValue(database, "SELECT DOCTEXT FROM DOC WHERE ID=?", {id}).toString(), "стар");
}

TEST_F(MultiSeatTest, DeleteWhileAnotherSeatHoldsTheLinkedCertificateChangesNothing) {
    qint64 mps, doc;
    {
        auto dm = connectTo(database);
        mps = insertRow(*dm, "MPS", {{"SKLID", site}, {"DOCTYPE", 2}, {"DOCNUM", 1}});
        doc = newDoc(*dm, site, 1, {{"MPSID", mps}});
        ASSERT_TRUE(dm->ExecQuery("UPDATE MPS SET DOCID=? WHERE ID=?", true, {doc, mps}));
    }
    const QString docId = QString::number(doc);
    auto holder = seat(), deleter = seat();
    ASSERT_EQ(holder->run("hold-mps " + QString::number(mps)).last(), "OK");
    const QStringList lines = deleter->run("delete " + docId);
    EXPECT_NE(lineStartingWith(lines, "MSG Записът се променя в момента от друго работно място"),
              "")
        << lines.join('\n').toStdString();
    EXPECT_EQ(queryValue(database, "SELECT DOCVOID FROM DOC WHERE ID=?", {doc}).toInt(), 0);
    EXPECT_EQ(queryValue(database, "SELECT DOCID FROM MPS WHERE ID=?", {mps}).toLongLong(), doc);

    // Once the other seat lets go, the delete takes the link with it.
    ASSERT_EQ(holder->run("release").last(), "OK");
    ASSERT_EQ(deleter->run("reload").last(), "OK");
    const QStringList again = deleter->run("delete " + docId);
    EXPECT_EQ(lineStartingWith(again, "MSG"), "") << again.join('\n').toStdString();
    EXPECT_EQ(queryValue(database, "SELECT DOCVOID FROM DOC WHERE ID=?", {doc}).toInt(), 1);
    EXPECT_TRUE(queryValue(database, "SELECT DOCID FROM MPS WHERE ID=?", {mps}).isNull());
}

// The import replaces a site's documents of a period in one unit of many
// statements; its process killed half-way leaves the database as it was.
TEST_F(MultiSeatTest, ImportKilledHalfWayLeavesNothingHalfSaved) {
    constexpr int kDocs = 3000;
    QTemporaryDir dir;
    const QString file = dir.filePath("export.txt");
    {
        auto dm = connectTo(database);
        fb::Statement insert(dm->tr(),
                             "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME) "
                             "VALUES (?, 0, ?, ?, 'Петров')");
        for (int i = 1; i <= kDocs; ++i) {
            insert.bindAll({site, i, QDate(2024, 1, 1).addDays(i % 300)});
            insert.execute();
        }
        dm->commitRetaining();
        SiteExport out(*dm);
        const QByteArray content = out.build(site, QStringLiteral("Склад %1").arg(site),
                                             QDate(2024, 1, 1), QDate(2024, 12, 31));
        ASSERT_EQ(saveExchangeFile(file, content), "");
    }
    QProcess import;
    import.start(QDir(ZELVANT_BUILD_DIR).filePath("bin/zelvant-exchange"),
                 {"import", database, file, "--yes"});
    ASSERT_TRUE(import.waitForStarted());
    // Killed once its unit has written part of the new documents.
    auto monitor = connectTo(database);
    qint64 written = 0;
    QDeadlineTimer deadline(120'000);
    while (written < 200 && import.state() == QProcess::Running && !deadline.hasExpired()) {
        written = monitor
                      ->GetQueryResult(
                          "SELECT R.MON$RECORD_INSERTS FROM MON$ATTACHMENTS A "
                          "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID=A.MON$STAT_ID "
                          "WHERE A.MON$REMOTE_PID=?",
                          false, {import.processId()})
                      .toLongLong();
        monitor->tr().commit();      // the next look takes a new snapshot of the monitoring tables
        import.waitForFinished(10);  // also keeps the process state up to date
    }
    ASSERT_EQ(import.state(), QProcess::Running)
        << "the import ended before it could be killed: "
        << QString::fromUtf8(import.readAllStandardOutput() + import.readAllStandardError())
               .toStdString();
    import.kill();
    import.waitForFinished();
    ASSERT_GE(written, 200) << QString::fromUtf8(import.readAllStandardError()).toStdString();
    EXPECT_EQ(queryValue(database, "SELECT COUNT(*) FROM DOC WHERE SKLID=?", {site}).toInt(),
              kDocs);
    EXPECT_EQ(queryValue(database, "SELECT COUNT(*) FROM DOC WHERE SKLID=? AND DOCVOID=0", {site})
                  .toInt(),
              kDocs);
    std::printf("import killed after %lld rows written: %d documents, none replaced\n", written,
                kDocs);
}

// A seat works through many commands, each one committed: the server's
// oldest active transaction must follow it, or no old record version could
// ever be collected while the seat stays logged in.
TEST_F(MultiSeatTest, SeatAtWorkLetsTheServerCollectGarbage) {
    {
        auto dm = connectTo(database);
        for (int i = 1; i <= 20; ++i) newDoc(*dm, site, i);
    }
    auto worker = seat();
    ASSERT_EQ(worker->run("reload").last(), "OK");
    const TransactionMarks before = transactionMarks(database);
    ASSERT_EQ(worker->run("work 500", 600'000).last(), "OK");
    const TransactionMarks after = transactionMarks(database);
    std::printf(
        "500 commands of one seat: next transaction %lld -> %lld, oldest active %lld -> "
        "%lld, oldest snapshot %lld -> %lld, oldest interesting %lld -> %lld\n",
        before.next, after.next, before.oldestActive, after.oldestActive, before.oldestSnapshot,
        after.oldestSnapshot, before.oldest, after.oldest);
    EXPECT_GT(after.oldestActive, before.next);
    EXPECT_GT(after.oldestSnapshot, before.next);
}

// Last: it stops the server under a working seat, then starts it again.
TEST_F(MultiSeatTest, ServerStoppedUnderAWorkingSeatIsToldOnceAndTheSeatGoesOn) {
    newDoc(*connectTo(database), site, 1);
    auto worker = seat();
    worker->send("work 1000000");
    QThread::msleep(1500);
    server->stop();
    const QStringList lines = worker->until({"OK", "ERROR"}, 180'000);
    server->resume();
    ASSERT_FALSE(lines.isEmpty()) << "the seat died or hung when the server stopped";
    EXPECT_TRUE(lines.last().startsWith("ERROR Връзката с базата данни е прекъсната."))
        << lines.join('\n').toStdString();
    for (const QString& line : lines.filter(QRegularExpression("^MSG")))
        EXPECT_TRUE(line.startsWith("MSG Връзката с базата данни е прекъсната."))
            << line.toStdString();
    EXPECT_TRUE(worker->isRunning());
    // With the server back the same seat attaches again at its next command.
    EXPECT_EQ(worker->run("reload").last(), "OK");
    EXPECT_EQ(worker->run("work 3").last(), "OK");
}

// zelvant-db on the server's database while a seat works on it: the upgrade
// and the restore name the seat and change nothing; a backup holds what was
// committed when it began and not what a seat had not committed yet.
TEST(ServerDatabaseTools, RefusedWhileASeatWorksAndTheBackupHoldsWhatWasCommitted) {
    const QString database = TestServer::get()->createDatabase("tools.fdb");
    auto writer = connectTo(database);
    for (int i = 0; i < 5; ++i) newDoc(*writer, 1, 7000 + i);
    ASSERT_TRUE(writer->ExecQuery(
        "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE) VALUES (1, 0, 7999, ?)", false,
        {QDate(2024, 3, 2)}));
    auto seat = openSeat(database, 1);

    for (const QStringList& command :
         {QStringList{"upgrade", database}, QStringList{"restore", "/nonexistent.fbk", database}}) {
        const DbToolRun run = runDbTool(command);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains("работят в момента")) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains("zelvant-seat")) << qPrintable(run.output);
    }

    // The backup is written by the server, beside the database.
    const QString folder = QFileInfo(database.section(':', 1)).absolutePath();
    const DbToolRun backup = runDbTool({"backup", database, folder});
    ASSERT_EQ(backup.exitCode, 0) << qPrintable(backup.output);
    const QString file = QDir(folder).entryList({"tools-*.fbk"}, QDir::Files, QDir::Name).value(0);
    ASSERT_FALSE(file.isEmpty());
    writer->tr().rollback();
    QTemporaryDir dir;
    const QString restored = dir.filePath("restored.fdb");
    ASSERT_EQ(runDbTool({"restore", QDir(folder).filePath(file), restored}).exitCode, 0);
    EXPECT_EQ(
        queryValue(restored, "SELECT COUNT(*) FROM DOC WHERE DOCNUM BETWEEN 7000 AND 7004").toInt(),
        5);
    EXPECT_EQ(queryValue(restored, "SELECT COUNT(*) FROM DOC WHERE DOCNUM = 7999").toInt(), 0);
}
