#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include "core/currency.h"

class Tdm;

// Period reports in the currency of their period (the currency of its last day): a period
// that spans the switch is shown in euro, each leva record converted once, at the fixed
// rate, to the cent, and the report states that rule (conversionNote). Rows and totals then
// agree, because the totals add the converted rows.
namespace currency {

// The rule printed on a report that converted leva amounts.
QString conversionNote();

// Adds the amounts of a period report, each converted as its record's date asks.
class PeriodTotal {
public:
    PeriodTotal(const Account& account, const QDate& from, const QDate& to)
        : account_(account), currency_(account.ofPeriod(from, to)) {}
    Currency currency() const { return currency_; }
    // The record's amount as the report shows it; added to the total.
    double add(double amount, const QDate& date);
    double total() const { return total_; }
    bool converted() const { return converted_; }  // some record was of the other currency

private:
    Account account_;
    Currency currency_;
    double total_ = 0;
    bool converted_ = false;
};

// The cash book (KASA rows, CALC_SALDO balance) of a site (0 = all) over from..to whose
// descriptions contain `note`, in the period's currency.
struct CashBookMoney {
    Currency currency;
    // The balance carried into the period: CALC_SALDO of the day before; in euro the leva
    // balance at the switch converted once plus the euro orders since.
    double opening = 0;
    // A period that spans the switch: on switchDay the balance is set to the leva balance at
    // the switch converted, which differs from the converted orders by the rounding of each
    // order; switchAdjustment (to add on that day, may be 0) makes up the difference.
    QDate switchDay;
    double switchAdjustment = 0;
};
// Database errors reach the caller.
CashBookMoney cashBookMoney(Tdm& dm, int siteId, const QDate& from, const QDate& to,
                            const QString& note);

// The values of the stock procedure NAL(from, to, site) in the period's currency. NAL prices
// in leva and adds line totals whatever their currency; in a euro period the report takes
// these instead (its quantities stay NAL's):
//   NOMPRC = price(NOMID)       the article's price in euro with the rates of `to`
//   NSPRC  = NSQTY × NOMPRC     KSPRC = KSQTY × NOMPRC
//   DTPRC  = incoming(NOMID)    KTPRC = outgoing(NOMID): line totals of the period, each
//                               leva document's lines of the article converted once
// In a leva period they equal NAL's own values.
class StockValues {
public:
    StockValues(Tdm& dm, int siteId, const QDate& from, const QDate& to);
    Currency currency() const { return currency_; }
    double price(qint64 article) const { return prices_.value(article); }
    double incoming(qint64 article) const { return incoming_.value(article); }
    double outgoing(qint64 article) const { return outgoing_.value(article); }
    bool converted() const { return converted_; }  // some leva document was converted

private:
    Currency currency_;
    QHash<qint64, double> prices_, incoming_, outgoing_;
    bool converted_ = false;
};

}  // namespace currency
