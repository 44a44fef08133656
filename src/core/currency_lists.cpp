#include "core/currency_lists.h"

#include "core/dataset.h"

namespace currency {

Currency listCurrency(const DataSet& ds) {
    return account(ds.dm()).ofPeriod(ds.param("PLODATE").toDate(), ds.param("PHIDATE").toDate());
}

QVariant listAmount(const DataSet& ds, int row, const QString& field, const QString& dateField,
                    const QString& markField) {
    const QVariant v = ds.valueAt(row, field);
    if (v.isNull() || !v.isValid()) return v;
    const Account& acc = account(ds.dm());
    const QDate date = ds.valueAt(row, dateField).toDate();
    const Currency own = markField.isEmpty()
                             ? acc.on(date)
                             : acc.ofOrder(date, ds.valueAt(row, markField).toString());
    return exchange(v.toDouble(), own, listCurrency(ds));
}

QString listCaption(const DataSet& ds, const QString& title, const QString& levaCaption) {
    const Currency c = listCurrency(ds);
    return c.isEuro() ? QStringLiteral("%1 /%2/").arg(title, c.listMark()) : levaCaption;
}

}  // namespace currency
