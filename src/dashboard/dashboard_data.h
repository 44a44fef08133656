#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/currency.h"

namespace fb {
class Transaction;
}

// What the dashboard asks: a site (0 = all) and a period, the day whose stock
// is shown, and the currency of account as the seat knows it.
struct DashboardQuery {
    qint64 site = 0;
    QDate from, to;
    QDate stockDay;
    currency::Account account;
};

// Tonnes count the lines of articles measured in кг or т (as the waste
// records count them); amounts are in the
// period's currency, each document converted once across the switch.
struct GroupFigures {
    double tonnes = 0, amount = 0;
};

// Purchases or sales of the period by month and top group of the
// nomenclature. Empty (no groups) when the period has no counted line.
struct MonthlyFlow {
    QList<QDate> months;                   // the first day of each month of the period
    QStringList groups;                    // the groups with any line, by name
    QVector<QVector<GroupFigures>> cells;  // [month][group]
    bool isEmpty() const { return groups.isEmpty(); }
    GroupFigures monthTotal(int month) const;
};

// The stock of a group on the stock day, valued as the stock report values it.
struct StockGroup {
    QString group;
    double tonnes = 0, value = 0;
};

// One day of a site's cash paid in cash: receipts and expenses, and the
// balance at the end of the day as the cash book carries it, all in the
// period's currency.
struct CashDay {
    QDate day;
    double receipts = 0, expenses = 0, balance = 0;
};

struct CashSite {
    qint64 id = 0;
    QString name;
    double opening = 0;   // carried into the first day, in the period's currency
    QList<CashDay> days;  // every day of the period
};

// A counterparty of the period: one ЕГН for persons, one ЕИК for companies
// (by name where the number is a placeholder or missing).
struct Counterparty {
    QString key, name;
    double amount = 0;
};

struct DashboardData {
    DashboardQuery query;
    currency::Currency currency;  // of the period's amounts
    QString conversionRule;       // set when the period spans the switch
    MonthlyFlow purchases, sales;
    QList<StockGroup> stock;  // by name; groups with no stock left out
    currency::Currency stockCurrency;
    QList<CashSite> cash;
    QList<Counterparty> suppliers, buyers;  // the ten largest, largest first
    // The articles of the period's lines that tonnes leave out: "Акумулатори (бр.)".
    QStringList otherUnits;
    bool isEmpty() const;
};

// Reads every series of the dashboard on the given transaction. Database
// errors reach the caller.
DashboardData loadDashboard(fb::Transaction& tr, const DashboardQuery& query);

// The parts, each one grouped statement (the stock: NAL; the cash: CALC_SALDO
// and one statement), for the benchmarks and the tests.
namespace dashboard {
void readFlows(fb::Transaction& tr, DashboardData& data);
void readStock(fb::Transaction& tr, DashboardData& data);
void readCash(fb::Transaction& tr, DashboardData& data);
void readCounterparties(fb::Transaction& tr, DashboardData& data);
}  // namespace dashboard
