#include "shell/database_backup.h"

#include <QApplication>
#include <QProgressDialog>

#include "core/app_globals.h"
#include "core/firebird/service.h"
#include "core/prompter.h"
#include "dbtool/db_tool.h"

QString backupWorkingDatabase(QWidget* parent, const QString& database) {
    if (!fb::DatabaseName::parse(database).host.isEmpty()) {
        prompter().message(QStringLiteral("Базата е на сървър: архивира се на сървъра с командата\n"
                                          "zelvant-db backup %1")
                               .arg(fb::DatabaseName::parse(database).path));
        return {};
    }
    QProgressDialog progress(QStringLiteral("Архивиране на базата..."), QString(), 0, 0, parent);
    progress.setWindowTitle(QApplication::applicationName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    progress.show();
    auto say = [&](const QString& line) {
        progress.setLabelText(line.section('\n', 0, 0).left(100));
        QApplication::processEvents();
    };
    DbTool tool(globals().sharedFolder + "/db", say, say);
    try {
        const QString file =
            tool.backup(database, DbTool::defaultBackupFolder(database), DbTool::kDefaultKeep);
        progress.close();
        prompter().message(
            QStringLiteral("Архивът е записан и проверен (възстановява същите данни):\n%1")
                .arg(file));
        return file;
    } catch (const std::exception& e) {  // the database's errors among them, in their own words
        progress.close();
        prompter().message(
            QStringLiteral("Архивирането не успя:\n%1").arg(QString::fromUtf8(e.what())));
    }
    return {};
}
