#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "reports/params_KK.h"
#include "reports/params_protocols.h"
#include "reports/params_stock.h"
#include "reports/print_ui.h"
#include "shell/form_main.h"

namespace {

QMenu* reportsGroup(QMenuBar* bar, const QString& title) {
    for (QAction* top : bar->actions()) {
        if (top->text() != "Справки" || !top->menu()) continue;
        for (QAction* group : top->menu()->actions())
            if (group->menu() && group->text() == title) return group->menu();
    }
    return nullptr;
}

QAction* entry(QMenu* group, const QString& caption) {
    if (group)
        for (QAction* a : group->actions())
            if (a->text() == caption) return a;
    return nullptr;
}

template <typename Dialog>
auto dialogOf(TmainForm* form) {
    return [form](const ReportContext& context) {
        return std::make_unique<Dialog>(form->dm(), context, form);
    };
}

}  // namespace

ReportContext TmainForm::reportContext() const {
    return {currentSiteId_, {listDateFrom_.date(), listDateTo_.date()}};
}

void TmainForm::buildReportCommands() {
    auto wire = [this](const QString& group, const char* name, const QString& caption,
                       auto makeDialog) {
        QAction* a = entry(reportsGroup(menuBar(), group), caption);
        if (!a) return;
        a->setObjectName(name);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, makeDialog] {
            auto dialog = makeDialog(reportContext());
            runModal(*dialog);
        });
    };
    wire("ТОЧЦМ", "repoDtKtSdo", "Наличности /количества/", dialogOf<TparamsDtKtSdo>(this));
    wire("ТОЧЦМ", "repoDtKt", "Движение по артикули", dialogOf<TparamsDtKt>(this));
    wire("ТОЧЦМ", "repoDocList1", "Опис на документи по номер", dialogOf<TparamsDocList>(this));
    wire("ТОЧЦМ", "repoDocList2", "Списък документи за приход", dialogOf<TparamsList>(this));
    wire("ТОЧЦМ", "repoProtPok", "Протокол за покупки (обобщен)", dialogOf<TparamsProtPok>(this));
    wire("ТОЧЦМ", "repoProtPokDDS1", "Протокол за покупки (ЗДДФЛ) 10%",
         dialogOf<TparamsProtPokDDS1>(this));
    wire("ТОЧЦМ", "repoProtPokDDS1a", "Протокол за покупки (ЗДДФЛ) 20%",
         dialogOf<TparamsProtPokDDS1a>(this));
    wire("ИУМПС", "repoProtPokMPS1", "Протокол за покупки ИУМПС (ЗДДФЛ) 10%",
         dialogOf<TparamsProtPokMPS1>(this));
    wire("ИУМПС", "repoProtPokMPS1a", "Протокол за покупки ИУМПС (ЗДДС) 20%",
         dialogOf<TparamsProtPokMPS1a>(this));
    wire("КАСА/БАНКА", "repoKK", "Касова книга", dialogOf<TparamsKK>(this));

    // Shown, not usable.
    QMenu* stock = reportsGroup(menuBar(), "ТОЧЦМ");
    if (QAction* a = entry(stock, "Оборотна ведомост")) a->setObjectName("repoObVed");
    if (QAction* a = entry(stock, "Списък документи за разход")) a->setObjectName("repoDocList3");
    // Present, but neither shown nor usable.
    if (QMenu* group = stock) {
        for (const char* caption :
             {"Месечен протокол", "Протокол за покупки/ЗДДС (фирми)", "Протокол за продажби"}) {
            QAction* a = group->addAction(caption);
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
}
