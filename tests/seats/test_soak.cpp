// A yard of sixteen seats for a few minutes on the test server: twelve buying
// on sites 1 and 2 with think time, two editing and deleting there, one
// running the stock and cash reports, and an import of site 3 (which no seat
// touches) every minute. Afterwards no live number is shared, every saved
// document is there and none refused is, and the oldest snapshot moved on.
// Runs only when ZELVANT_SOAK is set (ctest -L soak, in a build configured with
// -DZELVANT_SOAK=ON); ZELVANT_SOAK_SECONDS sets its length (180).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "exchange/site_export.h"
#include "seat_process.h"
#include "test_db.h"
#include "test_server.h"

namespace {

constexpr int kBuyers = 12, kImportedDocs = 200;

qint64 oldestSnapshot(const QString& database) {
    return queryValue(database, "SELECT MON$OLDEST_SNAPSHOT FROM MON$DATABASE").toLongLong();
}

// Site 3's documents of 2024 as the file of another database brings them.
QByteArray siteThreeFile() {
    TestDb source;
    auto dm = source.connect();
    insertRow(*dm, "SKL", {{"ID", 3}, {"NAM", "Склад 3"}});
    const qint64 group =
        insertRow(*dm, "PL", {{"PID", 0}, {"NN", 0}, {"LVL", 1}, {"TEXT", "Метали"}});
    const qint64 article = insertRow(
        *dm, "PL", {{"PID", group}, {"NN", 0}, {"LVL", 3}, {"TEXT", "Желязо"}, {"MR", "КГ"}});
    for (int i = 1; i <= kImportedDocs; ++i) {
        const qint64 doc = insertRow(*dm, "DOC",
                                     {{"SKLID", 3},
                                      {"DOCTYPE", 0},
                                      {"DOCNUM", i},
                                      {"DOCDATE", QDate(2024, 1, 1).addDays(i)},
                                      {"CNAME", "Петров"}});
        insertRow(*dm, "ITEM",
                  {{"DOCID", doc},
                   {"PLID", article},
                   {"QTY", 100.0},
                   {"PRC", 0.5},
                   {"RAT", 1.0},
                   {"TOT", 50.0}});
    }
    dm->commitRetaining();
    return SiteExport(*dm).build(3, "Склад 3", QDate(2024, 1, 1), QDate(2024, 12, 31));
}

// What the operator was told, by kind.
QString refusalKind(const QString& message) {
    if (message.contains("Преномерирам")) return "renumbered on save";
    if (message.contains("номерацията")) return "numbering busy";
    if (message.contains("Презаредете") || message.contains("промени")) return "changed meanwhile";
    if (message.contains("lock") || message.contains("заключ")) return "lock conflict";
    return "other: " + message.left(80);
}

}  // namespace

TEST(Soak, SixteenSeatsKeepEveryDocumentAndNumber) {
    if (qEnvironmentVariableIsEmpty("ZELVANT_SOAK")) GTEST_SKIP() << "set ZELVANT_SOAK=1";
    const int seconds = qEnvironmentVariableIntValue("ZELVANT_SOAK_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("ZELVANT_SOAK_SECONDS")
                            : 180;
    const QString database = TestServer::get()->createDatabase(
        QStringLiteral("soak-%1.fdb").arg(QCoreApplication::applicationPid()));
    {
        auto dm = connectTo(database);
        for (int site : {1, 2, 3})
            insertRow(*dm, "SKL", {{"ID", site}, {"NAM", QStringLiteral("Склад %1").arg(site)}});
        dm->commitRetaining();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("export.txt");
    ASSERT_EQ(saveExchangeFile(file, siteThreeFile()), "");

    struct Role {
        std::unique_ptr<SeatProcess> seat;
        QString command;
        int saves = 0, rounds = 0;
    };
    std::vector<Role> roles;
    for (int i = 0; i < kBuyers; ++i)
        roles.push_back({openSeat(database, 1 + i % 2), QStringLiteral("purchases 5 300 %1")});
    for (int site : {1, 2}) roles.push_back({openSeat(database, site), "churn 5 %1"});
    roles.push_back({openSeat(database, 1), "reports 2 %1"});
    const qint64 snapshotBefore = oldestSnapshot(database);

    std::vector<qint64> saveMs;
    QMap<QString, int> refusals;
    int commands = 0, imports = 0, seed = 0;
    QElapsedTimer clock, sinceImport;
    clock.start();
    sinceImport.start();
    auto importOnce = [&] {
        QProcess import;
        import.start(QDir(ZELVANT_BUILD_DIR).filePath("bin/zelvant-exchange"),
                     {"import", database, file, "--yes"});
        ASSERT_TRUE(import.waitForFinished(120'000));
        ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
        ++imports;
        ++commands;
        sinceImport.restart();
    };
    importOnce();
    while (clock.elapsed() < seconds * 1000) {
        for (Role& r : roles) r.seat->send(r.command.arg(++seed));
        for (Role& r : roles) {
            const QStringList lines = r.seat->until({"OK", "ERROR"}, 300'000);
            ASSERT_EQ(lines.value(lines.size() - 1), "OK") << lines.join('\n').toStdString();
            ++r.rounds;
            ++commands;
            for (const QString& line : lines) {
                if (line.startsWith("SAVE ")) {
                    saveMs.push_back(line.mid(5).toLongLong());
                    ++r.saves;
                } else if (line.startsWith("MSG ")) {
                    ++refusals[refusalKind(line.mid(4))];
                }
            }
        }
        if (sinceImport.elapsed() >= 60'000) importOnce();
    }
    const double elapsed = clock.elapsed() / 1000.0;

    // No live number shared in any site's series.
    EXPECT_EQ(queryValue(database,
                         "SELECT COUNT(*) FROM (SELECT SKLID, DOCTYPE, DOCNUM FROM DOC WHERE "
                         "DOCVOID=0 AND DOCNUM<>0 GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)")
                  .toInt(),
              0);
    // Every save a seat reported is a document (deleted ones too), and nothing else is.
    int saved = 0;
    for (int i = 0; i < kBuyers; ++i) saved += roles[i].saves;
    EXPECT_EQ(queryValue(database, "SELECT COUNT(*) FROM DOC WHERE CNAME STARTING WITH 'Клиент '")
                  .toInt(),
              saved);
    // Site 3 holds the file's documents once, with their lines.
    EXPECT_EQ(queryValue(database, "SELECT COUNT(*) FROM DOC WHERE SKLID=3 AND DOCVOID=0").toInt(),
              kImportedDocs);
    EXPECT_EQ(queryValue(database,
                         "SELECT COUNT(*) FROM ITEM I JOIN DOC D ON D.ID=I.DOCID WHERE D.SKLID=3 "
                         "AND D.DOCVOID=0")
                  .toInt(),
              kImportedDocs);
    // The seats' long transactions do not hold garbage collection back.
    EXPECT_GT(oldestSnapshot(database), snapshotBefore);

    std::sort(saveMs.begin(), saveMs.end());
    const qint64 p50 = saveMs.empty() ? 0 : saveMs[saveMs.size() / 2];
    const qint64 p95 = saveMs.empty() ? 0 : saveMs[saveMs.size() * 95 / 100];
    std::printf(
        "16 seats, %.0f s: %d commands (%.2f/s), %d saves (%.2f/s), save median %lld ms, "
        "95th percentile %lld ms, %d imports\n",
        elapsed, commands, commands / elapsed, saved, saved / elapsed, static_cast<long long>(p50),
        static_cast<long long>(p95), imports);
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        std::printf("  %s: %d\n", qPrintable(it.key()), it.value());
}
