#include <QMenu>

#include "reports/params_cash.h"
#include "reports/params_waste.h"
#include "shell/form_main.h"

// The records the law asks of the yard, in a group of "Справки" of their own.
void TmainForm::buildComplianceReports() {
    QMenu* group = mnuReports->addMenu("ОТЧЕТНОСТ");
    addReportEntry(group, "repoWasteBook", "Отчетна книга за отпадъци",
                   dialogOf<TparamsWasteBook>());
    addReportEntry(group, "repoWasteSummary", "Годишен отчет за отпадъците",
                   dialogOf<TparamsWasteSummary>());
    group->addSeparator();
    addReportEntry(group, "repoCashPersons", "Плащания в брой на физически лица",
                   dialogOf<TparamsCashPersons>());
}
