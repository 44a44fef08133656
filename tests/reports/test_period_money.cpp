// The money of period reports across the euro's first day: each document
// converted once, the cash balance converted once at the switch, the stock's
// leva movement converted once per article.

#include <QComboBox>

#include "period_fixture.h"
#include "reports/params_KK.h"
#include "reports/params_stock.h"
#include "reports/period_money.h"
#include "widgets/db_editors.h"

using currency::Account;
using currency::Currency;

namespace {

const QDate kSwitch(2026, 1, 1);

}  // namespace

TEST_F(PeriodReportTest, PeriodMoneyConvertsEachDocumentOnce) {
    doc(1, 0, 1, QDate(2025, 12, 30), "Иван", {{"Мед", 1, 100}});  // 51.13 EUR
    // Three stotinki in one document: 0.02 EUR once, not three cents.
    doc(1, 0, 2, QDate(2025, 12, 31), "Иван",
        {{"Мед", 1, 0.01}, {"Месинг", 1, 0.01}, {"Желязо", 1, 0.01}});
    doc(1, 0, 3, QDate(2026, 1, 2), "Иван", {{"Мед", 1, 10}});
    DataSet lines(*dm);
    lines.setSelectSql(
        "SELECT D.ID, D.DOCDATE, I.TOT FROM DOC D JOIN ITEM I ON I.DOCID = D.ID "
        "WHERE D.DOCDATE BETWEEN :PDATE1 AND :PDATE2 ORDER BY D.DOCDATE, D.ID");

    struct Case {
        Account account;
        QDate from, to;
        Currency currency;
        bool spans;
        double total;
    };
    const Case cases[] = {
        {Account(kSwitch), {2025, 12, 1}, {2026, 1, 31}, Currency::euro(), true, 61.15},
        {Account(kSwitch), {2025, 12, 1}, {2025, 12, 31}, Currency::leva(), false, 100.03},
        {Account(kSwitch), {2026, 1, 1}, {2026, 1, 31}, Currency::euro(), false, 10},
        {Account(), {2025, 12, 1}, {2026, 1, 31}, Currency::leva(), false, 110.03},
    };
    for (const Case& c : cases) {
        const std::string name = (c.from.toString() + " " + c.to.toString()).toStdString();
        lines.setParam("PDATE1", c.from);
        lines.setParam("PDATE2", c.to);
        lines.open();
        const PeriodMoney money(c.account, c.from, c.to);
        EXPECT_EQ(money.currency(), c.currency) << name;
        EXPECT_EQ(money.spans(), c.spans) << name;
        EXPECT_DOUBLE_EQ(money.total(lines, "ID", "DOCDATE", "TOT"), c.total) << name;
        EXPECT_EQ(money.rule().contains("1 EUR = 1,95583 лв., закръглени до цент за всеки "
                                        "документ"),
                  c.spans)
            << name;
    }
}

// Leva until the switch, euro from it; three cash expenses of one stotinka
// each. The book converts the balance at the switch once: 999.97 лв. are
// 511.28 EUR, whatever the stotinki would give one by one.
TEST_F(PeriodReportTest, CashBookBalanceAcrossTheSwitchConvertedOnce) {
    cashOrder(1, 0, 1, QDate(2025, 12, 1), "Захранване", 1000);
    cashOrder(1, 0, 2, QDate(2025, 12, 5), "Захранване", 500, {{"PAYWAY", "ПО БАНКОВ ПЪТ"}});
    for (int i = 0; i < 3; ++i) cashOrder(1, 1, i + 1, QDate(2025, 12, 15), "Изкупуване", 0.01);
    cashOrder(1, 0, 3, QDate(2026, 1, 2), "Захранване", 50);
    cashOrder(1, 1, 4, QDate(2026, 1, 10), "Изкупуване", 20);

    struct Case {
        bool euro;
        QDate from, to;
        double opening, closing;
    };
    const Case cases[] = {
        {true, {2026, 1, 1}, {2026, 1, 31}, 511.28, 541.28},
        {true, {2026, 1, 5}, {2026, 1, 31}, 561.28, 541.28},  // and the euro since
        {true, {2025, 12, 10}, {2026, 1, 31}, 1000, 541.28},  // carried in leva
        {true, {2025, 12, 2}, {2025, 12, 31}, 1000, 999.97},
        {true, {2026, 2, 1}, {2026, 2, 28}, 541.28, 541.28},
        {false, {2026, 1, 5}, {2026, 1, 31}, 1049.97, 1029.97},  // leva throughout
    };
    TparamsKK dialog(*dm, context);
    dialog.boxSite->setCurrentIndex(dialog.boxSite->findText("Варна"));
    for (const Case& c : cases) {
        const std::string name = (c.from.toString() + " " + c.to.toString()).toStdString();
        ASSERT_TRUE(currency::saveAccount(*dm, c.euro ? Account(kSwitch) : Account()));
        dialog.boxDateFrom->setDate(c.from);
        dialog.boxDateTo->setDate(c.to);
        dialog.runQuery();
        EXPECT_DOUBLE_EQ(dialog.openingBalance(), c.opening) << name;
        EXPECT_DOUBLE_EQ(dialog.closingBalance(), c.closing) << name;
    }
}

// An order marked in the other currency than its day's is counted in the day's,
// converted once: 21 лв. on a euro day are 10.74 EUR, 19.56 EUR before the switch
// 38.26 лв.
TEST_F(PeriodReportTest, CashBookCountsAnOrderMarkedInTheOtherCurrencyConverted) {
    cashOrder(1, 0, 1, QDate(2025, 12, 1), "Захранване", 1000);
    cashOrder(1, 0, 2, QDate(2025, 12, 10), "Захранване", 19.56, {{"PAYCUR", "EUR"}});
    cashOrder(1, 0, 3, QDate(2026, 1, 5), "Захранване", 21, {{"PAYCUR", "лв"}});
    cashOrder(1, 1, 1, QDate(2026, 1, 6), "Изкупуване", 10, {{"PAYCUR", "EUR"}});
    cashOrder(1, 1, 2, QDate(2026, 1, 7), "Изкупуване", 5, {{"PAYCUR", "USD"}});
    struct Case {
        QDate from, to;
        double opening, closing;
    };
    const Case cases[] = {
        {{2025, 12, 1}, {2025, 12, 31}, 0, 1038.26},
        {{2026, 1, 1}, {2026, 1, 31}, 530.85, 526.59},
        {{2026, 1, 6}, {2026, 1, 31}, 541.59, 526.59},
        {{2026, 1, 7}, {2026, 1, 31}, 531.59, 526.59},
    };
    TparamsKK dialog(*dm, context);
    dialog.boxSite->setCurrentIndex(dialog.boxSite->findText("Варна"));
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from.toString() + " " + c.to.toString()).toStdString());
        dialog.boxDateFrom->setDate(c.from);
        dialog.boxDateTo->setDate(c.to);
        dialog.runQuery();
        EXPECT_DOUBLE_EQ(dialog.openingBalance(), c.opening);
        EXPECT_DOUBLE_EQ(dialog.closingBalance(), c.closing);
    }
    dialog.boxDateFrom->setDate(QDate(2026, 1, 5));
    dialog.runQuery();
    ASSERT_EQ(dialog.reportRows.rowCount(), 3);
    EXPECT_DOUBLE_EQ(dialog.reportRows.valueAt(0, "CASHDT").toDouble(), 10.74);
    EXPECT_EQ(dialog.reportRows.valueAt(0, "PAYCUR").toString(), "лв");
    EXPECT_DOUBLE_EQ(dialog.reportRows.valueAt(1, "CASHKT").toDouble(), 10);
}

TEST_F(PeriodReportTest, StockValuesAcrossTheSwitch) {
    ASSERT_TRUE(dm->ExecQuery("UPDATE PL SET P1 = 3.91166 WHERE TEXT = 'Мед'", true));
    doc(1, 0, 1, QDate(2025, 12, 30), "Иван", {{"Мед", 10, 3.91}});  // 39.10 лв.
    doc(1, 0, 2, QDate(2025, 12, 31), "Иван", {{"Мед", 1, 0.01}});   // with it 20.00 EUR
    doc(1, 0, 3, QDate(2026, 1, 2), "Иван", {{"Мед", 5, 2.0}, {"Месинг", 4, 0.5}});
    doc(1, 1, 1, QDate(2026, 1, 3), "Иван", {{"Мед", 2, 2.5}});

    TparamsDtKt stock(*dm, context);
    stock.boxSite->setCurrentIndex(stock.boxSite->findText("Варна"));
    auto values = [&](const QDate& from, const QDate& to) {
        stock.boxDateFrom->setDate(from);
        stock.boxDateTo->setDate(to);
        stock.runQuery();
        QHash<QString, QVariantMap> rows;
        for (int r = 0; r < stock.reportRows.rowCount(); ++r) {
            QVariantMap row;
            for (const char* f : {"PRC_P", "DT_P", "KT_P", "KS_P", "NOMPRC", "DTPRC", "KTPRC"})
                row[f] = stock.reportRows.valueAt(r, f);
            rows[stock.reportRows.valueAt(r, "NOMNAME").toString()] = row;
        }
        return rows;
    };

    auto euro = values(QDate(2025, 12, 1), QDate(2026, 1, 31));
    EXPECT_DOUBLE_EQ(euro["Мед"]["DT_P"].toDouble(), 30.0);  // 39.11 лв. once + 10.00
    EXPECT_DOUBLE_EQ(euro["Мед"]["KT_P"].toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(euro["Мед"]["PRC_P"].toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(euro["Мед"]["KS_P"].toDouble(), 28.0);  // 14 kg left
    EXPECT_DOUBLE_EQ(euro["Месинг"]["DT_P"].toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(euro["Месинг"]["PRC_P"].toDouble(), 0.51129);

    // A leva period, or no euro at all: the procedure's own values.
    for (const auto& [account, end] : {std::pair{Account(kSwitch), QDate(2025, 12, 31)},
                                       std::pair{Account(), QDate(2026, 1, 31)}}) {
        ASSERT_TRUE(currency::saveAccount(*dm, account));
        const auto leva = values(QDate(2025, 12, 1), end);
        for (const char* art : {"Мед", "Месинг"}) {
            if (!leva.contains(art)) continue;
            const QVariantMap& row = leva[art];
            EXPECT_DOUBLE_EQ(row["DT_P"].toDouble(), row["DTPRC"].toDouble()) << art;
            EXPECT_DOUBLE_EQ(row["KT_P"].toDouble(), row["KTPRC"].toDouble()) << art;
            EXPECT_DOUBLE_EQ(row["PRC_P"].toDouble(), row["NOMPRC"].toDouble()) << art;
        }
    }
}
