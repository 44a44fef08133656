#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/schema_version.h"
#include "scripted_prompter.h"
#include "shell/startup_checks.h"
#include "test_db.h"

// The first start without its database: made on request, empty or the demo.
TEST(FirstStart, MissingDatabaseIsMadeEmptyOrWithTheDemoWhenAsked) {
    initGlobals(QStringLiteral(ZELVANT_BUILD_DIR "/bin/zelvant"), {});
    const struct {
        std::deque<bool> answers;
        bool made;
        bool documents;
    } cases[] = {{{false}, false, false}, {{true, false}, true, false}, {{true, true}, true, true}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("zelvant.dba");
        ScriptedPrompter prompts;
        prompts.confirmAnswers = c.answers;
        offerNewDatabase(path);
        EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join('\n'));
        EXPECT_TRUE(prompts.questions.value(0).startsWith("Няма база данни " + path));
        ASSERT_EQ(QFileInfo::exists(path), c.made);
        if (!c.made) continue;
        Tdm dm;
        ASSERT_TRUE(dm.tryOpenDatabase(path));
        EXPECT_EQ(databaseSchemaVersion(dm), programSchemaVersion());
        EXPECT_EQ(dm.GetQueryResult("SELECT COUNT(*) FROM DOC", false).toInt() > 0, c.documents);
    }
}

TEST(FirstStart, CheckOpensTheDatabaseAsTheProgramWould) {
    initGlobals(QStringLiteral(ZELVANT_BUILD_DIR "/bin/zelvant"), {});
    TestDb db(TestDb::Content::Demo);
    EXPECT_EQ(checkInstallation(db.path()), 0);
    QTemporaryDir dir;
    EXPECT_EQ(checkInstallation(dir.filePath("missing.fdb")), 1);
}
