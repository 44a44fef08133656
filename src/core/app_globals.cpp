#include "core/app_globals.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

AppGlobals& globals() {
    static AppGlobals instance;
    return instance;
}

QString AppGlobals::programFolder() const {
    return QFileInfo(programPath).absolutePath();
}

QString AppGlobals::dataFile(const QString& extension) const {
    return dataFolder + '/' + QFileInfo(programPath).completeBaseName() + extension;
}

void initGlobals(const QString& programPath, const QStringList& arguments) {
    AppGlobals& g = globals();
    g.programPath = QFileInfo(programPath).absoluteFilePath();
    const QString name = QFileInfo(programPath).completeBaseName();
    const QString folder = g.programFolder();
    const QString shared = QDir::cleanPath(folder + "/../share/" + name);
    const bool installed =
        !QFileInfo::exists(folder + "/frx") && QFileInfo::exists(shared + "/frx");
    if (installed) {
        g.sharedFolder = shared;
        g.dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + name;
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + name;
        QDir().mkpath(g.dataFolder);
        QDir().mkpath(config);
        g.settingsFileName = config + '/' + name + ".ini";
    } else {
        g.sharedFolder = g.dataFolder = folder;
        g.settingsFileName = g.dataFile(".ini");
    }
    g.logFileName = g.dataFile(".log");
    const QString first = arguments.value(0);
    g.databaseName = first.isEmpty() ? g.dataFile(".dba") : first;
    QSettings ini(g.settingsFileName, QSettings::IniFormat);
    g.userName = ini.value("main/username").toString();
}

void pinLocalTimeZone() {
#ifdef __GLIBC__
    // ":/etc/localtime" is the zone glibc reads when TZ is unset, named once.
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists("/etc/localtime"))
        qputenv("TZ", ":/etc/localtime");
#endif
}
