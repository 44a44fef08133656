#include "core/settings_file.h"

#include <QFile>
#include <QSettings>

void prepareSettingsFile(const QString& path) {
    QFile f(path);
    if (f.exists() || !f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QString exposedSettingsWarning(const QString& path) {
    if (!QFile::exists(path)) return {};
    if (QSettings(path, QSettings::IniFormat).value("database/password").toString().isEmpty())
        return {};
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    if (!(QFile::permissions(path) & others)) return {};
    return QStringLiteral(
               "Файлът с настройките %1 съдържа паролата за базата данни, а могат да го четат и "
               "други потребители на компютъра. Оставете го достъпен само за собственика му "
               "(chmod 600).")
        .arg(path);
}
