#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "reports/params_cash.h"
#include "reports/params_waste.h"
#include "reports/print_ui.h"
#include "shell/form_main.h"

// The records the law asks of the yard, in a group of "Справки" of their own.
void TmainForm::buildComplianceReports() {
    QMenu* group = nullptr;
    for (QAction* top : menuBar()->actions())
        if (top->menu() && top->text() == "Справки") group = top->menu()->addMenu("ОТЧЕТНОСТ");
    if (!group) return;
    auto add = [this, group](const char* name, const QString& caption, auto makeDialog) {
        QAction* a = group->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, makeDialog] {
            auto dialog = makeDialog(reportContext());
            runModal(*dialog);
        });
    };
    add("repoWasteBook", "Отчетна книга за отпадъци", [this](const ReportContext& c) {
        return std::make_unique<TparamsWasteBook>(dm_, c, this);
    });
    add("repoWasteSummary", "Годишен отчет за отпадъците", [this](const ReportContext& c) {
        return std::make_unique<TparamsWasteSummary>(dm_, c, this);
    });
    group->addSeparator();
    add("repoCashPersons", "Плащания в брой на физически лица", [this](const ReportContext& c) {
        return std::make_unique<TparamsCashPersons>(dm_, c, this);
    });
}
