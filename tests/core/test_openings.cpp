// The stock and cash procedures that start from the kept openings, against
// the plain full-history queries they replace, while the rows under them
// change: back-dated lines, annulled and deleted documents, an imported
// period, cash orders of every kind, changes not yet committed and a fold
// held up by another seat.

#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"
#include "test_db.h"

namespace {

const int kYear = QDate::currentDate().year();

QDate day(int yearsBack, int month, int dayOfMonth) {
    return QDate(kYear - yearsBack, month, dayOfMonth);
}

fb::Statement& run(fb::Statement& q, const QVariantMap& named) {
    for (auto it = named.begin(); it != named.end(); ++it) q.bind(it.key(), it.value());
    return q;
}

void exec(Tdm& dm, const QString& sql, const QVariantMap& named = {}) {
    fb::Statement q(dm.tr(), sql);
    run(q, named).execute();
}

// What the stock procedures give per article, or what the full-history query gives.
struct Stock {
    double ns = 0, dt = 0, dtprc = 0, kt = 0, ktprc = 0, ks = 0;
};
using StockRows = std::map<qint64, Stock>;

// The definition of NAL as one query over the whole history.
const char* kStockReference =
    "SELECT I.PLID, "
    "SUM(IIF(D.DOCDATE < :PDATE1, IIF(D.DOCTYPE = 0, 1, -1) * COALESCE(I.QTY, 0), 0)), "
    "SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.QTY, 0), 0)), "
    "SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 0, COALESCE(I.TOT, 0), 0)), "
    "SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.QTY, 0), 0)), "
    "SUM(IIF(D.DOCDATE >= :PDATE1 AND D.DOCTYPE = 1, COALESCE(I.TOT, 0), 0)) "
    "FROM DOC D JOIN ITEM I ON I.DOCID = D.ID "
    "WHERE D.DOCDATE <= :PDATE2 AND D.DOCTYPE IN (0, 1) AND D.DOCVOID = 0 "
    "AND (D.ANUL IS NULL OR D.ANUL = 0) AND I.VOID = 0 AND (:PSKLID = 0 OR D.SKLID = :PSKLID) "
    "GROUP BY I.PLID";

// The definition of CALC_SALDO.
const char* kCashReference =
    "SELECT COALESCE(SUM(IIF(K.DOCTYPE = 0, K.PAYSUM, -K.PAYSUM)), 0) FROM KK K "
    "WHERE K.DOCDATE <= :PDATE AND K.DOCTYPE IN (0, 1) AND K.DOCVOID = 0 "
    "AND (K.ANUL IS NULL OR K.ANUL = 0) AND K.PAYWAY = 'В БРОЙ' "
    "AND (:PSKLID = 0 OR K.SKLID = :PSKLID) "
    "AND COALESCE(K.NOTE, '') LIKE '%' || CAST(:PFILTER AS VARCHAR(1024)) || '%'";

StockRows stockReference(Tdm& dm, const QVariant& from, const QDate& to, int site) {
    fb::Statement q(dm.tr(), kStockReference);
    run(q, {{"PDATE1", from}, {"PDATE2", to}, {"PSKLID", site}}).open();
    StockRows out;
    while (q.fetch()) {
        Stock s{q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(),
                q.value(4).toDouble(), q.value(5).toDouble(), 0};
        s.ks = s.ns + s.dt - s.kt;
        out[q.value(0).toLongLong()] = s;
    }
    return out;
}

StockRows stockProcedure(Tdm& dm, const char* procedure, const QVariant& from, const QDate& to,
                         int site) {
    const bool values = QByteArray(procedure) == "NAL";
    fb::Statement q(dm.tr(),
                    QStringLiteral("SELECT NOMID, NSQTY, DTQTY, KTQTY, KSQTY%1 FROM %2(?, ?, ?)")
                        .arg(values ? ", DTPRC, KTPRC" : "", procedure));
    q.bindAll({from, to, site});
    q.open();
    StockRows out;
    while (q.fetch()) {
        Stock s{q.value(1).toDouble(), q.value(2).toDouble(), 0, q.value(3).toDouble(), 0,
                q.value(4).toDouble()};
        if (values) {
            s.dtprc = q.value(5).toDouble();
            s.ktprc = q.value(6).toDouble();
        }
        EXPECT_EQ(out.count(q.value(0).toLongLong()), 0u) << "article twice";
        out[q.value(0).toLongLong()] = s;
    }
    return out;
}

double cashReference(Tdm& dm, const QVariant& date, int site, const QString& filter) {
    fb::Statement q(dm.tr(), kCashReference);
    run(q, {{"PDATE", date}, {"PSKLID", site}, {"PFILTER", filter}}).open();
    return q.fetch() ? q.value(0).toDouble() : -1;
}

double cashProcedure(Tdm& dm, const QVariant& date, int site, const QString& filter) {
    return dm.GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, ?)", false, {site, date, filter})
        .toDouble();
}

// Sums of a few hundred lines: the order of adding may move the last bits.
constexpr double kClose = 1e-6;

void expectSameStock(const StockRows& got, const StockRows& want, bool values) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [article, w] : want) {
        SCOPED_TRACE("article " + std::to_string(article));
        ASSERT_EQ(got.count(article), 1u);
        const Stock& g = got.at(article);
        EXPECT_NEAR(g.ns, w.ns, kClose);
        EXPECT_NEAR(g.dt, w.dt, kClose);
        EXPECT_NEAR(g.kt, w.kt, kClose);
        EXPECT_NEAR(g.ks, w.ks, kClose);
        if (values) {
            EXPECT_NEAR(g.dtprc, w.dtprc, kClose);
            EXPECT_NEAR(g.ktprc, w.ktprc, kClose);
        }
    }
}

struct Period {
    const char* name;
    QVariant from;
    QDate to;
};

// Years back from the current one: the data lie in 4..0, one document next year.
const std::vector<Period> kPeriods = {
    {"a whole year", day(2, 1, 1), day(2, 12, 31)},
    {"mid-year to mid-year", day(3, 6, 15), day(2, 3, 10)},
    {"this year so far", day(0, 1, 1), QDate::currentDate()},
    {"one day", day(1, 3, 5), day(1, 3, 5)},
    {"reversed", day(2, 7, 1), day(2, 3, 1)},
    {"no first day", QVariant(QMetaType(QMetaType::QDate)), day(1, 12, 31)},
    {"before everything", day(9, 1, 1), day(9, 12, 31)},
    {"after everything", day(-3, 1, 1), day(-3, 12, 31)},
};
const std::vector<int> kSites = {0, 1, 2, 3};  // 3 has documents but no SKL row
const std::vector<QString> kFilters = {"", "Изкупуване", "Изкупуване ", " ", "%"};
const std::vector<QVariant> kCashDays = {day(3, 12, 31), day(2, 6, 15),
                                         day(1, 1, 1),   QDate::currentDate(),
                                         day(-2, 5, 1),  QVariant(QMetaType(QMetaType::QDate))};

// The changes below drive the fixture from outside: its helpers are public.
class Openings : public ::testing::Test {
public:
    void SetUp() override {
        for (int s : {1, 2}) exec(*a, "INSERT INTO SKL (ID, NAM) VALUES (:S, 'Обект')", {{"S", s}});
        for (int i = 0; i < 6; ++i)
            articles.push_back(a->InsertReturningId(
                "INSERT INTO PL (PID, NN, LVL, TEXT, MR, P1) VALUES (1, 0, 3, ?, 'КГ', ?) "
                "RETURNING ID",
                {QStringLiteral("Артикул %1").arg(i), 0.5 + i}));
        // Documents every 13 days over five years, some annulled or deleted,
        // with one to four lines each, some of them deleted.
        for (int i = 0; i < 140; ++i) {
            const QVariant anul = i % 17 == 5 ? QVariant(1) : i % 3 ? QVariant() : QVariant(0);
            const qint64 id =
                addDoc(1 + i % 3, i % 4 == 3 ? 1 : 0,
                       day(4, 1, 1).addDays((i * 13) % (5 * 365 - 20)), anul, i % 19 == 7 ? 1 : 0);
            docs.push_back(id);
            for (int k = 0; k <= i % 4; ++k)
                addLine(id, articles[(i + k) % 5], 1 + (i * 7 + k * 3) % 40 + 0.25 * k,
                        (i + k) % 11 == 0 ? 1 : 0);
        }
        const QVariant notes[] = {"Изкупуване на отпадъци",
                                  "Продажба на отпадъци",
                                  "Заплати",
                                  QVariant(),
                                  "Изкупуване ",
                                  ""};
        for (int i = 0; i < 90; ++i)
            addOrder(1 + i % 3, i % 2, day(4, 1, 1).addDays((i * 19) % (5 * 365 - 20)),
                     100 + (i * 37) % 900 + 0.35, i % 5 == 0 ? "ПО БАНКОВ ПЪТ" : "В БРОЙ",
                     notes[i % 6], i % 13 == 4 ? 1 : 0, i % 23 == 9 ? 1 : 0);
        a->commitRetaining();
    }

    qint64 addDoc(int site, int type, const QDate& date, const QVariant& anul, int voided,
                  const QVariant& id = {}) {
        return a->InsertReturningId(
            "INSERT INTO DOC (ID, SKLID, DOCTYPE, DOCNUM, DOCDATE, ANUL, DOCVOID) "
            "VALUES (?, ?, ?, 1, ?, ?, ?) RETURNING ID",
            {id, site, type, date, anul, voided});
    }
    qint64 addLine(const QVariant& doc, qint64 article, double qty, int voided = 0,
                   const QVariant& id = {}) {
        return a->InsertReturningId(
            "INSERT INTO ITEM (ID, DOCID, PLID, QTY, PRC, TOT, VOID) "
            "VALUES (?, ?, ?, ?, 1.25, ?, ?) RETURNING ID",
            {id, doc, article, qty, qty * 1.25, voided});
    }
    qint64 addOrder(int site, int type, const QDate& date, double sum, const QString& way,
                    const QVariant& note, int anul, int voided, const QVariant& id = {}) {
        return a->InsertReturningId(
            "INSERT INTO KK (ID, SKLID, DOCTYPE, DOCNUM, DOCDATE, PAYSUM, PAYWAY, NOTE, ANUL, "
            "DOCVOID) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?) RETURNING ID",
            {id, site, type, date, sum, way, note, anul, voided});
    }
    qint64 docOfYear(int yearsBack, int nth = 0) {
        return a
            ->GetQueryResult(
                "SELECT ID FROM DOC WHERE EXTRACT(YEAR FROM DOCDATE) = ? AND DOCVOID = 0 "
                "AND ANUL IS NULL AND DOCTYPE = 0 ORDER BY ID ROWS ? TO ?",
                false, {kYear - yearsBack, nth + 1, nth + 1})
            .toLongLong();
    }
    qint64 lineOf(qint64 doc) {
        return a
            ->GetQueryResult("SELECT MIN(ID) FROM ITEM WHERE DOCID = ? AND VOID = 0", false, {doc})
            .toLongLong();
    }
    qint64 orderOfYear(int yearsBack) {
        return a
            ->GetQueryResult(
                "SELECT MIN(ID) FROM KK WHERE EXTRACT(YEAR FROM DOCDATE) = ? AND DOCVOID = 0 "
                "AND ANUL = 0 AND PAYWAY = 'В БРОЙ'",
                false, {kYear - yearsBack})
            .toLongLong();
    }

    // Every period, site and filter through the procedures of SEAT and
    // through the full-history queries on the same seat.
    void expectAsDefined(Tdm& seat) {
        for (const Period& p : kPeriods)
            for (int site : kSites) {
                SCOPED_TRACE(std::string(p.name) + ", site " + std::to_string(site));
                const StockRows want = stockReference(seat, p.from, p.to, site);
                expectSameStock(stockProcedure(seat, "NAL", p.from, p.to, site), want, true);
                expectSameStock(stockProcedure(seat, "NAL_QTY", p.from, p.to, site), want, false);
            }
        for (const QVariant& date : kCashDays)
            for (int site : kSites)
                for (const QString& filter : kFilters) {
                    SCOPED_TRACE("cash " + date.toString().toStdString() + ", site " +
                                 std::to_string(site) + ", '" + filter.toStdString() + "'");
                    EXPECT_NEAR(cashProcedure(seat, date, site, filter),
                                cashReference(seat, date, site, filter), kClose);
                }
    }
    // The reports folded the journal: what is left is dated after this year.
    int unfolded(Tdm& seat) {
        return seat
            .GetQueryResult("SELECT COUNT(*) FROM OPENING_MOVE WHERE YR <= ?", false, {kYear})
            .toInt();
    }

    TestDb db;
    std::unique_ptr<Tdm> a = db.connect();  // the seat that writes
    std::unique_ptr<Tdm> b = db.connect();  // the seat that reports
    std::vector<qint64> articles, docs;
};

struct Change {
    const char* name;
    std::function<void(Openings&, Tdm&)> apply;
};

const std::vector<Change> kChanges = {
    {"nothing yet", [](Openings&, Tdm&) {}},
    {"back-dated line added",
     [](Openings& t, Tdm&) { t.addLine(t.docOfYear(3), t.articles[5], 12.5); }},
    {"back-dated line's quantity changed",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE ITEM SET QTY = QTY + 7.5 WHERE ID = :ID",
              {{"ID", t.lineOf(t.docOfYear(3, 1))}});
     }},
    {"back-dated line moved to another article and document",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE ITEM SET PLID = :P, DOCID = :D WHERE ID = :ID",
              {{"P", t.articles[4]}, {"D", t.docOfYear(1)}, {"ID", t.lineOf(t.docOfYear(4))}});
     }},
    {"back-dated line deleted",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE ITEM SET VOID = 1 WHERE ID = :ID", {{"ID", t.lineOf(t.docOfYear(2))}});
     }},
    {"back-dated line removed",
     [](Openings& t, Tdm& a) {
         exec(a, "DELETE FROM ITEM WHERE ID = :ID", {{"ID", t.lineOf(t.docOfYear(2, 1))}});
     }},
    {"document annulled",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE DOC SET ANUL = 1 WHERE ID = :ID", {{"ID", t.docOfYear(3, 2)}});
     }},
    {"annulment lifted",
     [](Openings&, Tdm& a) {
         exec(a, "UPDATE DOC SET ANUL = 0 WHERE ANUL = 1 AND EXTRACT(YEAR FROM DOCDATE) = :Y",
              {{"Y", kYear - 4}});
     }},
    {"document deleted",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE DOC SET DOCVOID = 1 WHERE ID = :ID", {{"ID", t.docOfYear(4, 1)}});
     }},
    {"document removed, its lines left behind",
     [](Openings& t, Tdm& a) {
         exec(a, "DELETE FROM DOC WHERE ID = :ID", {{"ID", t.docOfYear(1, 1)}});
     }},
    {"document moved to another year, site and type",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE DOC SET DOCDATE = :D, SKLID = 2, DOCTYPE = 1 WHERE ID = :ID",
              {{"D", day(0, 1, 2)}, {"ID", t.docOfYear(3, 3)}});
     }},
    {"document dated next year",
     [](Openings& t, Tdm&) {
         t.addLine(t.addDoc(1, 0, day(-1, 2, 1), QVariant(), 0), t.articles[0], 99);
     }},
    {"period imported: the site's documents replaced, lines before their documents",
     [](Openings& t, Tdm& a) {
         exec(a,
              "UPDATE DOC SET DOCVOID = 1, NOTE = 'внос' WHERE DOCDATE BETWEEN :D1 AND :D2 "
              "AND SKLID = 1",
              {{"D1", day(4, 2, 1)}, {"D2", day(4, 5, 31)}});
         for (int i = 0; i < 12; ++i)
             t.addLine(900'000 + i / 3, t.articles[i % 6], 3 + i, 0, 800'000 + i);
         for (int i = 0; i < 4; ++i)
             t.addDoc(1 + i % 2, i == 3 ? 1 : 0, day(4 - i % 2, 2 + i, 10), QVariant(), 0,
                      900'000 + i);
         for (int i = 0; i < 6; ++i)
             t.addOrder(1 + i % 2, i % 2, day(3, 4, 1 + i), 50 + i, "В БРОЙ",
                        "Изкупуване на отпадъци", 0, 0, 700'000 + i);
     }},
    {"back-dated cash order added",
     [](Openings& t, Tdm&) {
         t.addOrder(2, 0, day(3, 9, 9), 1234.5, "В БРОЙ", "Изкупуване ", 0, 0);
     }},
    {"cash order's sum, way and description changed",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE KK SET PAYSUM = PAYSUM * 2, NOTE = 'Изкупуване' WHERE ID = :ID",
              {{"ID", t.orderOfYear(4)}});
         exec(a, "UPDATE KK SET PAYWAY = 'ПО БАНКОВ ПЪТ' WHERE ID = :ID",
              {{"ID", t.orderOfYear(3)}});
     }},
    {"cash order annulled, another deleted, a third removed",
     [](Openings& t, Tdm& a) {
         exec(a, "UPDATE KK SET ANUL = 1 WHERE ID = :ID", {{"ID", t.orderOfYear(2)}});
         exec(a, "UPDATE KK SET DOCVOID = 1 WHERE ID = :ID", {{"ID", t.orderOfYear(1)}});
         exec(a, "DELETE FROM KK WHERE ID = :ID", {{"ID", t.orderOfYear(3)}});
     }},
};

TEST_F(Openings, ProceduresGiveTheRowsOfTheFullHistoryAfterEveryChange) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        c.apply(*this, *a);
        a->commitRetaining();
        expectAsDefined(*b);
        EXPECT_EQ(unfolded(*b), 0);
    }
    // Folding change by change leaves what one rebuild from the rows gives.
    const char* kept =
        "SELECT KIND || '/' || SKLID || '/' || ARTID || '/' || YR, QTY, CNT FROM OPENING "
        "UNION ALL SELECT 'N/' || SKLID || '/' || YR || '/' || NOTE || '/' || NLEN, SUMM, 0 "
        "FROM CASH_NOTE_YEAR";
    auto snapshot = [&] {
        std::map<QString, std::pair<double, int>> out;
        fb::Statement q(b->tr(), kept);
        q.open();
        while (q.fetch()) out[q.value(0).toString()] = {q.value(1).toDouble(), q.value(2).toInt()};
        return out;
    };
    const auto folded = snapshot();
    exec(*b, "EXECUTE PROCEDURE OPENING_REBUILD");
    const auto rebuilt = snapshot();
    ASSERT_EQ(folded.size(), rebuilt.size());
    for (const auto& [key, value] : rebuilt) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_EQ(folded.count(key), 1u);
        EXPECT_NEAR(folded.at(key).first, value.first, kClose);
        EXPECT_EQ(folded.at(key).second, value.second);
    }
    expectAsDefined(*b);
}

// A seat sees its own changes before it commits them, the others do not.
TEST_F(Openings, UncommittedChangesCountForTheirOwnSeatOnly) {
    expectAsDefined(*b);
    addLine(docOfYear(3), articles[1], 40);
    exec(*a, "UPDATE DOC SET ANUL = 1 WHERE ID = :ID", {{"ID", docOfYear(2)}});
    addOrder(1, 1, day(2, 2, 2), 500, "В БРОЙ", "Заплати", 0, 0);
    expectAsDefined(*a);
    expectAsDefined(*b);
    a->commitRetaining();
    expectAsDefined(*b);
    EXPECT_EQ(unfolded(*b), 0);
}

// While another seat holds the fold, reports read the journal as it is.
TEST_F(Openings, AFoldHeldByAnotherSeatLeavesTheResultsRight) {
    auto c = db.connect();
    addLine(docOfYear(2), articles[2], 5);
    a->commitRetaining();
    exec(*c, "EXECUTE PROCEDURE OPENING_FOLD('S')");  // not committed
    addLine(docOfYear(3), articles[3], 8);
    addOrder(2, 0, day(3, 3, 3), 77, "В БРОЙ", "Продажба на отпадъци", 0, 0);
    a->commitRetaining();
    expectAsDefined(*b);
    EXPECT_GT(unfolded(*b), 0);
    c->tr().rollback();
    expectAsDefined(*b);
    EXPECT_EQ(unfolded(*b), 0);
}

// A line added to a document that another seat is changing is refused at
// once, as any record being changed is, instead of counting in the wrong year.
TEST_F(Openings, LineOfADocumentBeingChangedElsewhereIsRefused) {
    const qint64 doc = docOfYear(2);
    exec(*b, "UPDATE DOC SET DOCDATE = :D WHERE ID = :ID", {{"D", day(4, 5, 5)}, {"ID", doc}});
    EXPECT_THROW(addLine(doc, articles[0], 1), fb::DbError);
    b->commitRetaining();
    a->tr().rollback();
    addLine(doc, articles[0], 1);
    a->commitRetaining();
    expectAsDefined(*b);
}

}  // namespace
