#pragma once

#include <QColor>
#include <QVector>

#include "core/currency.h"
#include "widgets/grid_view.h"

QVector<GridColumn> kkColumns();
QString kkKindText(const QVariant& docType);  // "ПКО" / "РКО"
// Receipts blue, expenses red, white on a selected cell.
QColor kkTextColor(const QVariant& docType, bool selected);

// Said at the currency box of an order whose mark names another currency than its
// date's: how the cash book counts it. Empty otherwise.
QString orderCurrencyNote(const currency::Account& account, const QDate& date, const QString& mark);
