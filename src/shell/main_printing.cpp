#include <QAction>
#include <QMenu>

#include "reports/print_DocIn.h"
#include "shell/form_main.h"
#include "widgets/grid_view.h"

namespace {

class MainPrintHost : public DocPrintHost {
public:
    explicit MainPrintHost(TmainForm& form) : form_(form) {}
    Tdm& dm() override { return form_.dm; }
    DataSet& doc() override { return form_.tblDoc; }
    int currentDocId() const override { return form_.currentDocId(); }
    DocView focusedView() const override {
        const GridView* view = form_.activeView();
        if (view == form_.cxDocsIn) return DocView::Purchases;
        if (view == form_.cxDocsOut) return DocView::Sales;
        return DocView::None;
    }
    ReportSources reportSources() const override {
        return {form_.currentSiteId, &form_.tblDoc, &form_.tblItem};
    }

private:
    TmainForm& form_;
};

// The purchase or sale print dialog as the lifecycle's print loop sees it.
class PrintDialog : public DocPrintDialog {
public:
    PrintDialog(TmainForm& form, int docType) : host_(form) {
        if (docType == 1)
            dialog_ = std::make_unique<TprintDocOut>(host_, &form);
        else
            dialog_ = std::make_unique<TprintDocIn>(host_, &form);
    }
    int show() override { return dialog_->showModalTag(); }

private:
    MainPrintHost host_;
    std::unique_ptr<TprintDocBase> dialog_;
};

}  // namespace

void TmainForm::buildPrintCommands() {
    QAction* others = nullptr;
    for (QAction* a : popDoc->actions())
        if (a->text() == "Други документи ...") others = a;

    QList<QAction*> items;
    QAction* print = addCommand(popDoc, "Напечатай избрания документ (ОЧЦМ)", Qt::Key_F5, [this] {
        BusyScope busy(*this);
        MainPrintHost host(*this);
        printSelectedDocument(host);
    });
    print->setObjectName("mnuDocPrint1");
    items << print;
    // Reached through the print dialogs only.
    const std::pair<const char*, const char*> hidden[] = {
        {"mnuDocPrint3", "Напечатай протокол за обработка (ОЧЦМ)"},
        {"mnuDocPrint2", "Напечатай протокол за фактура (ОЧЦМ)"},
        {"mnuDocPrint4", "Напечатай договор за покупко-продажба (ОЧЦМ)"},
        {"mnuPrint5", "Напечатай фактура (продажба ОЧЦМ)"},
        {"mnuPrint6", "Напечатай декларация (авточасти от ИУМПС)"},
    };
    for (const auto& [name, caption] : hidden) {
        QAction* a = popDoc->addAction(caption);
        a->setObjectName(name);
        a->setVisible(false);
        a->setEnabled(false);
        items << a;
    }
    if (others) {
        for (QAction* a : items) {
            popDoc->removeAction(a);
            popDoc->insertAction(others, a);
        }
    }
    // The grids take the new shortcut as they took the menu's others.
    for (GridView* g : {cxDocsIn, cxDocsOut}) g->setContextMenu(popDoc);
}

std::unique_ptr<DocPrintDialog> TmainForm::createPrintDialog(int docType) {
    return std::make_unique<PrintDialog>(*this, docType);
}
