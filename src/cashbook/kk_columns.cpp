#include "cashbook/kk_columns.h"

#include "core/dataset.h"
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

// Wide enough for the caption with its currency ("Приход /EUR/").
GridColumn movement(const QString& field, const QString& title) {
    GridColumn c = periodMoneyColumn(field, title, title, "0.00;; ", GridColumn::Footer::Sum);
    c.width = 115;
    return c;
}

}  // namespace

QVector<GridColumn> kkColumns() {
    GridColumn kind = col("DOCTYPE", "Вид", 60);
    kind.text = [](const DataSet& ds, int row) { return kkKindText(ds.valueAt(row, "DOCTYPE")); };
    kind.filterText = kkKindText;
    GridColumn sum =
        periodMoneyColumn("PAYSUM", "Сума", "Сума", "0.00;; ", GridColumn::Footer::Sum);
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
