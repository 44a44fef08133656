#include "cashbook/kk_columns.h"

#include "core/currency_lists.h"
#include "core/dataset.h"
#include "core/display_format.h"
#include "widgets/grid_columns.h"

QString kkKindText(const QVariant& docType) {
    switch (docType.toInt()) {
        case 0:
            return "ПКО";
        case 1:
            return "РКО";
        default:
            return {};
    }
}

QColor kkTextColor(const QVariant& docType, bool selected) {
    if (selected) return Qt::white;
    return docType.toInt() == 0 ? QColor(Qt::blue) : QColor(Qt::red);
}

namespace {

// An order's amount in the list's currency: an order is in the currency its mark names.
GridColumn orderMoney(const QString& field, const QString& title) {
    GridColumn c = periodMoneyColumn(field, title, title, "0.00;; ", GridColumn::Footer::Sum);
    c.value = [field](const DataSet& ds, int row) {
        return currency::listAmount(ds, row, field, "DOCDATE", "PAYCUR");
    };
    return c;
}

// Wide enough for the caption with its currency ("Приход /EUR/").
GridColumn movement(const QString& field, const QString& title) {
    GridColumn c = orderMoney(field, title);
    c.width = 115;
    return c;
}

}  // namespace

QVector<GridColumn> kkColumns() {
    GridColumn kind = col("DOCTYPE", "Вид", 60);
    kind.text = [](const DataSet& ds, int row) { return kkKindText(ds.valueAt(row, "DOCTYPE")); };
    kind.filterText = kkKindText;
    GridColumn sum = orderMoney("PAYSUM", "Сума");
    sum.visible = false;
    GridColumn printed = col("FPRINTED", "*", 30);
    printed.visible = false;
    return {kind,
            col("DOCDATE", "Дата"),
            col("DOCNUM", "#", 60),
            col("NOTE", "Описание", 180),
            col("CNAME", "МОЛ", 160),
            movement("_PRIHOD", "Приход"),
            movement("_RAZHOD", "Разход"),
            col("PAYCUR", "Вал.", 40),
            col("PAYWAY", "Плащане", 110),
            sum,
            printed,
            hidden("ID"),
            hidden("DOCTEXT")};
}

QString orderCurrencyNote(const currency::Account& account, const QDate& date,
                          const QString& mark) {
    const currency::Currency own = account.ofOrder(date, mark), counted = account.on(date);
    if (own == counted) return QString();
    return QStringLiteral(
               "Ордерът е в %1: в касовата книга се отчита в %2 по фиксирания курс "
               "1 EUR = %3 лв., закръглено до цент.")
        .arg(own.isEuro() ? "евро" : "лева", counted.isEuro() ? "евро" : "лева",
             formatNumber(currency::kLevaPerEuro, "0.00000").replace('.', ','));
}
