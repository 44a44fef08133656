#include "reports/doc_printing.h"

#include <QAction>

#include "core/busy_flag.h"
#include "core/dataset.h"
#include "core/main_data.h"
#include "reports/print_DocIn.h"
#include "widgets/doc_kind.h"
#include "widgets/doc_tab.h"
#include "widgets/grid_view.h"

namespace {

// A purchase or sale tab as printing sees it.
class TabPrintHost : public DocPrintHost {
public:
    explicit TabPrintHost(DocTab& tab) : tab_(tab) {}
    Tdm& dm() override { return tab_.dm(); }
    DataSet& doc() override { return tab_.dataSet(); }
    int currentDocId() const override { return tab_.currentDocId(); }
    DocView focusedView() const override {
        return tab_.kind().info().docType == 1 ? DocView::Sales : DocView::Purchases;
    }
    ReportSources reportSources() const override {
        return {tab_.siteId(), &tab_.dataSet(), &tab_.data().tblItem};
    }
    int selectedDocCount() const override { return int(tab_.grid()->selectedRows().size()); }
    void loadCurrentDocLines() override {
        tab_.loadDocLines(tab_.dataSet().value("ID").toInt(), true, -1);
    }

private:
    DocTab& tab_;
};

// The purchase or sale print dialog as the lifecycle's print loop sees it.
class PrintDialog : public DocPrintDialog {
public:
    explicit PrintDialog(DocTab& tab) : host_(tab) {
        if (tab.kind().info().docType == 1)
            dialog_ = std::make_unique<TprintDocOut>(host_, tab.dialogParent());
        else
            dialog_ = std::make_unique<TprintDocIn>(host_, tab.dialogParent());
    }
    int show() override { return dialog_->showModal(); }

private:
    TabPrintHost host_;
    std::unique_ptr<TprintDocBase> dialog_;
};

void addPrintCommands(DocTab& tab) {
    tab.addPrintCommand("mnuDocPrint1", "Напечатай избрания документ (ОЧЦМ)", Qt::Key_F5, [&tab] {
        BusyFlag::Scope busy(tab.busy());
        TabPrintHost host(tab);
        printSelectedDocument(host);
    });
    addHiddenPrintCommands(tab,
                           {
                               {"mnuDocPrint3", "Напечатай протокол за обработка (ОЧЦМ)"},
                               {"mnuDocPrint2", "Напечатай протокол за фактура (ОЧЦМ)"},
                               {"mnuDocPrint4", "Напечатай договор за покупко-продажба (ОЧЦМ)"},
                               {"mnuPrint5", "Напечатай фактура (продажба ОЧЦМ)"},
                               {"mnuPrint6", "Напечатай декларация (авточасти от ИУМПС)"},
                           });
}

}  // namespace

void addHiddenPrintCommands(DocTab& tab,
                            std::initializer_list<std::pair<const char*, const char*>> items) {
    for (const auto& [name, caption] : items) {
        QAction* a = tab.addPrintCommand(name, caption, {}, [] {});
        a->setVisible(false);
        a->setEnabled(false);
    }
}

void addDocPrinting(DocKind& kind) {
    kind.printDialog = [](DocTab& tab) { return std::make_unique<PrintDialog>(tab); };
    kind.printCommands = addPrintCommands;
}
