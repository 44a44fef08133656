#include "documents/doc_columns.h"

#include "widgets/grid_columns.h"

namespace {

GridColumn numberColumn() {
    GridColumn c = col("DOCNUM", "№", 70);
    c.footer = GridColumn::Footer::Count;
    c.footerFormat = "0";
    return c;
}

GridColumn companyFlagColumn() {
    GridColumn c = col("CISFIRMA", "ЮЛ", 35);
    c.checkBox = true;
    c.filterText = yesNoText;
    return c;
}

GridColumn sumColumn(GridColumn::Footer footer) {
    return periodMoneyColumn("SUMTOT", "Сума", "Сума /лв/", "0.00;; ", footer);
}

}  // namespace

QVector<GridColumn> purchaseColumns() {
    return {printedColumn(true),
            hidden("ID"),
            hidden("DOCTYPE"),
            numberColumn(),
            col("DOCDATE", "дата"),
            col("CEGN", "ЕГН", 95),
            col("CNAME", "Доставчик", 200),
            col("PAYWAY", "Плащане", 110),
            sumColumn(GridColumn::Footer::Sum),
            companyFlagColumn(),
            col("NINV", "ф-ра №"),
            col("DINV", "дата"),
            hidden("NPRO", "прот."),
            hidden("DPRO", "дата"),
            hidden("SUMQTY", "кол"),
            annulColumn("Ан"),
            hidden("DOCVOID", "Из"),
            hidden("CFIRMA"),
            hidden("DOCTEXT")};
}

QVector<GridColumn> saleColumns() {
    return {printedColumn(true),
            hidden("ID"),
            hidden("DOCTYPE"),
            numberColumn(),
            col("DOCDATE", "дата"),
            col("CNAME", "Клиент", 180),
            col("PAYWAY", "Плащане", 110),
            sumColumn(GridColumn::Footer::None),
            companyFlagColumn(),
            col("CINZDDS", "ИНЗДДС", 100),
            col("CFIRMA", "Фирма", 160),
            col("NINV", "ф-ра"),
            col("DINV", "дата"),
            hidden("NPRO", "прот."),
            hidden("DPRO", "дата"),
            annulColumn("Ан."),
            hidden("DOCVOID"),
            hidden("DOCTEXT")};
}

QVector<GridColumn> lineColumns() {
    GridColumn unit = col("MR", "мярка", 60);
    unit.footer = GridColumn::Footer::Count;
    GridColumn qty = moneyColumn("QTY", "кол", "0.000;; ", GridColumn::Footer::Sum);
    qty.footerFormat = "0.000";
    GridColumn rat = moneyColumn("RAT", "курс", "0.000##;; ");
    rat.visible = false;
    // A weight typed while the seat had a scale.
    GridColumn manual = col("MANUAL", "тегло", 50);
    manual.text = [](const DataSet& ds, int row) {
        return ds.valueAt(row, "MANUAL").toInt() == 1 ? QStringLiteral("ръчно") : QString();
    };
    return {hidden("ID"),
            col("ALT", "Артикул", 260),
            unit,
            qty,
            manual,
            moneyColumn("PRC", "цена", "0.00##;; "),
            rat,
            moneyColumn("TOT", "сума", "0.00", GridColumn::Footer::Sum),
            hidden("DOCID")};
}
