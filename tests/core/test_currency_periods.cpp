// Period reports and the cash book across the euro's first day, on the procedures' results.

#include <gtest/gtest.h>

#include "core/currency_periods.h"
#include "core/data_module.h"
#include "core/dataset.h"
#include "core/doc_dataset.h"
#include "test_db.h"

using currency::Account;
using currency::Currency;

namespace {

const QDate kSwitch(2026, 1, 1);

class CurrencyPeriodTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm->ExecQuery("INSERT INTO SKL (ID, NAM) VALUES (1, 'Варна')", true));
        ASSERT_TRUE(currency::saveAccount(*dm, Account(kSwitch)));
    }
    void order(int type, const QDate& date, double sum, const QString& way = "В БРОЙ") {
        insertRow(*dm, "KK",
                  {{"SKLID", 1},
                   {"DOCTYPE", type},
                   {"DOCNUM", ++number},
                   {"DOCDATE", date},
                   {"PAYSUM", sum},
                   {"PAYWAY", way},
                   {"NOTE", type == 0 ? "Захранване" : "Изкупуване"}});
    }
    qint64 document(int type, const QDate& date) {
        return insertRow(
            *dm, "DOC", {{"SKLID", 1}, {"DOCTYPE", type}, {"DOCNUM", ++number}, {"DOCDATE", date}});
    }
    void line(qint64 doc, qint64 article, double qty, double price) {
        insertRow(*dm, "ITEM",
                  {{"DOCID", doc},
                   {"PLID", article},
                   {"QTY", qty},
                   {"PRC", price},
                   {"TOT", qty * price}});
    }
    QVariantMap nal(const QDate& from, const QDate& to, qint64 article) {
        DataSet q(*dm);
        q.setSelectSql("SELECT * FROM NAL(:PDATE1, :PDATE2, 1) WHERE NOMID = :PID");
        q.setParam("PDATE1", from);
        q.setParam("PDATE2", to);
        q.setParam("PID", article);
        q.open();
        QVariantMap row;
        if (q.rowCount() == 1)
            for (const QString& f : q.fieldNames()) row[f] = q.value(f);
        return row;
    }

    TestDb db;
    std::unique_ptr<Tdm> dm = db.connect();
    int number = 0;
};

TEST_F(CurrencyPeriodTest, DocumentsTakeTheSignOfTheirDate) {
    DataSet docs(*dm);
    defineDocDataSet(docs);
    docs.setParam("PSKLID", 1);
    docs.setParam("PTYPE", 0);
    docs.setParam("PLODATE", QDate(2025, 1, 1));
    docs.setParam("PHIDATE", QDate(2026, 12, 31));
    docs.open();
    auto post = [&](const QDate& date) {
        docs.append();
        docs.setValue("SKLID", 1);
        docs.setValue("DOCTYPE", 0);
        docs.setValue("DOCNUM", ++number);
        docs.setValue("DOCDATE", date);
        docs.post();
        return docs.value("PAYCURR").toString();
    };
    EXPECT_EQ(post(QDate(2025, 12, 31)), "лв.");
    EXPECT_EQ(post(kSwitch), "EUR");
    docs.edit();  // moved back across the switch
    docs.setValue("DOCDATE", QDate(2025, 12, 30));
    docs.post();
    EXPECT_EQ(docs.value("PAYCURR").toString(), "лв.");
    ASSERT_TRUE(currency::saveAccount(*dm, Account()));
    EXPECT_EQ(post(kSwitch), "лв.");
}

TEST_F(CurrencyPeriodTest, APeriodAcrossTheSwitchIsInEuroConvertedOncePerDocument) {
    const qint64 plid = insertRow(*dm, "PL", {{"PID", 0}, {"TEXT", "Мед"}});
    line(document(0, QDate(2025, 12, 30)), plid, 1, 100);   // 51.13 EUR
    line(document(0, QDate(2025, 12, 31)), plid, 3, 0.01);  // 0.03 лв. = 0.02 EUR, once
    line(document(0, QDate(2026, 1, 2)), plid, 1, 10);
    DataSet docs(*dm);
    docs.setSelectSql(
        "SELECT D.DOCDATE, (SELECT SUM(TOT) FROM ITEM I WHERE I.DOCID = D.ID) AS SUMTOT "
        "FROM DOC D ORDER BY D.DOCDATE");
    docs.open();
    auto report = [&](const Account& account, const QDate& from, const QDate& to) {
        currency::PeriodTotal total(account, from, to);
        QList<double> rows;
        for (int r = 0; r < docs.rowCount(); ++r) {
            const QDate date = docs.valueAt(r, "DOCDATE").toDate();
            if (date >= from && date <= to)
                rows << total.add(docs.valueAt(r, "SUMTOT").toDouble(), date);
        }
        return std::pair{rows, total};
    };
    auto [rows, total] = report(Account(kSwitch), QDate(2025, 12, 1), QDate(2026, 1, 31));
    EXPECT_EQ(total.currency(), Currency::euro());
    EXPECT_EQ(rows, (QList<double>{51.13, 0.02, 10.0}));
    EXPECT_DOUBLE_EQ(total.total(), 61.15);
    EXPECT_TRUE(total.converted());

    auto [levaRows, leva] = report(Account(kSwitch), QDate(2025, 12, 1), QDate(2025, 12, 31));
    EXPECT_EQ(leva.currency(), Currency::leva());
    EXPECT_EQ(levaRows, (QList<double>{100.0, 0.03}));
    EXPECT_FALSE(leva.converted());

    auto [plainRows, plain] = report(Account(), QDate(2025, 12, 1), QDate(2026, 1, 31));
    EXPECT_EQ(plainRows, (QList<double>{100.0, 0.03, 10.0}));
    EXPECT_DOUBLE_EQ(plain.total(), 110.03);
    EXPECT_FALSE(plain.converted());
    EXPECT_TRUE(currency::conversionNote().contains("1 EUR = 1.95583 лв."));
}

// Leva until the switch, euro from it; three cash expenses of one stotinka each convert to
// a cent each, their sum to two.
class CurrencyCashBookTest : public CurrencyPeriodTest {
protected:
    void SetUp() override {
        CurrencyPeriodTest::SetUp();
        order(0, QDate(2025, 12, 1), 1000);
        order(0, QDate(2025, 12, 5), 500, "ПО БАНКОВ ПЪТ");  // not in the cash book
        for (int i = 0; i < 3; ++i) order(1, QDate(2025, 12, 15), 0.01);
        order(0, QDate(2026, 1, 2), 50);
        order(1, QDate(2026, 1, 10), 20);
    }
    // The cash book as the report shows it: opening, the KASA rows converted once each, the
    // adjustment on the switch day; its closing balance.
    double closing(const QDate& from, const QDate& to) {
        const currency::CashBookMoney m = currency::cashBookMoney(*dm, 1, from, to, "");
        currency::PeriodTotal movement(currency::account(*dm), from, to);
        DataSet rows(*dm);
        rows.setSelectSql(
            "SELECT DOCDATE, CASHDT, CASHKT FROM KASA(:PDATE1, :PDATE2, 1, '%') "
            "WHERE PAYWAY = 'В БРОЙ'");
        rows.setParam("PDATE1", from);
        rows.setParam("PDATE2", to);
        rows.open();
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QDate date = rows.valueAt(r, "DOCDATE").toDate();
            movement.add(rows.valueAt(r, "CASHDT").toDouble(), date);
            movement.add(-rows.valueAt(r, "CASHKT").toDouble(), date);
        }
        return m.opening + movement.total() + m.switchAdjustment;
    }
};

TEST_F(CurrencyCashBookTest, OpeningBalanceAtTheSwitchIsTheLevaBalanceConverted) {
    // 999.97 лв. at the switch = 511.28 EUR.
    currency::CashBookMoney m = currency::cashBookMoney(*dm, 1, kSwitch, QDate(2026, 1, 31), "");
    EXPECT_EQ(m.currency, Currency::euro());
    EXPECT_DOUBLE_EQ(m.opening, 511.28);
    EXPECT_FALSE(m.switchDay.isValid());
    EXPECT_DOUBLE_EQ(m.switchAdjustment, 0);

    m = currency::cashBookMoney(*dm, 1, QDate(2026, 1, 5), QDate(2026, 1, 31), "");
    EXPECT_DOUBLE_EQ(m.opening, 561.28);  // and the euro since

    // Across the switch: 1000 лв. carried in, the stotinki converted one by one, and the
    // difference to 511.28 made up on the switch day.
    m = currency::cashBookMoney(*dm, 1, QDate(2025, 12, 10), QDate(2026, 1, 31), "");
    EXPECT_DOUBLE_EQ(m.opening, 511.29);
    EXPECT_EQ(m.switchDay, kSwitch);
    EXPECT_DOUBLE_EQ(m.switchAdjustment, 0.02);
    EXPECT_DOUBLE_EQ(closing(QDate(2025, 12, 10), QDate(2026, 1, 31)), 541.28);
    EXPECT_DOUBLE_EQ(closing(QDate(2026, 2, 1), QDate(2026, 2, 28)), 541.28);

    m = currency::cashBookMoney(*dm, 1, QDate(2025, 12, 2), QDate(2025, 12, 31), "");
    EXPECT_EQ(m.currency, Currency::leva());
    EXPECT_DOUBLE_EQ(m.opening, 1000);
}

TEST_F(CurrencyCashBookTest, SettingEmptyKeepsTheBalanceAsTheProcedureGivesIt) {
    ASSERT_TRUE(currency::saveAccount(*dm, Account()));
    const currency::CashBookMoney m =
        currency::cashBookMoney(*dm, 1, QDate(2026, 1, 5), QDate(2026, 1, 31), "");
    EXPECT_EQ(m.currency, Currency::leva());
    EXPECT_DOUBLE_EQ(
        m.opening,
        dm->GetQueryResult("SELECT SUMM FROM CALC_SALDO(1, '04.01.2026', '')", false).toDouble());
    EXPECT_DOUBLE_EQ(m.opening, 1049.97);
    EXPECT_FALSE(m.switchDay.isValid());
}

TEST_F(CurrencyPeriodTest, StockValuesAcrossTheSwitch) {
    insertRow(*dm, "RATIO", {{"RDATE", QDate(2025, 1, 2)}, {"REUR", 1.95583}, {"RUSD", 1.7}});
    const qint64 copper =
        insertRow(*dm, "PL", {{"PID", 0}, {"TEXT", "Мед"}, {"P1", 3.91166}, {"P2", 2.0}});
    const qint64 brass = insertRow(*dm, "PL", {{"PID", 0}, {"TEXT", "Месинг"}, {"P1", 1.0}});
    line(document(0, QDate(2025, 12, 30)), copper, 10, 3.91);  // 39.10 лв. = 19.99 EUR
    line(document(0, QDate(2025, 12, 31)), copper, 1, 0.01);
    const qint64 mixed = document(0, QDate(2026, 1, 2));
    line(mixed, copper, 5, 2.0);
    line(mixed, brass, 4, 0.5);
    line(document(1, QDate(2026, 1, 3)), copper, 2, 2.5);

    const QDate from(2025, 12, 1), to(2026, 1, 31);
    const currency::StockValues euro(*dm, 1, from, to);
    EXPECT_EQ(euro.currency(), Currency::euro());
    EXPECT_TRUE(euro.converted());
    EXPECT_DOUBLE_EQ(euro.incoming(copper), 30.0);  // 19.99 + 0.01 + 10.00
    EXPECT_DOUBLE_EQ(euro.outgoing(copper), 5.0);
    EXPECT_DOUBLE_EQ(euro.incoming(brass), 2.0);
    EXPECT_DOUBLE_EQ(euro.price(copper), 2.0);
    EXPECT_DOUBLE_EQ(euro.price(brass), 0.51129);
    const QVariantMap row = nal(from, to, copper);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_DOUBLE_EQ(row["KSQTY"].toDouble(), 14);
    EXPECT_DOUBLE_EQ(row["KSQTY"].toDouble() * euro.price(copper), 28.0);

    // A leva period, or no euro at all: the procedure's own values.
    for (const auto& [account, end] :
         {std::pair{Account(kSwitch), QDate(2025, 12, 31)}, std::pair{Account(), to}}) {
        ASSERT_TRUE(currency::saveAccount(*dm, account));
        const currency::StockValues leva(*dm, 1, from, end);
        const QVariantMap own = nal(from, end, copper);
        EXPECT_EQ(leva.currency(), Currency::leva());
        EXPECT_FALSE(leva.converted());
        EXPECT_NEAR(leva.incoming(copper), own["DTPRC"].toDouble(), 1e-9);
        EXPECT_NEAR(leva.outgoing(copper), own["KTPRC"].toDouble(), 1e-9);
        EXPECT_DOUBLE_EQ(leva.price(copper), own["NOMPRC"].toDouble());
    }
}

}  // namespace
