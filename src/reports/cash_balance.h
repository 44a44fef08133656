#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/currency.h"

namespace fb {
class Transaction;
}

// The running balance of the cash book, day after day in date order. An
// amount is in the currency of its day; at the first euro day the leva
// balance is converted once at the fixed rate, as the cash in the box was.
struct CashBalance {
    currency::Account account;
    double opening = 0;
    currency::Currency openingCurrency;
    double balance = 0;
    currency::Currency current;
    // Of the step just made: the balance before it and, on the step where
    // the book passes to the euro, the leva balance converted.
    double before = 0;
    QVariant converted;

    void start(const currency::Account& a, double amount, currency::Currency c);
    void step(const QDate& day, double receipts, double expenses);
    double closing(const QDate& lastDay) const;
};

// Texts of the program's own as an SQL list: 'A', 'B'.
QString sqlTextList(const QStringList& texts);

// An order's amount as the book counts it, in SQL over KK's DOCDATE and
// PAYCUR with :PEURO the euro's first day (cashEuroDay): in the currency of
// its day, an order whose mark names the other currency converted once at
// the fixed rate, to the cent.
QString cashCountedAmount(const QString& amount);
// No euro day: every date is a leva one.
QDate cashEuroDay(const currency::Account& account);

// The cash balance carried into `from` (CALC_SALDO on its eve, the orders
// marked in the other currency counted as the book counts them) in the
// currency of that day: from the switch on, the leva part is converted once,
// as of the switch. Database errors reach the caller.
double cashOpening(fb::Transaction& tr, const currency::Account& account, qint64 site,
                   const QDate& from, const QString& note);
// The same for several sites (0: all of them together) at once.
QHash<qint64, double> cashOpenings(fb::Transaction& tr, const currency::Account& account,
                                   const QList<qint64>& sites, const QDate& from,
                                   const QString& note);
