#pragma once

#include <QDate>
#include <QString>

#include "dashboard/dashboard_data.h"

class QChart;

// The dashboard's charts, each built anew from its series. Captions and
// numbers are Bulgarian ("1 234,56"); amounts carry the period's currency.
namespace dashboard {

enum class Measure { Money, Tonnes };

// "1 234,56": the Bulgarian way, whatever the system's locale.
QString bgNumber(double value, int decimals);
QString moneyText(double value, currency::Currency c);
QString tonnesText(double value);

// Purchases or sales per month, stacked by group, in the measure; the other
// measure in each bar's tooltip.
QChart* flowChart(const MonthlyFlow& flow, Measure measure, currency::Currency c);
QChart* stockChart(const QList<StockGroup>& stock, Measure measure, currency::Currency c);
// A line of each site's balance, the receipts and expenses of all as bars.
QChart* cashChart(const QList<CashSite>& cash, currency::Currency c);
QChart* topChart(const QList<Counterparty>& top, currency::Currency c);

// The month as the axis shows it: "яну 2026".
QString monthCaption(const QDate& month);

}  // namespace dashboard
