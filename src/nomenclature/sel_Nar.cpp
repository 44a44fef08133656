#include "nomenclature/sel_Nar.h"

#include "core/dataset.h"
#include "widgets/grid_columns.h"
#include "widgets/tree_list.h"

TselNar::TselNar(Tdm& dm, QWidget* parent) : TreePicker(dm, "Наредба по чл.3 от ЗУО", parent) {
    IBQuery0->setSelectSql("SELECT ID, PID, CODE, TEXT FROM NAR WHERE VOID=0 ORDER BY CODE");
    cxTreeLeft->setColumns(
        {hidden("ID"), hidden("PID"), col("CODE", "КОД", 90), col("TEXT", "Наименование", 420)});
    cxTreeLeft->setDataSet(IBQuery0, "ID", "PID");
    start();
}

void TselNar::prepare() {
    const QString wanted = code1;
    id = pid = -1;
    for (int r = 0; r < IBQuery0->rowCount(); ++r) {
        if (IBQuery0->valueAt(r, "CODE").toString() == wanted) {
            cxTreeLeft->focusId(IBQuery0->valueAt(r, "ID").toLongLong());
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
    id = IBQuery0->value("ID").toLongLong();
    pid = IBQuery0->value("PID").toLongLong();
    code1 = IBQuery0->value("CODE").toString();
    text1 = IBQuery0->value("TEXT").toString();
}
