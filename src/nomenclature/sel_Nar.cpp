#include "nomenclature/sel_Nar.h"

#include "core/dataset.h"
#include "widgets/grid_columns.h"
#include "widgets/tree_list.h"

TselNar::TselNar(Tdm& dm, QWidget* parent) : TreePicker(dm, "Наредба по чл.3 от ЗУО", parent) {
    nomenclatureTree->setSelectSql(
        "SELECT ID, PID, CODE, TEXT FROM NAR WHERE VOID=0 ORDER BY CODE");
    cxTreeLeft->setColumns(
        {hidden("ID"), hidden("PID"), col("CODE", "КОД", 90), col("TEXT", "Наименование", 420)});
    cxTreeLeft->setDataSet(nomenclatureTree, "ID", "PID");
    start();
}

void TselNar::prepare() {
    const QString wanted = code1;
    id = pid = -1;
    for (int r = 0; r < nomenclatureTree->rowCount(); ++r) {
        if (nomenclatureTree->valueAt(r, "CODE").toString() == wanted) {
            cxTreeLeft->focusId(nomenclatureTree->valueAt(r, "ID").toLongLong());
            break;
        }
    }
    focusedChanged();
}

void TselNar::focusedChanged() {
    id = pid = -1;
    code1.clear();
    text1.clear();
    if (!leafFocused()) return;
    // The data set's current row follows the focused node.
    id = nomenclatureTree->value("ID").toLongLong();
    pid = nomenclatureTree->value("PID").toLongLong();
    code1 = nomenclatureTree->value("CODE").toString();
    text1 = nomenclatureTree->value("TEXT").toString();
}
