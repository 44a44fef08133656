#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/settings_file.h"

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kEveryoneReads = kOwnerOnly | QFile::ReadGroup | QFile::ReadOther;

QFile::Permissions modeOf(const QString& path) {
    // The user bits come in twice: as the owner's and as the current user's.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

}  // namespace

TEST(SettingsFile, ACreatedFileIsTheOwnersAndStaysSoWhenWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zelvant.ini");
    prepareSettingsFile(path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue("database/password", "secret");
        ini.setValue("main/username", "ИВАН");
    }
    EXPECT_EQ(modeOf(path), kOwnerOnly);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("main/username").toString(), "ИВАН");
    EXPECT_EQ(exposedSettingsWarning(path), QString());

    // An existing file keeps what its owner made of it.
    QFile::setPermissions(path, kEveryoneReads);
    prepareSettingsFile(path);
    EXPECT_EQ(modeOf(path), kEveryoneReads);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("database/password").toString(),
              "secret");
}

TEST(SettingsFile, AReadablePasswordIsReported) {
    QTemporaryDir dir;
    struct Case {
        const char* password;
        QFile::Permissions mode;
        bool warned;
    };
    const Case cases[] = {
        {"secret", kEveryoneReads, true},
        {"secret", kOwnerOnly | QFile::ReadGroup, true},
        {"secret", kOwnerOnly, false},
        {"", kEveryoneReads, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("zelvant%1.ini").arg(++n));
        {
            QSettings ini(path, QSettings::IniFormat);
            ini.setValue("main/username", "ИВАН");
            if (*c.password) ini.setValue("database/password", c.password);
        }
        QFile::setPermissions(path, c.mode);
        const QString warning = exposedSettingsWarning(path);
        EXPECT_EQ(!warning.isEmpty(), c.warned) << n;
        if (c.warned) {
            EXPECT_TRUE(warning.contains(path)) << warning.toStdString();
            EXPECT_TRUE(warning.contains("паролата за базата данни"));
        }
    }
    EXPECT_EQ(exposedSettingsWarning(dir.filePath("missing.ini")), QString());
}
