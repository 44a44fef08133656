#include <QMap>
#include <QScrollBar>
#include <QTreeView>

#include "cash_fixture.h"
#include "core/dataset.h"
#include "widgets/grid_view.h"

namespace {

struct DaySums {
    double receipts = 0, expenses = 0;
};

double shownAmount(const QString& text) {
    return text.trimmed().isEmpty() ? 0 : text.toDouble();
}

// The footer under every day of the list, by the day its header names.
QMap<QDate, DaySums> dayFooters(const GridView& grid) {
    QMap<QDate, DaySums> out;
    QDate day;
    for (int r = 0; r < grid.viewRowCount(); ++r) {
        if (grid.dataSetRow(r) >= 0) continue;
        const QString header = grid.viewText(r, "DOCDATE");
        if (header.startsWith("Дата: ")) {
            day = QDate::fromString(header.mid(6), "dd.MM.yyyy");
            continue;
        }
        out[day] = {shownAmount(grid.viewText(r, "_PRIHOD")),
                    shownAmount(grid.viewText(r, "_RAZHOD"))};
    }
    return out;
}

}  // namespace

class CashBookTest : public CashTest {
protected:
    double saldo(const QDate& day) {
        return dm->GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, ?)", false, {1, day, ""})
            .toDouble();
    }
    // The day's movements as the cash book reads them: every way of payment,
    // and the cash alone.
    DaySums kasa(const QDate& day, bool cashOnly) {
        auto sum = [&](const QString& amount) {
            return dm
                ->GetQueryResult(
                    QStringLiteral("SELECT SUM(%1) FROM KASA(?, ?, 1, '%')").arg(amount), false,
                    {day, day})
                .toDouble();
        };
        return cashOnly ? DaySums{sum("CASHDT"), sum("CASHKT")}
                        : DaySums{sum("CASHDT + BANKDT"), sum("CASHKT + BANKKT")};
    }
};

// The day sums of the list agree with the cash book's procedures: KASA gives
// the same movements per day, and CALC_SALDO moves by the day's cash.
TEST_F(CashBookTest, DaySumsOfTheListAgreeWithKasaAndCalcSaldo) {
    const QDate d1 = today.addDays(-3), d2 = today.addDays(-2), d3 = today;
    addOrder(0, 1, d1, 500);
    addOrder(1, 1, d1, 120.4);
    addOrder(0, 2, d2, 50, {{"ANUL", 1}});                  // annulled: counts nowhere
    addOrder(0, 3, d2, 20, {{"PAYWAY", "ПО БАНКОВ ПЪТ"}});  // listed, not in the cash
    addOrder(1, 2, d2, 15.5);
    addOrder(1, 3, d3, 40);
    addOrder(0, 4, d3, 200.25);
    addOrder(0, 1, d3, 999, {{"SKLID", 2}});  // another site
    TmainForm& w = window();
    w.resize(1200, 800);
    GridView& grid = *cash().grid();

    const QMap<QDate, DaySums> footers = dayFooters(grid);
    ASSERT_EQ(footers.keys(), (QList<QDate>{d1, d2, d3}));
    const std::pair<QDate, DaySums> expected[] = {
        {d1, {500, 120.4}}, {d2, {20, 15.5}}, {d3, {200.25, 40}}};
    for (const auto& [day, sums] : expected) {
        SCOPED_TRACE(day.toString().toStdString());
        const DaySums listed = footers.value(day);
        const DaySums all = kasa(day, false), cash = kasa(day, true);
        EXPECT_DOUBLE_EQ(listed.receipts, sums.receipts);
        EXPECT_DOUBLE_EQ(listed.expenses, sums.expenses);
        EXPECT_DOUBLE_EQ(all.receipts, listed.receipts);
        EXPECT_DOUBLE_EQ(all.expenses, listed.expenses);
        EXPECT_NEAR(saldo(day) - saldo(day.addDays(-1)), cash.receipts - cash.expenses, 1e-9);
    }
    EXPECT_NEAR(saldo(d3), 500 - 120.4 - 15.5 + 200.25 - 40, 1e-9);
    EXPECT_EQ(grid.footerText("_PRIHOD"), "720.25");
    EXPECT_EQ(grid.footerText("_RAZHOD"), "175.90");
    // Laid out by the first grab, then scrolled to the last columns.
    w.grab();
    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    w.grab().save(QDir(ZELVANT_BUILD_DIR).filePath("screen-kk-list.png"));
}

// The demo's orders: a month of everyday cash work at the first site, and the
// cash of every site never below zero at the end of any day.
TEST(CashDemo, TheBalanceIsNeverNegative) {
    TestDb demo(TestDb::Content::Demo);
    auto dm = demo.connect();
    const QDate today = QDate::currentDate();
    EXPECT_GE(dm->GetQueryResult("SELECT COUNT(DISTINCT DOCDATE) FROM KK WHERE SKLID=1 AND "
                                 "DOCDATE > ?",
                                 false, {today.addDays(-31)})
                  .toInt(),
              20);
    for (int site : {1, 2}) {
        const QDate first =
            dm->GetQueryResult("SELECT MIN(DOCDATE) FROM KK WHERE SKLID=?", false, {site}).toDate();
        ASSERT_TRUE(first.isValid());
        for (QDate day = first; day <= today; day = day.addDays(1)) {
            const double balance =
                dm->GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, '')", false, {site, day})
                    .toDouble();
            EXPECT_GE(balance, -0.005) << site << " " << day.toString().toStdString();
        }
    }
    // Numbers run with the dates: within a site and kind, a later order never has a lower number.
    EXPECT_EQ(dm->GetQueryResult("SELECT COUNT(*) FROM KK A JOIN KK B ON A.SKLID=B.SKLID AND "
                                 "A.DOCTYPE=B.DOCTYPE AND A.DOCDATE<B.DOCDATE AND "
                                 "A.DOCNUM>B.DOCNUM",
                                 false)
                  .toInt(),
              0);
}
