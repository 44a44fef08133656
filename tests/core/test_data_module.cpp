#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "core/app_globals.h"
#include "core/firebird/db_error.h"
#include "core/password_hash.h"
#include "core/settings_table.h"
#include "test_db.h"

TEST(AppGlobals, NamesFollowTheProgramAndTheFirstArgument) {
    QTemporaryDir dir;
    const QString program = dir.filePath("yard.exe");
    QSettings(dir.filePath("yard.ini"), QSettings::IniFormat).setValue("main/username", "Мария");
    for (const QStringList& args : {QStringList{}, QStringList{""}}) {
        initGlobals(program, args);
        EXPECT_EQ(globals().databaseName, dir.filePath("yard.dba"));
        EXPECT_EQ(globals().logFileName, dir.filePath("yard.log"));
        EXPECT_EQ(globals().settingsFileName, dir.filePath("yard.ini"));
        EXPECT_EQ(globals().userName, "Мария");
    }
    initGlobals(program, {"server:/data/yard.fdb"});
    EXPECT_EQ(globals().databaseName, "server:/data/yard.fdb");
}

class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override { globals().logFileName = logDir.filePath("test.log"); }
    QStringList logLines() {
        QFile f(globals().logFileName);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void addDoc(int skl, int type, qlonglong num, QDate date, int voided = 0, QVariant anul = {}) {
        ASSERT_TRUE(
            dm->ExecQuery("INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, DOCVOID, "
                          "ANUL) VALUES (?,?,?,?,?,?)",
                          false, {skl, type, num, date, voided, anul}));
    }
    QTemporaryDir logDir;
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
};

TEST_F(DataModuleTest, QueryHelpers) {
    EXPECT_TRUE(dm->GetQueryResult("SELECT ID FROM DOC WHERE ID=-1", true).isNull());
    EXPECT_TRUE(dm->GetQueryResultSL("SELECT ID, DOCNUM FROM DOC", false).isEmpty());
    EXPECT_EQ(dm->GetQueryResultSL("SELECT 1, 'a', NULL FROM RDB$DATABASE", false),
              (QStringList{"1", "a", ""}));
    EXPECT_THROW(dm->GetQueryResult("SELECT NOSUCH FROM DOC", false), fb::DbError);
}

TEST_F(DataModuleTest, FailedStatementIsLoggedWithoutValues) {
    EXPECT_FALSE(dm->ExecQuery("UPDATE NOSUCH SET A=?", true, {"secret"}));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(" UPDATE NOSUCH SET A=?"));
    static const QRegularExpression iso(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UPDATE)");
    EXPECT_TRUE(iso.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains("secret"));
    EXPECT_TRUE(dm->ExecQuery("UPDATE DOC SET DOCTEXT=? WHERE ID=0", true, {"x"}));
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(DataModuleTest, SettingsDefaultsNullAndEmpty) {
    EXPECT_EQ(dm->cfgLoadStr("s", "never", "def"), "def");
    EXPECT_EQ(dm->cfgLoadInt("s", "never", 7), 7);
    ASSERT_TRUE(dm->cfgSaveStr("s", "k", ""));
    EXPECT_EQ(dm->cfgLoadStr("s", "k", "def"), "");
    EXPECT_EQ(dm->cfgLoadInt("s", "k", 7), 0);
    ASSERT_TRUE(dm->ExecQuery("INSERT INTO CONFIG (SECTION, KEYWORD) VALUES ('s', 'null')", false));
    EXPECT_EQ(dm->cfgLoadStr("s", "null", "def"), "");
    ASSERT_TRUE(dm->cfgSaveStr("s", "n", "abc"));
    EXPECT_EQ(dm->cfgLoadInt("s", "n", 7), 0);
    ASSERT_TRUE(dm->cfgSaveInt("s", "n", -12));
    EXPECT_EQ(dm->cfgLoadInt("s", "n", 7), -12);
}

TEST_F(DataModuleTest, SettingsAreCleanedAndKeptUnique) {
    ASSERT_TRUE(dm->cfgSaveStr("whoami", "01", "  Метал 'Юг'\tООД\r\n "));
    ASSERT_TRUE(dm->cfgSaveStr("whoami", "01", "  Метал 'Юг'\tООД\r\n "));
    EXPECT_EQ(dm->cfgLoadStr("whoami", "01", ""), "Метал \"Юг\"        ООД");
    EXPECT_EQ(
        dm->GetQueryResult("SELECT COUNT(*) FROM CONFIG WHERE SECTION='whoami'", false).toInt(), 1);
}

TEST_F(DataModuleTest, SavedSettingReachesOtherSeatsAfterCommit) {
    auto other = db.connect();
    ASSERT_TRUE(dm->cfgSaveStr("main", "color", "5"));
    EXPECT_EQ(other->cfgLoadStr("main", "color", "0"), "0");
    dm->commitRetaining();
    EXPECT_EQ(other->cfgLoadStr("main", "color", "0"), "5");
}

TEST_F(DataModuleTest, EmptyConfigGivesEveryDefault) {
    for (const cfg::Key* k : cfg::allKeys())
        EXPECT_EQ(cfg::load(*dm, *k), k->defaultValue) << k->key.toStdString();
    ASSERT_TRUE(dm->cfgSaveStr("ПРИХОДИ", "2", "Вноска"));
    const QStringList incomes = cfg::loadList(*dm, cfg::incomes, cfg::ListUse::Form);
    EXPECT_EQ(incomes.size(), 10);
    EXPECT_EQ(incomes[0], "Приход 1");
    EXPECT_EQ(incomes[2], "Вноска");
    EXPECT_EQ(incomes[9], "Приход 10");
    EXPECT_EQ(cfg::loadList(*dm, cfg::staff, cfg::ListUse::Form), QStringList(10, QString()));
    EXPECT_EQ(cfg::loadList(*dm, cfg::staff, cfg::ListUse::Profile)[3], "Служител 4");
}

TEST_F(DataModuleTest, LatestDocumentNumber) {
    EXPECT_EQ(dm->getLatestNDoc(1, 0), 0);
    const QDate today = QDate::currentDate();
    addDoc(1, 0, 50, today.addDays(-10));
    addDoc(1, 0, 7, today.addDays(-2));
    EXPECT_EQ(dm->getLatestNDoc(1, 0), 7);  // latest date wins, not the highest number
    addDoc(1, 0, 3, today.addDays(-2));
    EXPECT_EQ(dm->getLatestNDoc(1, 0), 3);  // same date: higher ID wins
    addDoc(1, 0, 0, today);                 // generated from a vehicle: not numbered
    addDoc(1, 0, 99, today, 1);             // deleted
    EXPECT_EQ(dm->getLatestNDoc(1, 0), 3);
    addDoc(1, 0, 4, today, 0, 1);  // annulled still counts
    EXPECT_EQ(dm->getLatestNDoc(1, 0), 4);
    EXPECT_EQ(dm->getLatestNDoc(2, 0), 0);  // per site
    EXPECT_EQ(dm->getLatestNDoc(1, 1), 0);  // per type
    ASSERT_TRUE(dm->ExecQuery(
        "INSERT INTO MPS (SKLID, DOCTYPE, DOCNUM, DOCDATE) VALUES (1, 2, 0, ?)", false, {today}));
    EXPECT_EQ(dm->getLatestMPSNum(1, 2), 0);
    ASSERT_TRUE(dm->ExecQuery(
        "INSERT INTO KK (SKLID, DOCTYPE, DOCNUM, DOCDATE) VALUES (1, 1, 4, ?)", false, {today}));
    EXPECT_EQ(dm->getLatestKKNum(1, 1), 4);
    EXPECT_EQ(dm->getLatestKKNum(1, 0), 0);
    EXPECT_EQ(dm->getLatestEEONum(1, 3), 0);
}

TEST_F(DataModuleTest, RatesByDateAndPrices) {
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(
        dm->ExecQuery("INSERT INTO RATIO (ID, RDATE, RUSD, REUR) VALUES (1, ?, 1.5, 1.95583)",
                      false, {today.addDays(-30)}));
    ASSERT_TRUE(dm->ExecQuery("INSERT INTO RATIO (ID, RDATE, RUSD, REUR) VALUES (2, ?, 1.8, NULL)",
                              false, {today.addDays(-1)}));
    EXPECT_EQ(dm->get_usd_ratio(today.addDays(-31)), 0);
    EXPECT_DOUBLE_EQ(dm->get_usd_ratio(today.addDays(-30)), 1.5);
    EXPECT_DOUBLE_EQ(dm->get_usd_ratio(today), 1.8);
    EXPECT_EQ(dm->get_eur_ratio(today), 0);  // the newest row has no euro rate
    EXPECT_EQ(dm->get_usd_ratio(QDate()), 0);

    ASSERT_TRUE(dm->ExecQuery("UPDATE RATIO SET REUR=1.95583 WHERE ID=2", false));
    auto article = [&](QVariant p1, QVariant p2, QVariant p3) {
        return int(dm->InsertReturningId(
            "INSERT INTO PL (PID, NN, LVL, TEXT, P1, P2, P3) VALUES (1,0,3,'a',?,?,?) RETURNING ID",
            {p1, p2, p3}));
    };
    EXPECT_DOUBLE_EQ(dm->get_sell_price_bgl(article(0, 2, 0)), 3.91166);
    EXPECT_DOUBLE_EQ(dm->get_sell_price_bgl(article(1.234567, 2, 0)), 1.23457);
    EXPECT_DOUBLE_EQ(dm->get_sell_price_bgl(article(QVariant(), 0, 10)), 18.0);
    EXPECT_EQ(dm->get_sell_price_bgl(article(QVariant(), QVariant(), QVariant())), 0);
    EXPECT_DOUBLE_EQ(roundPrice5(0.000025), 0.00002);  // a tie goes to the even digit
    EXPECT_DOUBLE_EQ(roundPrice5(0.000035), 0.00004);
}

TEST_F(DataModuleTest, SiteList) {
    ASSERT_TRUE(dm->ExecQuery("INSERT INTO SKL (ID, NAM) VALUES (2, 'Втори')", false));
    ASSERT_TRUE(dm->ExecQuery("INSERT INTO SKL (ID, NAM) VALUES (1, 'Първи')", false));
    const auto list = dm->get_skl_list();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (ListEntries{{"Първи", 1}, {"Втори", 2}}));
}

TEST_F(DataModuleTest, LoginCheck) {
    EXPECT_TRUE(dm->checkUsernamePassword("anyone", "anything"));  // no security keys at all
    ASSERT_TRUE(dm->cfgSaveInt("security", "disabled", 0));
    EXPECT_TRUE(dm->checkUsernamePassword("admin", ""));
    EXPECT_FALSE(dm->checkUsernamePassword("Admin", ""));
    EXPECT_FALSE(dm->checkUsernamePassword("admin", "x"));
    // Two entries with one name: either password opens.
    ASSERT_TRUE(dm->cfgSaveStr("security", "user1", "ivan"));
    ASSERT_TRUE(dm->cfgSaveStr("security", "pass1", hashPassword("first")));
    ASSERT_TRUE(dm->cfgSaveStr("security", "user3", "ivan"));
    ASSERT_TRUE(dm->cfgSaveStr("security", "pass3", "second"));  // an older, plain value
    EXPECT_TRUE(dm->checkUsernamePassword("ivan", "first"));
    EXPECT_TRUE(dm->checkUsernamePassword("ivan", "second"));
    EXPECT_FALSE(dm->checkUsernamePassword("ivan", "third"));
}

TEST_F(DataModuleTest, PlainPasswordIsHashedAfterItsLogin) {
    ASSERT_TRUE(dm->cfgSaveInt("security", "disabled", 0));
    ASSERT_TRUE(dm->cfgSaveStr("security", "user2", "maria"));
    ASSERT_TRUE(dm->cfgSaveStr("security", "pass2", "стара"));
    dm->commitRetaining();
    EXPECT_FALSE(dm->checkUsernamePassword("maria", "друга"));
    EXPECT_EQ(dm->cfgLoadStr("security", "pass2", ""), "стара");  // not proven: left alone
    EXPECT_TRUE(dm->checkUsernamePassword("maria", "стара"));
    // Committed: another seat reads the hash, and it still opens.
    auto other = db.connect();
    const QString stored = other->cfgLoadStr("security", "pass2", "");
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword(stored, "стара"));
    EXPECT_TRUE(other->checkUsernamePassword("maria", "стара"));
    EXPECT_FALSE(other->checkUsernamePassword("maria", "друга"));
}

TEST(PasswordHash, SaltedAndVerified) {
    const QString a = hashPassword("тайна"), b = hashPassword("тайна");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$"));
    EXPECT_FALSE(a.contains("тайна"));
    EXPECT_TRUE(verifyPassword(a, "тайна"));
    EXPECT_FALSE(verifyPassword(a, "тайнa"));
    EXPECT_FALSE(verifyPassword("pbkdf2-sha256$x$y$z", ""));
    EXPECT_TRUE(verifyPassword("", ""));
}

TEST_F(DataModuleTest, EndOfRunCommitsPendingWork) {
    ASSERT_TRUE(dm->cfgSaveStr("main", "daysback", "30"));
    dm.reset();
    EXPECT_EQ(db.connect()->cfgLoadStr("main", "daysback", "100"), "30");
}

TEST_F(DataModuleTest, AuditColumnsAreSetOrKeptAsGiven) {
    const QDateTime given(QDate(2013, 5, 6), QTime(7, 8, 9));
    const qint64 fresh =
        dm->InsertReturningId("INSERT INTO ITEM (DOCID, PLID, QTY) VALUES (1, 1, 1) RETURNING ID");
    const qint64 imported = dm->InsertReturningId(
        "INSERT INTO ITEM (DOCID, PLID, QTY, CREATOR, CREATED, EDITOR, EDITED) "
        "VALUES (1, 1, 1, 'ИВАН', ?, 'МАРИЯ', ?) RETURNING ID",
        {given, given});
    auto column = [&](const char* name, qint64 id) {
        return dm->GetQueryResult(QString("SELECT %1 FROM ITEM WHERE ID=?").arg(name), false, {id});
    };
    EXPECT_TRUE(column("CREATED", fresh).toDateTime().isValid());
    EXPECT_EQ(column("CREATED", fresh), column("EDITED", fresh));
    EXPECT_EQ(column("CREATOR", fresh).toString(), "SYSDBA");
    EXPECT_EQ(column("CREATED", imported).toDateTime(), given);
    EXPECT_EQ(column("EDITED", imported).toDateTime(), given);
    EXPECT_EQ(column("CREATOR", imported).toString(), "ИВАН");
    ASSERT_TRUE(dm->ExecQuery("UPDATE ITEM SET QTY=2 WHERE ID=?", false, {imported}));
    EXPECT_GT(column("EDITED", imported).toDateTime(), given);
    EXPECT_EQ(column("EDITOR", imported).toString(), "SYSDBA");
    EXPECT_EQ(column("CREATED", imported).toDateTime(), given);
}

TEST_F(DataModuleTest, AuditColumnsNameTheLoggedInOperator) {
    dm->setAuditUser("Мария Петрова");
    auto other = db.connect();  // a seat whose operator is not known: the database account
    struct Table {
        const char* name;
        const char* insert;
    };
    const Table tables[] = {
        {"DOC", "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM) VALUES (1, 0, 1) RETURNING ID"},
        {"ITEM", "INSERT INTO ITEM (DOCID, PLID, QTY) VALUES (1, 1, 1) RETURNING ID"},
        {"PL", "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, 'Г') RETURNING ID"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        auto who = [&](Tdm& seat, const char* column, qint64 id) {
            return seat
                .GetQueryResult(QString("SELECT %1 FROM %2 WHERE ID=?").arg(column, t.name), false,
                                {id})
                .toString();
        };
        const qint64 mine = dm->InsertReturningId(t.insert);
        EXPECT_EQ(who(*dm, "CREATOR", mine), "Мария Петрова");
        EXPECT_EQ(who(*dm, "EDITOR", mine), "Мария Петрова");
        dm->commitRetaining();
        ASSERT_TRUE(other->ExecQuery(QString("UPDATE %1 SET EDITED=EDITED WHERE ID=?").arg(t.name),
                                     true, {mine}));
        EXPECT_EQ(who(*other, "EDITOR", mine), "SYSDBA");
        EXPECT_EQ(who(*other, "CREATOR", mine), "Мария Петрова");
    }
    dm->setAuditUser("");
    const qint64 id = dm->InsertReturningId(tables[1].insert);
    EXPECT_EQ(dm->GetQueryResult("SELECT CREATOR FROM ITEM WHERE ID=?", false, {id}).toString(),
              "SYSDBA");
}
