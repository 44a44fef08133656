#pragma once

#include <QDate>
#include <QString>

#include "core/currency.h"

class DataSet;
class Report;

// The money of a period report. Its totals are in the currency of the
// period's last day; a row is in the currency of its own date. Across the
// switch to the euro each document's leva amount is converted once at the
// fixed rate, rounded to the cent, and the converted amounts are added; the
// report states that rule.
class PeriodMoney {
public:
    PeriodMoney() = default;  // leva, no conversion
    PeriodMoney(const currency::Account& account, const QDate& from, const QDate& to);

    currency::Currency currency() const { return target_; }
    // Rows in the other currency may be among the period's.
    bool spans() const { return spans_; }
    // One document's amount of the given date in the totals' currency.
    double convert(double amount, const QDate& date) const;
    // An article's price from NAL's price in leva: in euro converted with
    // five decimals, as the stock reports show and value it.
    double price(double levaPrice) const;
    // Adds VAL: the sign of each row's own currency, by its date field. The
    // field asks this object, which must outlive the data set's rows.
    void addRowCurrency(DataSet& ds, const QString& dateField) const;
    // The total of an amount over the documents of the rows: consecutive rows
    // with the same key are one document, converted once.
    double total(const DataSet& ds, const QString& key, const QString& date,
                 const QString& amount) const;
    // "valuta": the totals' sign; "valuta_rule": the conversion rule when the
    // period spans the switch; the currency of the amounts in words.
    // `each` names what is converted once: "документ" unless told.
    void apply(Report& report, const QString& each = QStringLiteral("документ")) const;
    QString rule(const QString& each = QStringLiteral("документ")) const;

private:
    currency::Account account_;
    currency::Currency target_;
    bool spans_ = false;
};
