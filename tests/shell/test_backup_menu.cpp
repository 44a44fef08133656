#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "core/app_globals.h"
#include "scripted_prompter.h"
#include "shell/database_backup.h"
#include "test_db.h"

// "Архивиране на базата" on the database the program has open: a progress
// window while it works, then where the checked backup is.
TEST(BackupMenu, BacksUpTheOpenDatabaseBesideItAndSaysWhere) {
    QTemporaryDir dir;
    initGlobals(QStringLiteral(ZELVANT_BUILD_DIR "/bin/zelvant"), {});
    TestDb db(TestDb::Content::Demo);
    auto seat = db.connect();
    ScriptedPrompter prompts;
    bool shot = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w);
                progress && progress->isVisible() && !shot)
                shot = progress->grab().save(ZELVANT_BUILD_DIR "/screen-backup-progress.png");
    });
    look.start(1);
    const QString file = backupWorkingDatabase(nullptr, db.path());
    ASSERT_FALSE(file.isEmpty()) << qPrintable(prompts.messages.join('\n'));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(db.path()).absolutePath() + "/backup");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("проверен")) << qPrintable(prompts.messages[0]);
    EXPECT_TRUE(prompts.messages[0].contains(file));
    EXPECT_TRUE(shot);

    prompts.messages.clear();
    EXPECT_TRUE(backupWorkingDatabase(nullptr, "yardserver:/var/lib/zelvant.fdb").isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("zelvant-db backup /var/lib/zelvant.fdb"));
}
