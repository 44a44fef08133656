#include "nomenclature/tree_columns.h"

#include "widgets/grid_columns.h"

QVector<GridColumn> nomenclatureColumns() {
    GridColumn text = col("TEXT", "Артикул", 220);
    text.footer = GridColumn::Footer::Count;
    GridColumn price = moneyColumn("_SELL_PRICE", "цена", "0.00000;; ");
    GridColumn line = moneyColumn("_LINE_PRICE", "нов ред", "0.00;; ");
    GridColumn code = col("CODE1", "КОД", 80);
    GridColumn codeName = col("TEXT1", "НАИМЕНОВАНИЕ", 200);
    code.visible = codeName.visible = false;
    return {hidden("ID"),
            hidden("PID"),
            text,
            hidden("P1"),
            hidden("P2"),
            hidden("P3"),
            price,
            col("_VALUTA", "вал", 40),
            line,
            col("_LINE_VALUTA", "вал", 40),
            col("MR", "м/ка", 50),
            code,
            codeName};
}
