#include "nomenclature/sel_Nom.h"

#include "core/dataset.h"
#include "core/list_datasets.h"
#include "nomenclature/tree_columns.h"
#include "widgets/tree_list.h"

TselNom::TselNom(Tdm& dm, QWidget* parent) : TreePicker(dm, "Избор на артикул", parent) {
    defineNomenclatureDataSet(*nomenclatureTree);
    QVector<GridColumn> columns = nomenclatureColumns();
    for (GridColumn& c : columns) c.footer = GridColumn::Footer::None;
    cxTreeLeft->setColumns(columns);
    cxTreeLeft->setDataSet(nomenclatureTree, "ID", "PID");
    start();
}

void TselNom::prepare() {
    if (nomenclatureTree->locate("ID", id)) cxTreeLeft->focusId(id);
}

void TselNom::focusedChanged() {
    // An empty group has no children either, but it is no article.
    if (leafFocused() && !cxTreeLeft->focusedIsTopLevel()) id = cxTreeLeft->focusedId();
}
