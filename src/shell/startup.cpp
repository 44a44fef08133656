#include "shell/startup.h"

#include <QApplication>
#include <QMessageBox>

#include "core/app_globals.h"
#include "core/data_module.h"

int runProgram(QApplication& app) {
    initGlobals(QApplication::applicationFilePath(), app.arguments().mid(1));
    QApplication::setApplicationName(QStringLiteral("Zelvant 2014.7"));
    Tdm dm;
    if (!dm.tryOpenDatabase(globals().databaseName)) {
        dm.WriteLog("Cannot open " + globals().databaseName);
        QMessageBox::critical(nullptr, QApplication::applicationName(),
                              "Недостъпна база данни " + globals().databaseName);
        return 1;
    }
    const auto sites = dm.get_skl_list();
    QMessageBox::information(nullptr, QApplication::applicationName(),
                             QStringLiteral("База данни %1: %2 обекта.")
                                 .arg(globals().databaseName)
                                 .arg(sites ? sites->size() : 0));
    return 0;
}
