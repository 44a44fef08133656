#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "reports/params_lists.h"
#include "reports/print_ui.h"
#include "shell/form_main.h"

namespace {

// The entry of the "Справки" menu with this caption, in whichever submenu it is.
QAction* reportEntry(QMenuBar* bar, const QString& caption) {
    for (QAction* top : bar->actions()) {
        if (top->text() != "Справки" || !top->menu()) continue;
        for (QAction* group : top->menu()->actions()) {
            if (!group->menu()) continue;
            for (QAction* a : group->menu()->actions())
                if (a->text() == caption) return a;
        }
    }
    return nullptr;
}

}  // namespace

void TmainForm::buildListWindows() {
    auto wire = [this](const char* name, const QString& caption, auto open) {
        QAction* a = reportEntry(menuBar(), caption);
        if (!a) return;
        a->setObjectName(name);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, open] {
            auto window = open();
            runModal(*window);
        });
    };
    wire("repoMPSList", "Списък ИУМПС (подробен)",
         [this] { return std::make_unique<TparamsMPSList>(dm_, this); });
    wire("repoMPS_spis_izd_udo", "Списък издадени удостоверения ИУМПС",
         [this] { return std::make_unique<TparamsMPSspisizdudo>(dm_, currentSiteId_, this); });
    wire("repoRazkomDt", "Приходи от разкомплектоване ИУМПС",
         [this] { return std::make_unique<TparamsRazkomDt>(dm_, this); });
    wire("repoEEOList", "Списък ИУЕЕО",
         [this] { return std::make_unique<TparamsEEOList>(dm_, this); });
}
