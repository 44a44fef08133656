#include <QAction>

#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "exchange/params_Import.h"
#include "exchange/params_export.h"
#include "shell/form_main.h"
#include "widgets/combo_helpers.h"
#include "widgets/tree_list.h"

void TmainForm::buildExchangeCommands() {
    connect(mnuExport, &QAction::triggered, this, [this] {
        TparamsExport dialog(dm, this);
        dialog.exec();
    });
    connect(mnuImport, &QAction::triggered, this, [this] {
        {
            TparamsImport dialog(dm, this);
            dialog.exec();
        }
        // The merged documents and any new articles show at once.
        reloadList(int(ComboSelectedID(boxSkl)), activeTab(), listDateTo, listDateFrom, -1);
        const qint64 focus = cxTreeLeft->focusedId();
        try {
            IBQuery0.open();
        } catch (const fb::DbError& e) {
            prompter().message(e.message());
        }
        if (focus == 0 || !cxTreeLeft->focusId(focus)) cxTreeLeft->focusFirst();
    });
}
