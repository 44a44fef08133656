#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/app_globals.h"

namespace {

// The user's folders of QStandardPaths, pointed at the test's own for its length.
// The globals are given back as they were when the test ends.
struct UserFolders {
    explicit UserFolders(const QString& root) : saved(globals()) {
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    }
    ~UserFolders() {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        globals() = saved;
    }
    const AppGlobals saved;
};

}  // namespace

// Run from a build tree the program keeps everything beside itself; installed
// (templates under ../share/zelvant) it writes only into the user's folders.
TEST(AppGlobals, BuildTreeKeepsFilesBesideTheProgramInstalledUsesTheUsersFolders) {
    QTemporaryDir root;
    UserFolders user(root.path());
    const QString tree = root.filePath("build/bin"), usr = root.filePath("usr");
    ASSERT_TRUE(QDir().mkpath(tree + "/frx") && QDir().mkpath(usr + "/bin") &&
                QDir().mkpath(usr + "/share/zelvant/frx"));

    initGlobals(tree + "/zelvant", {});
    EXPECT_EQ(globals().dataFolder, tree);
    EXPECT_EQ(globals().sharedFolder, tree);
    EXPECT_EQ(globals().settingsFileName, tree + "/zelvant.ini");
    EXPECT_EQ(globals().databaseName, tree + "/zelvant.dba");

    initGlobals(usr + "/bin/zelvant", {});
    EXPECT_EQ(globals().sharedFolder, usr + "/share/zelvant");
    EXPECT_EQ(globals().dataFolder, root.filePath("data/zelvant"));
    EXPECT_EQ(globals().settingsFileName, root.filePath("config/zelvant/zelvant.ini"));
    EXPECT_EQ(globals().logFileName, root.filePath("data/zelvant/zelvant.log"));
    EXPECT_EQ(globals().databaseName, root.filePath("data/zelvant/zelvant.dba"));
    EXPECT_EQ(globals().dataFile(".jpg"), root.filePath("data/zelvant/zelvant.jpg"));
    EXPECT_TRUE(QFileInfo(globals().dataFolder).isDir());
    EXPECT_TRUE(QFileInfo(root.filePath("config/zelvant")).isDir());

    initGlobals(usr + "/bin/zelvant", {"yard:/srv/zelvant.fdb"});
    EXPECT_EQ(globals().databaseName, "yard:/srv/zelvant.fdb");
}
