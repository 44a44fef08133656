#include "core/app_globals.h"

#include <QFileInfo>
#include <QSettings>

AppGlobals& globals() {
    static AppGlobals instance;
    return instance;
}

QString AppGlobals::programFolder() const {
    return QFileInfo(programPath).absolutePath();
}

QString AppGlobals::besideProgram(const QString& extension) const {
    const QFileInfo info(programPath);
    return info.absolutePath() + '/' + info.completeBaseName() + extension;
}

void initGlobals(const QString& programPath, const QStringList& arguments) {
    AppGlobals& g = globals();
    g.programPath = QFileInfo(programPath).absoluteFilePath();
    g.logFileName = g.besideProgram(".log");
    g.settingsFileName = g.besideProgram(".ini");
    const QString first = arguments.value(0);
    g.databaseName = first.isEmpty() ? g.besideProgram(".dba") : first;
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
