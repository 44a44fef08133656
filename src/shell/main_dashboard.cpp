#include <QAction>
#include <QMenu>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "dashboard/form_dashboard.h"
#include "shell/form_main.h"

void TmainForm::buildDashboardCommand() {
    mnuReports->addSeparator();
    repoDashboard = mnuReports->addAction("Табло");
    repoDashboard->setObjectName("repoDashboard");
    repoDashboard->setShortcut(QKeySequence("Ctrl+Shift+D"));
    connect(repoDashboard, &QAction::triggered, this, [this] {
        // One window: asked again, the open one comes to the front.
        auto* window = findChild<TformDashboard*>(QString(), Qt::FindDirectChildrenOnly);
        if (!window)
            window = new TformDashboard(dm_, Tdm::connectParams(globals().databaseName),
                                        currentSiteId_, this);
        window->show();
        window->raise();
        window->activateWindow();
    });
}
