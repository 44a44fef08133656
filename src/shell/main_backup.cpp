#include <QAction>

#include "core/app_globals.h"
#include "shell/database_backup.h"
#include "shell/form_main.h"

void TmainForm::buildBackupCommand() {
    connect(mnuBackup, &QAction::triggered, this,
            [this] { backupWorkingDatabase(this, globals().databaseName); });
}
