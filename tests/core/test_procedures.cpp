// The selectable procedures of the database, called the way the reports and
// the search window call them: SELECT ... FROM PROC(?, ...) with bound values.

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QVariant>
#include <map>
#include <vector>

#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "test_db.h"

namespace {

using Row = QVariantMap;

// Every row of a query, column name -> value.
QList<Row> selectRows(Tdm& dm, const QString& sql, const QVariantList& params) {
    // The transaction comes from dm.tr(), as it does in exec(), so a test reads back what it has
    // just written with no commit call in between.
    fb::Statement q(dm.tr(), sql);
    q.bindAll(params);
    q.open();
    QList<Row> out;
    while (q.fetch()) {
        Row r;
        // Columns are keyed by name, so two columns of the same name would leave only the last
        // one. Keying this way also lets two whole rows be compared with ==.
        for (int i = 0; i < q.columnCount(); ++i) r[q.columnName(i)] = q.value(i);
        out << r;
    }
    return out;
}

// Runs a write and gives the RETURNING value, if any; errors fail loudly.
qint64 exec(Tdm& dm, const QString& sql, const QVariantList& params) {
    // Used for plain inserts and deletes too; their callers ignore the result.
    fb::Statement q(dm.tr(), sql);
    q.bindAll(params);
    q.execute();
    // Only the first returned column is read, so an insert whose ID is needed must list ID first
    // after RETURNING. A statement that returns no row gives 0.
    return q.hasRow() ? q.value(0).toLongLong() : 0;
}

// In Qt's format, MM is the month and mm would be minutes. The 1st of March 2024 becomes
// "01.03.2024".
QString dmy(const QDate& d) {
    return d.toString("dd.MM.yyyy");
}

// Base of the three fixtures below. GoogleTest builds a new object for every test, so each test
// has its own TestDb and may delete or add rows without touching the others.
class ProcedureTest : public ::testing::Test {
protected:
    // The ID is given by the caller because the tests pass the same number as the site parameter.
    // 0 is not used for a site: the procedures take it to mean all sites.
    void addSite(int id, const QString& name) {
        exec(*dm, "INSERT INTO SKL (ID, NAM) VALUES (?, ?)", {id, name});
    }
    // The tests expect a rate to hold from its date until the next later one, so a few rows cover
    // a whole period.
    void addRate(const QDate& date, double usd, double eur) {
        exec(*dm, "INSERT INTO RATIO (RDATE, RUSD, REUR) VALUES (?, ?, ?)", {date, usd, eur});
    }
    // The three prices are valued differently, as the expected results show: p1 is used as it
    // stands, p2 is multiplied by the EUR rate and p3 by the USD rate. With rates 1.80 and
    // 1.95583, p2 = 1 gives 1.95583 and p3 = 3 gives 5.4.
    qint64 addArticle(const QString& text, double p1, double p2 = 0, double p3 = 0,
                      const QString& code = "17 04 05") {
        // TEXT1 is built from the code, so a test can tell which article's waste text came back,
        // for instance "Отпадък 17 04 04" for zinc.
        return exec(*dm,
                    "INSERT INTO PL (PID, NN, LVL, TEXT, CODE1, TEXT1, MR, P1, P2, P3) "
                    "VALUES (1, 0, 3, ?, ?, ?, 'КГ', ?, ?, ?) RETURNING ID",
                    {text, code, "Отпадък " + code, p1, p2, p3});
    }
    // Tests name just the fields that differ from the defaults. Designated initializers must keep
    // the order of declaration, so a new field has to go where the existing calls still compile.
    // The date has no useful default and must be given. Type 0 is goods in, 1 goods out.
    struct Doc {
        int site = 1;
        int type = 0;
        qlonglong num = 1;
        QDate date;
        QVariant anul = QVariant();  // NULL: valid
        int voided = 0;
    };
    // The returned ID is what addLine() needs to attach lines to the document.
    qint64 addDoc(const Doc& d) {
        return exec(*dm,
                    "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, ANUL, DOCVOID) "
                    "VALUES (?, ?, ?, ?, ?, ?) RETURNING ID",
                    {d.site, d.type, d.num, d.date, d.anul, d.voided});
    }
    // The unit price is derived from the total, so a line of 100 for 150 gets the price 1.5. A
    // quantity of 0 takes the price 0 to avoid dividing by zero.
    void addLine(qint64 doc, qint64 article, double qty, double tot, int voided = 0) {
        exec(*dm, "INSERT INTO ITEM (DOCID, PLID, QTY, PRC, TOT, VOID) VALUES (?, ?, ?, ?, ?, ?)",
             {doc, article, qty, qty == 0 ? 0 : tot / qty, tot, voided});
    }

    // The order of these two members matters: db must exist before connect() is called on it, and
    // since members are destroyed in reverse, dm goes away before the database it is connected to.
    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
};

// ---------------------------------------------------------------------------
// NAL, NAL_QTY, NAL1: one month with movements on and around its edges.

const QDate kFrom(2024, 3, 1);
// Both ends belong to the period: documents dated on either of these days count, those one day
// outside do not count as movement.
const QDate kTo(2024, 3, 31);

// Stock data for NAL, NAL_QTY and NAL1. The quantities differ widely in size, so a document
// counted by mistake can be recognised from the wrong total: an extra 500 is the deleted purchase,
// an extra 900 the annulled one.
class ProcedureStock : public ProcedureTest {
protected:
    void SetUp() override {
        addSite(1, "Варна");
        addSite(2, "Девня");
        addRate(QDate(2024, 1, 2), 1.70, 1.90);
        addRate(kTo, 1.80, 1.95583);  // the rate of the period's last day
        // This rate would show up if a procedure took the newest rate instead of the one valid on
        // the last day: steel would cost 3 * 2.40 = 7.2 instead of 5.4.
        addRate(kTo.addDays(1), 2.40, 2.50);
        // One article for each kind of price: iron needs no rate, zinc depends on the EUR rate and
        // steel on the USD rate.
        iron = addArticle("Желязо тежко", 2.0);
        zinc = addArticle("Цинк", 0, 1.0, 0, "17 04 04");
        steel = addArticle("Неръждаема стомана", 0, 0, 3.0);
        // Bought only after the period, so it must be missing from the March results; the row
        // counts in the tests would reveal it.
        later = addArticle("Мед", 14.2, 0, 0, "17 04 01");
        // 2024 is a leap year, so this is the 29th of February.
        const QDate before = kFrom.addDays(-1);

        // Site 1: opening 100 in, 30 out.
        addLine(addDoc({.num = 1, .date = before}), iron, 100, 150);
        addLine(addDoc({.type = 1, .num = 1, .date = before}), iron, 30, 45);
        // On the first day: a valid purchase (ANUL NULL) with a deleted line.
        const qint64 p2 = addDoc({.num = 2, .date = kFrom});
        // Deletion is checked per line here: the document stays valid, its 10 count and the 700 of
        // the next line do not.
        addLine(p2, iron, 10, 20);
        addLine(p2, iron, 700, 1400, 1);
        addLine(addDoc({.num = 3, .date = kFrom, .voided = 1}), iron, 500, 1000);
        addLine(addDoc({.num = 4, .date = kFrom, .anul = 1}), iron, 900, 1800);
        // ANUL 0 here and NULL in the other purchases: both must be treated as valid.
        addLine(addDoc({.num = 7, .date = kFrom, .anul = 0}), zinc, 10, 19);
        addLine(addDoc({.num = 8, .date = kFrom.addDays(3)}), steel, 2, 10);
        // A purchase made from a vehicle certificate: numbered 0, still goods in.
        addLine(addDoc({.num = 0, .date = kFrom.addDays(14)}), iron, 5, 9);
        // On the last day a sale; after it a purchase that belongs to no report.
        addLine(addDoc({.type = 1, .num = 2, .date = kTo}), iron, 4, 12);
        // Purchases 5 and 6 stay out of the March period but do count in NAL1, which selects by
        // document number and not by date.
        addLine(addDoc({.num = 5, .date = kTo.addDays(1)}), iron, 1000, 2000);
        addLine(addDoc({.num = 6, .date = kTo.addDays(1)}), later, 1, 14);
        // Site 2 on the first day.
        addLine(addDoc({.site = 2, .num = 1, .date = kFrom}), iron, 1000, 2000);
    }

    // Rows of a procedure by article name.
    std::map<QString, Row> byName(const QString& sql, const QVariantList& params) {
        // Keying by name makes the checks independent of the row order, which most of these
        // queries leave open.
        std::map<QString, Row> out;
        for (const Row& r : selectRows(*dm, sql, params)) {
            // Checked before storing, because a second row for the same article would otherwise
            // just replace the first and a missing grouping would go unnoticed.
            EXPECT_EQ(out.count(r["NOMNAME"].toString()), 0u) << "article twice";
            out[r["NOMNAME"].toString()] = r;
        }
        return out;
    }

    // Filled from the IDs that the database hands out, so no test relies on fixed article numbers.
    qint64 iron = 0, zinc = 0, steel = 0, later = 0;
};

// Expected figures of one article: ns is the opening quantity, dt and kt the quantities in and out
// with their values dtprc and ktprc, ks the closing quantity. They satisfy ns + dt - kt = ks, for
// example 70 + 15 - 4 = 81.
struct Movement {
    QString article;
    double ns, dt, dtprc, kt, ktprc, ks, price;
};

// Compares one article with its row. With withValues false only the unit and the quantities are
// checked, which suits NAL_QTY and the tests that look at the period borders alone.
void expectMovement(const std::map<QString, Row>& rows, const Movement& m, bool withValues) {
    SCOPED_TRACE(m.article.toStdString());
    const auto it = rows.find(m.article);
    // A failed ASSERT leaves this function, so the end iterator is not dereferenced. It does not
    // stop the calling test, which goes on with the next article.
    ASSERT_NE(it, rows.end());
    const Row& r = it->second;
    EXPECT_EQ(r["NOMMR"].toString(), "КГ");
    EXPECT_DOUBLE_EQ(r["NSQTY"].toDouble(), m.ns);
    EXPECT_DOUBLE_EQ(r["DTQTY"].toDouble(), m.dt);
    EXPECT_DOUBLE_EQ(r["KTQTY"].toDouble(), m.kt);
    EXPECT_DOUBLE_EQ(r["KSQTY"].toDouble(), m.ks);
    if (!withValues) return;
    EXPECT_DOUBLE_EQ(r["NOMPRC"].toDouble(), m.price);
    EXPECT_DOUBLE_EQ(r["DTPRC"].toDouble(), m.dtprc);
    EXPECT_DOUBLE_EQ(r["KTPRC"].toDouble(), m.ktprc);
    // Opening and closing values are the quantity times the current price (70 * 2.0 = 140), unlike
    // DTPRC and KTPRC, which are sums of the line totals (20 + 9 = 29). The product may be rounded
    // differently in the database, hence the tolerance.
    EXPECT_NEAR(r["NSPRC"].toDouble(), m.ns * m.price, 1e-9);
    EXPECT_NEAR(r["KSPRC"].toDouble(), m.ks * m.price, 1e-9);
}

// The tests get "exactly" by comparing the number of rows first and then looking up each expected
// article.
struct StockCase {
    int site;
    std::vector<Movement> rows;  // exactly these articles
};

// Site 1: opening 100 - 30; in 10 (first day) + 5 (unnumbered); out 4 (last
// day). Deleted and annulled documents, deleted lines and later documents
// never count. Site 2 adds 1000 in.
const std::vector<StockCase> kStockCases = {
    {1,
     {{"Желязо тежко", 70, 15, 29, 4, 12, 81, 2.0},
      {"Цинк", 0, 10, 19, 0, 0, 10, 1.95583},
      {"Неръждаема стомана", 0, 2, 10, 0, 0, 2, 5.4}}},
    {2, {{"Желязо тежко", 0, 1000, 2000, 0, 0, 1000, 2.0}}},
    {0,
     {{"Желязо тежко", 70, 1015, 2029, 4, 12, 1081, 2.0},
      {"Цинк", 0, 10, 19, 0, 0, 10, 1.95583},
      {"Неръждаема стомана", 0, 2, 10, 0, 0, 2, 5.4}}},
};

// Site 0 must give the sum of both sites per article: iron in is 15 + 1000 = 1015 and its closing
// stock 81 + 1000 = 1081.
TEST_F(ProcedureStock, NalPerSiteAndAllSites) {
    for (const StockCase& c : kStockCases) {
        SCOPED_TRACE("site " + std::to_string(c.site));
        const auto rows = byName("SELECT * FROM NAL(?, ?, ?)", {kFrom, kTo, c.site});
        EXPECT_EQ(rows.size(), c.rows.size());
        for (const Movement& m : c.rows) expectMovement(rows, m, true);
        // Guards at(), which would throw on a missing article and hide the clearer failure already
        // reported by expectMovement().
        if (rows.count("Желязо тежко")) {
            EXPECT_EQ(rows.at("Желязо тежко")["NOMID"].toLongLong(), iron);
        }
    }
}

// Runs the same cases as the NAL test, so the two procedures cannot drift apart in their
// quantities without one of the tests failing.
TEST_F(ProcedureStock, NalQtyHasTheQuantitiesOfNalAndTheWasteCode) {
    for (const StockCase& c : kStockCases) {
        SCOPED_TRACE("site " + std::to_string(c.site));
        const auto rows =
            byName("SELECT * FROM NAL_QTY(?, ?, ?) ORDER BY CODE1", {kFrom, kTo, c.site});
        EXPECT_EQ(rows.size(), c.rows.size());
        for (const Movement& m : c.rows) expectMovement(rows, m, false);
    }
    const auto rows = byName("SELECT * FROM NAL_QTY(?, ?, ?)", {kFrom, kTo, 0});
    EXPECT_EQ(rows.at("Цинк")["CODE1"].toString(), "17 04 04");
    EXPECT_EQ(rows.at("Цинк")["TEXT1"].toString(), "Отпадък 17 04 04");
}

// The report dialogs hand the dates over as the text of their date edits.
TEST_F(ProcedureStock, DatesGivenAsDayMonthYearTextMeanTheSameDays) {
    // A procedure name cannot be a bound parameter, so it is put into the SQL text.
    for (const char* proc : {"NAL", "NAL_QTY"}) {
        SCOPED_TRACE(proc);
        const QString sql = QStringLiteral("SELECT * FROM %1(?, ?, ?)").arg(proc);
        const auto asDates = byName(sql, {kFrom, kTo, 1});
        // The 1st of March is a telling date: read month first, "01.03.2024" would be the 3rd of
        // January.
        const auto asText = byName(sql, {dmy(kFrom), dmy(kTo), 1});
        // With equal sizes, at() below throws if a name is missing, and no extra name can slip
        // through. The rows are then compared in all columns.
        ASSERT_EQ(asText.size(), asDates.size());
        for (const auto& [name, row] : asDates)
            EXPECT_EQ(asText.at(name), row) << name.toStdString();
    }
}

// The report keeps the articles that moved in the period, by name.
TEST_F(ProcedureStock, ReportQueryKeepsMovedArticlesByName) {
    // After the last document there is stock but no movement.
    const QVariantList after{kTo.addDays(2), kTo.addDays(10), 1};
    // NAL itself still returns articles that only have stock. Leaving them out is the work of the
    // WHERE clause in the report's query, so both halves are checked.
    EXPECT_FALSE(selectRows(*dm, "SELECT * FROM NAL(?, ?, ?)", after).isEmpty());
    EXPECT_TRUE(selectRows(*dm,
                           "SELECT * FROM NAL(?, ?, ?) WHERE (DTQTY <> 0) OR (KTQTY <> 0) "
                           "ORDER BY NOMNAME",
                           after)
                    .isEmpty());
    const QList<Row> moved = selectRows(
        *dm, "SELECT * FROM NAL(?, ?, ?) WHERE (DTQTY <> 0) OR (KTQTY <> 0) ORDER BY NOMNAME",
        {kFrom, kTo, 0});
    QStringList names;
    for (const Row& r : moved) names << r["NOMNAME"].toString();
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. The same is done for the QList values below.
    EXPECT_EQ(names, (QStringList{"Желязо тежко", "Неръждаема стомана", "Цинк"}));
}

// Moves the border by one day and follows the same purchase of 10 from movement to opening stock.
TEST_F(ProcedureStock, OpeningBalanceOnlyBeforeTheFirstDay) {
    // A one-day period on the first day: the day before is opening stock.
    auto rows = byName("SELECT * FROM NAL(?, ?, ?)", {kFrom, kFrom, 1});
    // Opening 100 - 30 = 70, plus the 10 of that day gives 80. The unnumbered purchase and the
    // sale come later and must not be included.
    expectMovement(rows, {"Желязо тежко", 70, 10, 20, 0, 0, 80, 2.0}, false);
    // A period starting the day after: the first day's purchase is opening stock.
    rows = byName("SELECT * FROM NAL(?, ?, ?)", {kFrom.addDays(1), kTo, 1});
    // The 10 have moved into the opening stock, 70 + 10 = 80, while the closing stock stays 81 as
    // for the full month: 80 + 5 - 4.
    expectMovement(rows, {"Желязо тежко", 80, 5, 9, 4, 12, 81, 2.0}, false);
}

TEST_F(ProcedureStock, ValuesUseTheRatesOfTheLastDay) {
    // Priced on the day before the last rate change: the January rates.
    const auto rows = byName("SELECT * FROM NAL(?, ?, ?)", {kFrom, kTo.addDays(-1), 1});
    // The period ends on the 30th, so the rates are 1.70 and 1.90: zinc costs 1 * 1.90, steel 3 *
    // 1.70 = 5.1, and the 10 of zinc in stock are worth 19.
    EXPECT_DOUBLE_EQ(rows.at("Цинк")["NOMPRC"].toDouble(), 1.90);
    EXPECT_DOUBLE_EQ(rows.at("Неръждаема стомана")["NOMPRC"].toDouble(), 5.1);
    EXPECT_DOUBLE_EQ(rows.at("Цинк")["KSPRC"].toDouble(), 19.0);
    // Before the first rate there is none: price 0, values 0.
    exec(*dm, "DELETE FROM RATIO", {});
    // Without a rate the articles must still be listed. Only the prices that depend on a rate drop
    // to 0; iron keeps its 2.0.
    const auto none = byName("SELECT * FROM NAL(?, ?, ?)", {kFrom, kTo, 1});
    EXPECT_DOUBLE_EQ(none.at("Цинк")["NOMPRC"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(none.at("Цинк")["KSPRC"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(none.at("Желязо тежко")["NOMPRC"].toDouble(), 2.0);
}

// Two different reasons for an empty result: a site with no documents, and a period that ends
// before the first document, so that there is not even opening stock.
TEST_F(ProcedureStock, NoRowsForAnEmptySiteOrAPeriodBeforeEverything) {
    EXPECT_TRUE(selectRows(*dm, "SELECT * FROM NAL(?, ?, ?)", {kFrom, kTo, 3}).isEmpty());
    EXPECT_TRUE(
        selectRows(*dm, "SELECT * FROM NAL(?, ?, ?)", {QDate(2020, 1, 1), QDate(2020, 12, 31), 0})
            .isEmpty());
    EXPECT_TRUE(selectRows(*dm, "SELECT * FROM NAL_QTY(?, ?, ?)",
                           {QDate(2020, 1, 1), QDate(2020, 12, 31), 0})
                    .isEmpty());
}

// QVariant lets one table mix numbers given as text with plain integers; both must select the same
// documents.
struct NumberCase {
    QVariant from, to;  // as the dialog passes them: numbers as text
    int site;
    std::vector<Movement> rows;
};

TEST_F(ProcedureStock, Nal1CountsTheDocumentsOfANumberRange) {
    // Dated from the current day so that it lies in the future whenever the test runs. If it were
    // used, zinc would cost 9.0 instead of 2.5.
    addRate(QDate::currentDate().addDays(30), 9.0, 9.0);  // not yet valid
    const QDate today = QDate::currentDate();
    // NAL1 has no date parameter and prices with today's rates. The expected prices hold only once
    // the rate of the day after kTo is in force, so the test stops here if the clock is set
    // earlier.
    ASSERT_GT(today, kTo.addDays(1));
    // A number range has no opening balance, so ns is 0 in every case and the closing quantity is
    // just in minus out: 1010 - 4 = 1006. For number 1 of all sites, in is 100 + 1000 and out 30,
    // which leaves 1070.
    const std::vector<NumberCase> cases = {
        // Purchases 2 (10; its deleted line not), 3 deleted, 4 annulled, 5 (1000);
        // sale 2 (4). Zinc (7) and steel (8) lie outside.
        {"2", "5", 1, {{"Желязо тежко", 0, 1010, 2020, 4, 12, 1006, 2.0}}},
        // Number 1 of every site and both types.
        {"1", "1", 0, {{"Желязо тежко", 0, 1100, 2150, 30, 45, 1070, 2.0}}},
        {1, 1, 2, {{"Желязо тежко", 0, 1000, 2000, 0, 0, 1000, 2.0}}},
        // The unnumbered purchase from a vehicle certificate.
        {0, 0, 1, {{"Желязо тежко", 0, 5, 9, 0, 0, 5, 2.0}}},
        // Priced with today's rates, the last of which is the day after kTo.
        {"6",
         "8",
         1,
         {{"Мед", 0, 1, 14, 0, 0, 1, 14.2},
          {"Цинк", 0, 10, 19, 0, 0, 10, 2.5},
          {"Неръждаема стомана", 0, 2, 10, 0, 0, 2, 7.2}}},
        {"100", "200", 0, {}},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString() + ".." + c.to.toString().toStdString() +
                     " site " + std::to_string(c.site));
        const auto rows = byName("SELECT * FROM NAL1(?, ?, ?)", {c.from, c.to, c.site});
        // For the range without documents this is the only check: the expected list is empty, so
        // the loop below does nothing.
        EXPECT_EQ(rows.size(), c.rows.size());
        for (const Movement& m : c.rows) expectMovement(rows, m, true);
    }
}

// ---------------------------------------------------------------------------
// KASA and CALC_SALDO: one month of cash orders of two sites.

class ProcedureCash : public ProcedureTest {
protected:
    // A cash order with its usual values: a valid cash receipt of site 1. The date has no useful
    // default and must be given. The payment way is text that the procedures compare, so it has to
    // be spelled exactly like this.
    struct Order {
        int site = 1;
        int type = 0;  // 0 receipt, 1 expense
        int num = 1;
        QDate date;
        double sum = 0;
        QString note;
        QVariant way = "В БРОЙ";
        int anul = 0;
        int voided = 0;
    };
    // Every order gets the same counterparty and text, which KasaColumnsOfEachKindOfOrder reads
    // back.
    qint64 addOrder(const Order& o) {
        return exec(*dm,
                    "INSERT INTO KK (SKLID, DOCTYPE, DOCNUM, DOCDATE, PAYSUM, NOTE, PAYWAY, ANUL, "
                    "DOCVOID, CNAME, CEGN, DOCTEXT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                    "RETURNING ID",
                    {o.site, o.type, o.num, o.date, o.sum, o.note, o.way, o.anul, o.voided,
                     "Иван Петров Георгиев", "6504021145", "забележка"});
    }
    // Site 1 enters the period with 1000 - 300 = 700 in cash. IDs are kept for the orders that
    // KASA is expected to list; those outside the period and the deleted one are stored without
    // keeping theirs.
    void SetUp() override {
        addSite(1, "Варна");
        addSite(2, "Девня");
        const QDate before = kFrom.addDays(-1);
        addOrder({.num = 1, .date = before, .sum = 1000, .note = "Захранване на касата"});
        addOrder({.type = 1, .num = 1, .date = before, .sum = 300, .note = kBuy});
        // Expense first by ID, receipt second: the day still lists receipts first.
        expense2 = addOrder({.type = 1, .num = 2, .date = kFrom, .sum = 120.5, .note = kBuy});
        receipt2 = addOrder({.num = 2, .date = kFrom, .sum = 500, .note = kSell});
        bank = addOrder({.num = 3,
                         .date = kFrom.addDays(4),
                         .sum = 2000,
                         .note = kSell,
                         .way = "ПО БАНКОВ ПЪТ"});
        // An annulled order stays in the list, but with all amounts 0. The deleted one after it
        // must not appear at all.
        annulled = addOrder(
            {.type = 1, .num = 3, .date = kFrom.addDays(9), .sum = 77, .note = kBuy, .anul = 1});
        addOrder({.type = 1,
                  .num = 9,
                  .date = kFrom.addDays(14),
                  .sum = 999,
                  .note = kBuy,
                  .voided = 1});
        fuel = addOrder({.type = 1, .num = 4, .date = kTo, .sum = 40, .note = "Гориво"});
        addOrder({.type = 1, .num = 5, .date = kTo.addDays(1), .sum = 10, .note = kBuy});
        // A receipt that carries the purchase text, so filtering by description cannot be confused
        // with filtering by type.
        other = addOrder({.site = 2, .num = 1, .date = kFrom.addDays(1), .sum = 700, .note = kBuy});
    }

    // The period is fixed to March. The filter is a full LIKE pattern, passed as QVariant so that
    // NULL can be tried as well.
    QList<Row> kasa(int site, const QVariant& filter) {
        return selectRows(*dm, "SELECT * FROM KASA(?, ?, ?, ?)", {kFrom, kTo, site, filter});
    }
    // Keeps the row order, so comparing these lists also checks the sorting.
    static QList<qint64> ids(const QList<Row>& rows) {
        QList<qint64> out;
        for (const Row& r : rows) out << r["ID"].toLongLong();
        return out;
    }
    double saldo(int site, const QVariant& date, const QString& filter) {
        return dm
            ->GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, ?)", false, {site, date, filter})
            .toDouble();
    }

    // Both texts end in the same word, so "отпадъци" matches either of them while "Изкупуване"
    // matches one.
    const QString kBuy = "Изкупуване на отпадъци";
    const QString kSell = "Продажба на отпадъци";
    qint64 expense2 = 0, receipt2 = 0, bank = 0, annulled = 0, fuel = 0, other = 0;
};

TEST_F(ProcedureCash, KasaRowsOfOneSiteOrAllByDayReceiptsFirst) {
    EXPECT_EQ(ids(kasa(1, "%")), (QList<qint64>{receipt2, expense2, bank, annulled, fuel}));
    // The order of site 2 is dated the 2nd of March and so falls between the two orders of the 1st
    // and the bank receipt of the 5th: sites are mixed by day, not listed one after another.
    EXPECT_EQ(ids(kasa(0, "%")), (QList<qint64>{receipt2, expense2, other, bank, annulled, fuel}));
    EXPECT_EQ(ids(kasa(2, "%")), (QList<qint64>{other}));
    EXPECT_TRUE(kasa(3, "%").isEmpty());
}

TEST_F(ProcedureCash, KasaColumnsOfEachKindOfOrder) {
    std::map<qint64, Row> rows;
    // Indexed by ID, so the column checks do not depend on the sorting tested above.
    for (const Row& r : kasa(0, "%")) rows[r["ID"].toLongLong()] = r;

    const Row& in = rows.at(receipt2);
    EXPECT_EQ(in["SKLID"].toInt(), 1);
    EXPECT_EQ(in["SKLAD"].toString(), "Варна");
    EXPECT_EQ(in["DOCKIND"].toString(), "ПКО");
    EXPECT_EQ(in["DOCNUMDT"].toInt(), 2);
    // An order's number goes into the column of its own side, and the other side must be NULL, not
    // 0.
    EXPECT_TRUE(in["DOCNUMKT"].isNull());
    EXPECT_EQ(in["DOCDATE"].toDate(), kFrom);
    EXPECT_EQ(in["NOTE"].toString(), kSell);
    EXPECT_EQ(in["DOCTEXT"].toString(), "забележка");
    EXPECT_EQ(in["PAYWAY"].toString(), "В БРОЙ");
    EXPECT_EQ(in["PAYCUR"].toString(), "лв");  // the column default
    EXPECT_EQ(in["CNAME"].toString(), "Иван Петров Георгиев");
    EXPECT_EQ(in["CEGN"].toString(), "6504021145");
    EXPECT_EQ(in["ANUL"].toInt(), 0);

    struct Amounts {
        qint64 id;
        double cashDt, cashKt, bankDt, bankKt;
        int poz;
    };
    // Type and payment way choose which one of the four columns takes the sum. The annulled
    // expense has 0 in all of them but keeps POZ 1, so it is still sorted among the expenses.
    for (const Amounts& a : std::vector<Amounts>{{receipt2, 500, 0, 0, 0, 0},
                                                 {expense2, 0, 120.5, 0, 0, 1},
                                                 {bank, 0, 0, 2000, 0, 0},
                                                 {annulled, 0, 0, 0, 0, 1},
                                                 {fuel, 0, 40, 0, 0, 1},
                                                 {other, 700, 0, 0, 0, 0}}) {
        SCOPED_TRACE(a.id);
        const Row& r = rows.at(a.id);
        EXPECT_DOUBLE_EQ(r["CASHDT"].toDouble(), a.cashDt);
        EXPECT_DOUBLE_EQ(r["CASHKT"].toDouble(), a.cashKt);
        EXPECT_DOUBLE_EQ(r["BANKDT"].toDouble(), a.bankDt);
        EXPECT_DOUBLE_EQ(r["BANKKT"].toDouble(), a.bankKt);
        EXPECT_EQ(r["POZ"].toInt(), a.poz);
    }
    const Row& out = rows.at(expense2);
    EXPECT_EQ(out["DOCKIND"].toString(), "РКО");
    EXPECT_EQ(out["DOCNUMKT"].toInt(), 2);
    EXPECT_TRUE(out["DOCNUMDT"].isNull());
    EXPECT_EQ(rows.at(annulled)["ANUL"].toInt(), 1);
    EXPECT_EQ(rows.at(bank)["PAYWAY"].toString(), "ПО БАНКОВ ПЪТ");
}

TEST_F(ProcedureCash, KasaFiltersTheDescriptionWithLike) {
    // The dialog's pattern: "%" + text + "%", an empty text giving "%".
    EXPECT_EQ(ids(kasa(1, "%Изкупуване%")), (QList<qint64>{expense2, annulled}));
    EXPECT_EQ(ids(kasa(0, "%Изкупуване%")), (QList<qint64>{expense2, other, annulled}));
    EXPECT_EQ(ids(kasa(1, "%отпадъци%")), (QList<qint64>{receipt2, expense2, bank, annulled}));
    EXPECT_TRUE(kasa(1, "%Заплати%").isEmpty());
    // A NULL filter must mean no filter. In plain SQL, LIKE NULL matches nothing and would give an
    // empty list.
    EXPECT_EQ(ids(kasa(1, QVariant())), ids(kasa(1, "%")));
}

TEST_F(ProcedureCash, KasaTakesDatesAsTextAndAReversedPeriodIsEmpty) {
    const QList<Row> text =
        selectRows(*dm, "SELECT * FROM KASA(?, ?, ?, ?)", {dmy(kFrom), dmy(kTo), 1, "%"});
    EXPECT_EQ(ids(text), ids(kasa(1, "%")));
    EXPECT_TRUE(selectRows(*dm, "SELECT * FROM KASA(?, ?, ?, ?)", {kTo, kFrom, 0, "%"}).isEmpty());
}

// The report's own query: cash rows only, by day, receipts first, then ID.
TEST_F(ProcedureCash, CashBookQueryOfTheReport) {
    const QList<Row> rows = selectRows(
        *dm, "SELECT * FROM KASA(?, ?, ?, ?) WHERE PAYWAY = 'В БРОЙ' ORDER BY DOCDATE, POZ, ID",
        {kFrom, kTo, 1, "%"});
    // The bank receipt drops out through PAYWAY; the annulled order is a cash order and stays in
    // the book with its zero amounts.
    EXPECT_EQ(ids(rows), (QList<qint64>{receipt2, expense2, annulled, fuel}));
}

TEST_F(ProcedureCash, CalcSaldoIsTheCashCarriedIntoThePeriod) {
    // CALC_SALDO includes the day it is given, so the balance carried into a period is asked for
    // the day before it starts.
    const QDate before = kFrom.addDays(-1);
    EXPECT_DOUBLE_EQ(saldo(1, before, ""), 700);
    EXPECT_DOUBLE_EQ(saldo(2, before, ""), 0);
    EXPECT_DOUBLE_EQ(saldo(0, before, ""), 700);
    // With a filter the balance covers just the matching orders and can be negative: here it is
    // the one expense of 300.
    EXPECT_DOUBLE_EQ(saldo(1, before, "Изкупуване"), -300);
    EXPECT_DOUBLE_EQ(saldo(1, before, "Захранване"), 1000);
    // The date as the report writes it: a "dd.mm.yyyy" text.
    EXPECT_DOUBLE_EQ(saldo(1, dmy(before), ""), 700);
    // Bank, annulled and deleted orders never count; the end of the period does.
    EXPECT_DOUBLE_EQ(saldo(1, kTo, ""), 700 + 500 - 120.5 - 40);
    // All sites together: 1039.5 of site 1 plus the 700 received at site 2.
    EXPECT_DOUBLE_EQ(saldo(0, kTo, ""), 700 + 500 - 120.5 - 40 + 700);
}

// Balance carried in + the book's cash rows = balance at the end, per site and filter.
TEST_F(ProcedureCash, CalcSaldoAgreesWithTheRowsOfKasa) {
    // Ties the two procedures together without fixed totals. For site 1 and "Изкупуване", -300 is
    // carried in, the rows add -120.5 - 0, and the balance at the end must be -420.5.
    for (int site : {0, 1, 2}) {
        for (const QString& text : {QString(), QString("Изкупуване"), QString("отпадъци"),
                                    QString("Гориво"), QString("нищо такова")}) {
            SCOPED_TRACE(std::to_string(site) + " " + text.toStdString());
            double movement = 0;
            // KASA gets the fragment wrapped in "%" while CALC_SALDO gets it bare; both must
            // select the same orders. The empty text becomes "%%", which matches everything.
            for (const Row& r : kasa(site, "%" + text + "%"))
                if (r["PAYWAY"].toString() == "В БРОЙ")
                    movement += r["CASHDT"].toDouble() - r["CASHKT"].toDouble();
            EXPECT_NEAR(saldo(site, kFrom.addDays(-1), text) + movement, saldo(site, kTo, text),
                        1e-9);
        }
    }
}

TEST_F(ProcedureCash, CalcSaldoAlwaysGivesOneRow) {
    // Four ways to have nothing to add up: a site without orders, a date before all orders, a NULL
    // date and a text that no order contains.
    for (const QVariantList& params :
         {QVariantList{3, kTo, ""}, QVariantList{1, QDate(2000, 1, 1), ""},
          QVariantList{1, QVariant(QMetaType(QMetaType::QDate)), ""},
          QVariantList{1, kTo, "нищо такова"}}) {
        const QList<Row> rows = selectRows(*dm, "SELECT SUMM FROM CALC_SALDO(?, ?, ?)", params);
        // An ASSERT because rows[0] below needs the row to exist.
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(rows[0]["SUMM"].toDouble(), 0);
        EXPECT_FALSE(rows[0]["SUMM"].isNull());
    }
}

// ---------------------------------------------------------------------------
// SEARCH: counterparties of every kind of document.

class ProcedureSearch : public ProcedureTest {
protected:
    // The same person appears in two purchases and one vehicle certificate, so one search has to
    // give a row per kind of document and not one per document. The other counterparties have
    // details of their own that lead to a single row.
    void SetUp() override {
        const QString ivan = "Иван Петров Георгиев";
        exec(*dm,
             "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, CEGN, CADR) "
             "VALUES (1, 0, 7, ?, ?, '6504021145', 'гр. Варна')",
             {QDate(2024, 5, 2), ivan});
        // A later purchase of the same person, back-dated and at another site.
        ivanLatest = exec(*dm,
                          "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, CEGN, CADR) "
                          "VALUES (2, 0, 3, ?, ?, '6504021145', 'гр. Варна, ул. Дрин 7') "
                          "RETURNING ID",
                          {QDate(2024, 4, 20), ivan});
        // A deleted purchase with a name used nowhere else, so that searching for it must give
        // nothing.
        exec(*dm,
             "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, CEGN, DOCVOID) "
             "VALUES (1, 0, 8, ?, 'Иван Изтритов', '6504021145', 1)",
             {QDate(2024, 5, 3)});
        // A company keeps its name, number and address in columns of their own; the person's name
        // and number are filled in as well, so the document can be found through either.
        company = exec(*dm,
                       "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM, DOCDATE, CISFIRMA, CFIRMA, "
                       "CINZDDS, CFMOL, CFADR, CNAME, CEGN) VALUES (1, 1, 4, ?, 1, "
                       "'Евро Метал Рециклинг АД', 'BG205123642', 'Атанас Генчев Димов', "
                       "'гр. Девня', 'Атанас Генчев Димов', '8501134820') RETURNING ID",
                       {QDate(2024, 5, 10)});
        vehicle = exec(*dm,
                       "INSERT INTO MPS (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, CEGN, CADR) "
                       "VALUES (1, 2, 11, ?, ?, '6504021145', 'гр. Варна') RETURNING ID",
                       {QDate(2024, 5, 5), ivan});
        weee = exec(*dm,
                    "INSERT INTO EEO (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME, CEGN) "
                    "VALUES (1, 3, 2, ?, 'Мария Иванова Петрова', '7503144810') RETURNING ID",
                    {QDate(2024, 5, 6)});
        cash = exec(*dm,
                    "INSERT INTO KK (SKLID, DOCTYPE, DOCNUM, DOCDATE, PAYSUM, CNAME, CEGN, CADR) "
                    "VALUES (1, 1, 12, ?, 10, 'Радка Петкова Илиева', '5902156036', "
                    "'гр. Провадия') RETURNING ID",
                    {QDate(2024, 5, 7)});
    }
    // The text is passed on unchanged, so the tests give names in upper case themselves. The other
    // four parameters are 1 in every search here.
    QList<Row> search(const QString& text) {
        return selectRows(*dm, "SELECT * FROM SEARCH(?, ?, ?, ?, ?)", {1, 1, 1, 1, text});
    }
    qint64 ivanLatest = 0, company = 0, vehicle = 0, weee = 0, cash = 0;
};

TEST_F(ProcedureSearch, UpperCasedCyrillicFragmentFindsMixedCaseNames) {
    // The fragment runs across the space between two names. The similar female name in EEO has
    // further letters before that space and must not match.
    const QList<Row> rows = search("ИВАН ПЕ");
    // Two rows from three matching documents: both purchases share one SCRAP row. The size is
    // asserted because the rows are then read by index, with IUMPS before SCRAP.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["KIND"].toString(), "IUMPS");
    EXPECT_EQ(rows[0]["MAXID"].toLongLong(), vehicle);
    EXPECT_EQ(rows[0]["MAXDOCNUM"].toInt(), 11);
    EXPECT_EQ(rows[1]["KIND"].toString(), "SCRAP");
    EXPECT_EQ(rows[1]["CNAME"].toString(), "Иван Петров Георгиев");
    EXPECT_EQ(rows[1]["CEGN"].toString(), "6504021145");
}

TEST_F(ProcedureSearch, MaxIdIsTheLatestDocumentOfTheKind) {
    const QList<Row> rows = search("ГЕОРГИЕВ");
    ASSERT_EQ(rows.size(), 2);
    const Row& scrap = rows[1];
    ASSERT_EQ(scrap["KIND"].toString(), "SCRAP");
    // Latest means the highest ID, not the highest date or number: the other purchase has the
    // later date (2nd of May) and the higher number (7 against 3), yet number, date and address
    // must all come from this document.
    EXPECT_EQ(scrap["MAXID"].toLongLong(), ivanLatest);
    EXPECT_EQ(scrap["MAXDOCNUM"].toInt(), 3);
    EXPECT_EQ(scrap["MAXDOCDATE"].toDate(), QDate(2024, 4, 20));
    EXPECT_EQ(scrap["CADR"].toString(), "гр. Варна, ул. Дрин 7");
}

TEST_F(ProcedureSearch, CompanyOfAPurchaseOrSaleGivesItsCompanyNumber) {
    // Three ways to the same sale: the start of the company number, part of the company name and
    // the start of the personal number.
    for (const QString& text : {QString("BG2051"), QString("ЕВРО МЕТАЛ"), QString("850113")}) {
        SCOPED_TRACE(text.toStdString());
        const QList<Row> rows = search(text);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["KIND"].toString(), "SCRAP");
        EXPECT_EQ(rows[0]["MAXID"].toLongLong(), company);
        EXPECT_EQ(rows[0]["CFIRMA"].toString(), "Евро Метал Рециклинг АД");
        // The result column is CFINZDDS although the value is stored in CINZDDS.
        EXPECT_EQ(rows[0]["CFINZDDS"].toString(), "BG205123642");
        EXPECT_EQ(rows[0]["CFMOL"].toString(), "Атанас Генчев Димов");
        EXPECT_EQ(rows[0]["CFADR"].toString(), "гр. Девня");
    }
}

TEST_F(ProcedureSearch, EachKindOfDocumentNamesItsTable) {
    struct Case {
        QString text, kind;
        qint64* id;
    };
    for (const Case& c : {Case{"РАДКА", "KNIGA", &cash}, Case{"7503144810", "IUEEO", &weee},
                          Case{"МАРИЯ ИВАНОВА", "IUEEO", &weee}}) {
        SCOPED_TRACE(c.text.toStdString());
        const QList<Row> rows = search(c.text);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["KIND"].toString(), c.kind);
        EXPECT_EQ(rows[0]["MAXID"].toLongLong(), *c.id);
    }
    // value(0) gives an empty map if nothing was found, so the checks below would fail instead of
    // reading beyond the list.
    const Row book = search("РАДКА").value(0);
    EXPECT_EQ(book["CNAME"].toString(), "Радка Петкова Илиева");
    EXPECT_EQ(book["CADR"].toString(), "гр. Провадия");
    EXPECT_EQ(book["MAXDOCNUM"].toInt(), 12);
    EXPECT_EQ(book["MAXDOCDATE"].toDate(), QDate(2024, 5, 7));
}

TEST_F(ProcedureSearch, NoMatchDeletedOrEmptyTextGivesAnEmptyResult) {
    // Text that is empty or only spaces must not list everybody, and "%" has to be taken as an
    // ordinary character, not as a wildcard that matches every name.
    for (const QString& text :
         {QString("НЯМА ТАКЪВ"), QString("ИЗТРИТОВ"), QString(""), QString("   "), QString("%")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(search(text).isEmpty());
    }
}

}  // namespace

// The fixture lives in the unnamed namespace above, which is visible in the rest of the same
// source file, so the test can stand outside it.
TEST_F(ProcedureSearch, TypedNumbersBeyondThirtyTwoBitsDoNotBreakTheSearch) {
    exec(*dm,
         "INSERT INTO MPS (SKLID, DOCTYPE, DOCNUM, DOCDATE, CNAME) "
         "VALUES (1, 2, 5000000000, ?, 'Стоян Голям Номер')",
         {QDate(2024, 6, 1)});
    const QList<Row> rows = search("ГОЛЯМ");
    ASSERT_EQ(rows.size(), 1);
    // Read with toLongLong(), as 5000000000 is larger than 4294967295, the highest value that 32
    // bits can hold.
    EXPECT_EQ(rows[0]["MAXDOCNUM"].toLongLong(), 5000000000LL);
}
