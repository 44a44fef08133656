#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "core/app_globals.h"
#include "scripted_prompter.h"
#include "shell/form_Login.h"
#include "shell/form_splash.h"
#include "test_db.h"

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        initGlobals(dir.filePath("zelvant"), {db.path()});
        // The security keys are set through a seat of their own.
        auto admin = db.connect();
        admin->cfgSaveInt("security", "disabled", 0);
        admin->cfgSaveStr("security", "user1", "ivan");
        admin->cfgSaveStr("security", "pass1", "тайна");
        admin.reset();
        login = std::make_unique<TformLogin>(dm);
    }
    QString iniUser() {
        return QSettings(globals().settingsFileName, QSettings::IniFormat)
            .value("main/username")
            .toString();
    }
    QStringList log() {
        QFile f(globals().logFileName);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
    TestDb db;
    ScriptedPrompter prompts;
    Tdm dm;
    std::unique_ptr<TformLogin> login;
};

TEST_F(LoginTest, OpensWithTheCommandLineDatabaseFixedAndPasswordFocused) {
    login->show();
    EXPECT_EQ(login->boxDatabase->text(), db.path());
    EXPECT_FALSE(login->boxDatabase->isEnabled());
    EXPECT_EQ(login->boxPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login->focusWidget(), login->boxPassword);
}

TEST_F(LoginTest, UnreachableDatabaseIsReportedAndLogged) {
    login->boxDatabase->setText(dir.filePath("missing.fdb"));
    login->btnOKClick();
    // The second line is the engine's own reason.
    ASSERT_EQ(prompts.messages.size(), 1);
    const QStringList lines = prompts.messages[0].split('\n');
    EXPECT_EQ(lines.value(0), "Недостъпна база данни " + dir.filePath("missing.fdb"));
    EXPECT_TRUE(lines.value(1).contains("missing.fdb")) << lines.value(1).toStdString();
    EXPECT_TRUE(log().value(0).endsWith("Cannot open " + dir.filePath("missing.fdb")));
    EXPECT_NE(login->result(), QDialog::Accepted);
    EXPECT_FALSE(dm.sessionOpen);
}

TEST_F(LoginTest, RefusedUserStaysWithNameTakenButNotSaved) {
    login->show();
    login->boxUsername->setText("ivan");
    login->boxPassword->setText("грешна");
    login->btnOKClick();
    EXPECT_EQ(prompts.messages, QStringList{"Невалиден потребител/парола"});
    EXPECT_TRUE(log().value(0).endsWith("Incorrect username/password combination"));
    EXPECT_EQ(globals().userName, "ivan");
    EXPECT_EQ(iniUser(), "");
    EXPECT_NE(login->result(), QDialog::Accepted);
    EXPECT_EQ(login->focusWidget(), login->boxPassword);

    login->boxPassword->setText("тайна");  // a retry opens the database again and passes
    login->btnOKClick();
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(iniUser(), "ivan");
    EXPECT_TRUE(dm.sessionOpen);
    // What this seat writes names the operator, not the database account.
    const qint64 id = dm.InsertReturningId(
        "INSERT INTO DOC (SKLID, DOCTYPE, DOCNUM) VALUES (1, 0, 1) RETURNING ID");
    EXPECT_EQ(dm.GetQueryResult("SELECT CREATOR FROM DOC WHERE ID=?", false, {id}).toString(),
              "ivan");
}

TEST_F(LoginTest, UnreadableUserListRefusesEveryone) {
    // Each key read used to fall back to "<err>", which then matched "<err>" typed in.
    auto admin = db.connect();
    ASSERT_TRUE(admin->ExecQuery("ALTER TABLE CONFIG ALTER COLUMN VALUE1 TO VALUE2", true));
    admin.reset();
    for (const QString user : {"<err>", "ivan"}) {
        prompts.messages.clear();
        login->boxUsername->setText(user);
        login->boxPassword->setText(user == "ivan" ? "тайна" : "<err>");
        login->btnOKClick();
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(
            prompts.messages[0].startsWith("Списъкът с потребители не може да бъде "
                                           "прочетен. Влизането е отказано.\n"));
        EXPECT_NE(login->result(), QDialog::Accepted);
    }
    EXPECT_EQ(iniUser(), "");
}

// A database of another schema version is named with what to do, before any table is read.
TEST_F(LoginTest, DatabaseOfAnotherVersionIsRefusedWithWhatToDo) {
    const struct {
        const char* change;
        QString says;
    } cases[] = {
        {"DELETE FROM SCHEMA_VERSION", "zelvant-db upgrade " + db.path()},
        {"DROP TABLE SCHEMA_VERSION", "zelvant-db upgrade " + db.path()},
        {"INSERT INTO SCHEMA_VERSION (VERSION) VALUES (999)", "по-нова версия (999)"},
    };
    for (const auto& c : cases) {
        TestDb other;
        auto admin = other.connect();
        ASSERT_TRUE(admin->ExecQuery(c.change, true));
        admin.reset();
        login->boxDatabase->setText(other.path());
        prompts.messages.clear();
        login->boxUsername->setText("ivan");
        login->boxPassword->setText("тайна");
        login->btnOKClick();
        ASSERT_EQ(prompts.messages.size(), 1) << c.change;
        EXPECT_TRUE(prompts.messages[0].contains(QString(c.says).replace(db.path(), other.path())))
            << qPrintable(prompts.messages[0]);
        EXPECT_NE(login->result(), QDialog::Accepted);
        EXPECT_FALSE(dm.db().isOpen());
    }
}

TEST(WaitWindow, ShowTwiceHideOnceLeavesNone) {
    TformSplash::HideWait();  // nothing shown: nothing happens
    TformSplash::ShowWait("Свързване...", "Моля изчакайте...");
    TformSplash::ShowWait("Момент моля ...", "друг");
    ASSERT_NE(TformSplash::instance(), nullptr);
    EXPECT_EQ(TformSplash::instance()->windowTitle(), "Моля изчакайте...");
    TformSplash::HideWait();
    EXPECT_EQ(TformSplash::instance(), nullptr);
}
