/*
 * Builds the column list of the WEEE reception grid from the shared column helpers. The entries
 * made with hidden() close the list after the ones meant for display, and a call returns a fresh
 * list.
 */
#include "weee/eeo_columns.h"

#include "widgets/grid_columns.h"

QVector<GridColumn> eeoColumns() {
    return {printedColumn(false),
            col("DOCNUM", "№", 60),
            col("DOCDATE", "Дата"),
            col("MARKA", "Марка", 100),
            col("MODEL", "Модел", 100),
            col("COMPONENTS", "Компоненти", 160),
            col("PAYWAY", "Плащане", 110),
            periodMoneyColumn("PAYSUM", "Сума", "Сума", "0.00;; ", GridColumn::Footer::Sum),
            col("PAYCUR", "Вал.", 40),
            annulColumn("Ан."),
            hidden("ID"),
            hidden("SKLID"),
            hidden("DOCTYPE"),
            hidden("DOCVOID"),
            hidden("BRAK"),
            hidden("DOCID"),
            hidden("TEGLO"),
            hidden("CNAME", "Доставчик")};
}
