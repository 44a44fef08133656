#include "vehicles/mps_columns.h"

#include "widgets/grid_columns.h"

QVector<GridColumn> mpsColumns() {
    return {printedColumn(false),
            col("DOCNUM", "№", 60),
            col("DOCDATE", "Дата"),
            col("REGNO", "Рег.№"),
            hidden("CHASIS", "Шаси №"),
            hidden("ENGINE", "Двигател №"),
            col("MARKA", "Марка", 100),
            col("MODEL", "Модел", 100),
            hidden("CNAME", "Собственик"),
            col("PAYWAY", "Плащане", 110),
            periodMoneyColumn("PAYSUM", "Сума", "Сума", "0.00;; ", GridColumn::Footer::Sum),
            col("PAYCUR", "Вал.", 40),
            annulColumn("Ан."),
            col("RAZKOMNUM", "Разк.№", 60),
            col("RAZKOMDATE", "Разк.дата"),
            hidden("ID"),
            hidden("SKLID"),
            hidden("DOCTYPE"),
            hidden("DOCVOID"),
            hidden("DOCID")};
}
