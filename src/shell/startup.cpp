#include "shell/startup.h"

#include <QApplication>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/main_data.h"
#include "core/prompter.h"
#include "core/settings_file.h"
#include "shell/form_Login.h"
#include "shell/form_main.h"
#include "shell/qt_prompter.h"
#include "shell/translations.h"

int runProgram(QApplication& app) {
    initGlobals(QApplication::applicationFilePath(), app.arguments().mid(1));
    prepareSettingsFile(globals().settingsFileName);
    QApplication::setApplicationName(QStringLiteral("Zelvant 2014.7"));
    installBulgarianTranslations();
    QtPrompter qtPrompter;
    setPrompter(&qtPrompter);
    if (const QString warning = exposedSettingsWarning(globals().settingsFileName);
        !warning.isEmpty())
        prompter().message(warning);

    Tdm dm;
    int result = 0;
    bool loggedIn = false;
    {
        TformLogin login(dm);
        loggedIn = login.exec() == QDialog::Accepted;
    }
    if (loggedIn)
        ShowWait("Свързване...", "Моля изчакайте...");
    else
        dm.sessionOpen = false;
    if (dm.db().isOpen() && dm.sessionOpen) {
        MainData data(dm);
        TmainForm form(dm, data);
        HideWait();
        form.show();
        result = QApplication::exec();
    } else {
        HideWait();
    }
    setPrompter(nullptr);
    return result;
}
