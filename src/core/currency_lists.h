#pragma once

#include <QString>
#include <QVariant>

#include "core/currency.h"

class DataSet;

// The lists of the main window in the currency of the period they show (their data set's
// :PLODATE..:PHIDATE): a record of the other currency is converted once, at the fixed rate,
// to the cent, so the rows and their footer agree.
namespace currency {

Currency listCurrency(const DataSet& ds);
// The amount of one row in the list's currency; NULL stays NULL. With `markField` the row
// is in the currency its mark names (a cash order's PAYCUR), else in that of its date.
QVariant listAmount(const DataSet& ds, int row, const QString& field,
                    const QString& dateField = QStringLiteral("DOCDATE"),
                    const QString& markField = {});
// The caption of an amount column: `levaCaption` while the list is in leva (the captions the
// operators know, "Сума /лв/", "Приход"), else `title` and the currency ("Сума /EUR/").
QString listCaption(const DataSet& ds, const QString& title, const QString& levaCaption);

}  // namespace currency
