#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <limits>

#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "core/firebird/win1251.h"
#include "test_db.h"

TEST(Win1251, RoundTripsEveryAssignedByte) {
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x98 || b == 0x7F) continue;
        const QByteArray one(1, char(b));
        EXPECT_EQ(fb::toWin1251(fb::fromWin1251(one)), one) << b;
    }
    EXPECT_EQ(fb::fromWin1251(QByteArray("\xC0\xFF\xB9", 3)), QString::fromUtf8("Ая№"));
}

TEST(Win1251, RefusesWhatItCannotHold) {
    EXPECT_THROW(fb::toWin1251(QString::fromUtf8("Straße ✓")), fb::DbError);
    EXPECT_THROW(fb::toWin1251(QString::fromUtf8("中")), fb::DbError);
    try {
        fb::toWin1251(QString::fromUtf8("Иван 😀"));
        ADD_FAILURE();
    } catch (const fb::ValueRefused& e) {  // the whole character, not half its surrogate pair
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("\"😀\" (U+1F600)")))
            << e.message().toStdString();
    }
    EXPECT_EQ(fb::unmappableIn(QString::fromUtf8("Ая№")), QString());
}

TEST(NamedParameters, SkipsQuotesAndComments) {
    const auto p = fb::parseNamedParameters(
        "select ':X', \"A:B\" from t -- :C\n where a=:PSKLID and b=? /* :D */ and c=:old_id");
    EXPECT_EQ(p.names, (QStringList{"PSKLID", "", "OLD_ID"}));
    EXPECT_EQ(p.sql, "select ':X', \"A:B\" from t -- :C\n where a=? and b=? /* :D */ and c=?");
}

class FirebirdTest : public ::testing::Test {
protected:
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
};

TEST_F(FirebirdTest, EveryColumnTypeAndNullRoundTrips) {
    const QDateTime stamp(QDate(2014, 7, 1), QTime(13, 45, 30, 250));
    fb::Statement ins(dm->tr(),
                      "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, DINV, TAXRATE, CREGDDS, "
                      "CNAME, CFIRMA, ANUL) VALUES (?,?,?,?,?,?,?,?,?,?) RETURNING ID");
    ins.bindAll({1, 0, qlonglong(9876543210LL), QDate(2014, 7, 1), stamp, 12.5, "1",
                 QString::fromUtf8("Желязо „Ё“ №5"), QVariant(), QVariant()});
    ins.execute();
    ASSERT_TRUE(ins.hasRow());
    const QVariant id = ins.value(0);
    EXPECT_GT(id.toInt(), 0);

    fb::Statement sel(dm->tr(),
                      "SELECT DOCNUM, DOCDATE, DINV, TAXRATE, CREGDDS, CNAME, CFIRMA, ANUL, "
                      "DOCVOID, FPRINTED, CAST(1.25 AS NUMERIC(9,2)) AS SCALED, "
                      "CAST(12.34 AS NUMERIC(18,2)) AS SCALED64, "
                      "CURRENT_TIME AS T FROM DOC WHERE ID=:ID");
    sel.bind("ID", id);
    sel.open();
    ASSERT_TRUE(sel.fetch());
    EXPECT_EQ(sel.value("DOCNUM").toLongLong(), 9876543210LL);
    EXPECT_EQ(sel.value("DOCDATE").toDate(), QDate(2014, 7, 1));
    EXPECT_EQ(sel.value("DINV").toDateTime(), stamp);
    EXPECT_DOUBLE_EQ(sel.value("TAXRATE").toDouble(), 12.5);
    EXPECT_EQ(sel.value("CREGDDS").toString(), "1");
    EXPECT_EQ(sel.value("CNAME").toString(), QString::fromUtf8("Желязо „Ё“ №5"));
    EXPECT_TRUE(sel.value("CFIRMA").isNull());
    EXPECT_TRUE(sel.value("ANUL").isNull());
    EXPECT_EQ(sel.value("DOCVOID").toInt(), 0);
    EXPECT_EQ(sel.value("FPRINTED").toInt(), 0);
    EXPECT_DOUBLE_EQ(sel.value("SCALED").toDouble(), 1.25);
    EXPECT_EQ(sel.value("SCALED64").toDouble(), 12.34);  // the nearest double, exactly
    EXPECT_TRUE(sel.value("T").toTime().isValid());
    EXPECT_FALSE(sel.fetch());
}

TEST_F(FirebirdTest, ErrorsCarryTheServerMessage) {
    try {
        fb::Statement q(dm->tr(), "SELECT NOSUCH FROM DOC");
        FAIL() << "prepared";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.message().contains("NOSUCH")) << e.what();
    }
}

TEST_F(FirebirdTest, ValuesThatCannotArriveWholeAreRefusedBeforeSending) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* sql;
        QVariantList values;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"INSERT INTO SKL (ID, NAM) VALUES (1, :NAM)", {QString(32, 'x')}, ""},
        {"INSERT INTO SKL (ID, NAM) VALUES (2, :NAM)",
         {QString(33, 'x')},
         "Текстът в поле „NAM“ е дълъг 33 знака, а полето побира най-много 32."},
        {"INSERT INTO SKL (ID, NAM) VALUES (3, ?)",
         {QString(33, 'x')},
         "Текстът в поле № 1 е дълъг 33 знака"},
        // VARCHAR carries a 16-bit length: 65 536 characters must not wrap to 0.
        {"SELECT 1 FROM RDB$DATABASE WHERE CAST(? AS INTEGER) = 1",
         {QString(65536, '1')},
         "побира най-много 32765"},
        {"SELECT 1 FROM RDB$DATABASE WHERE CHAR_LENGTH(CAST(? AS VARCHAR(32765))) > 0",
         {QString(32765, 'x')},
         ""},
        {"INSERT INTO KK (SKLID, DOCTYPE, PAYSUM) VALUES (1, 0, :PAYSUM)",
         {nan},
         "Полето „PAYSUM“ не съдържа допустимо число."},
        {"INSERT INTO KK (SKLID, DOCTYPE, PAYSUM) VALUES (1, 0, :PAYSUM)", {-inf}, "PAYSUM"},
        {"INSERT INTO KK (SKLID, DOCTYPE, PAYSUM) VALUES (1, 0, :PAYSUM)", {1e308}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        fb::Statement q(dm->tr(), c.sql);
        q.bindAll(c.values);
        if (!*c.refusal) {
            EXPECT_NO_THROW(q.isSelect() ? q.open() : q.execute());
            continue;
        }
        try {
            q.isSelect() ? q.open() : q.execute();
            ADD_FAILURE() << "accepted";
        } catch (const fb::ValueRefused& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.what();
        }
    }
    EXPECT_EQ(dm->GetQueryResult("SELECT COUNT(*) FROM SKL WHERE ID > 1", false).toInt(), 0);
    EXPECT_EQ(dm->GetQueryResult("SELECT COUNT(*) FROM KK", false).toInt(), 1);
}

TEST_F(FirebirdTest, BindingAnUnknownNameIsAnError) {
    fb::Statement q(dm->tr(), "SELECT 1 FROM DOC WHERE ID=:ID OR SKLID=:ID");
    EXPECT_NO_THROW(q.bind("id", 1));
    EXPECT_THROW(q.bind("DOCID", 1), fb::DbError);
}

TEST_F(FirebirdTest, KeysOfSimultaneousInsertsAreEachSeatsOwn) {
    auto other = db.connect();
    const qint64 a = dm->InsertReturningId(
        "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, 'A') RETURNING ID");
    const qint64 b = other->InsertReturningId(
        "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, 'B') RETURNING ID");
    EXPECT_NE(a, b);
    EXPECT_EQ(dm->GetQueryResult("SELECT TEXT FROM PL WHERE ID=?", false, {a}).toString(), "A");
    EXPECT_EQ(other->GetQueryResult("SELECT TEXT FROM PL WHERE ID=?", false, {b}).toString(), "B");
}

TEST_F(FirebirdTest, LockConflictFailsAtOnceWithAClearError) {
    auto other = db.connect();
    const qint64 id = dm->InsertReturningId(
        "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, 'A') RETURNING ID");
    dm->commitRetaining();
    fb::Statement mine(dm->tr(), "UPDATE PL SET TEXT='X' WHERE ID=?");
    mine.bindAll({id});
    mine.execute();
    fb::Statement theirs(other->tr(), "UPDATE PL SET TEXT='Y' WHERE ID=?");
    theirs.bindAll({id});
    try {
        theirs.execute();
        FAIL() << "no conflict";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.isLockConflict());
        EXPECT_EQ(e.message(),
                  "Записът се променя в момента от друго работно място. Опитайте отново след "
                  "малко.");
    }
}

TEST_F(FirebirdTest, OtherSeatSeesWorkAfterCommitOnly) {
    auto other = db.connect();
    const qint64 id = dm->InsertReturningId(
        "INSERT INTO PL (PID, NN, LVL, TEXT) VALUES (0, 0, 1, 'A') RETURNING ID");
    const QString sql = "SELECT COUNT(*) FROM PL WHERE ID=?";
    EXPECT_EQ(other->GetQueryResult(sql, false, {id}).toInt(), 0);
    dm->commitRetaining();
    EXPECT_EQ(other->GetQueryResult(sql, false, {id}).toInt(), 1);
}
