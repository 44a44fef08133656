#include "shell/form_Login.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "core/schema_version.h"
#include "core/settings_table.h"

TformLogin::TformLogin(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setWindowTitle("Authorization");
    boxDatabase = new QLineEdit(globals().databaseName, this);
    boxDatabase->setEnabled(false);
    boxDatabase->setMinimumWidth(320);
    boxUsername = new QLineEdit(globals().userName, this);
    boxPassword = new QLineEdit(this);
    boxPassword->setEchoMode(QLineEdit::Password);
    boxPassword->setStyleSheet("lineedit-password-character: 42");  // '*'
    btnOK = new QPushButton("OK", this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);

    auto* form = new QFormLayout;
    form->addRow("Database", boxDatabase);
    form->addRow("Username", boxUsername);
    form->addRow("Password", boxPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &TformLogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TformLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    boxPassword->setFocus();
}

// A database of another version would fail later on the first object it
// lacks, with the server's raw message.
bool TformLogin::acceptsSchemaVersion(const QString& database) {
    QString refusal;
    try {
        refusal = schemaVersionRefusal(databaseSchemaVersion(dm_), database);
    } catch (const fb::DbError& e) {
        refusal = e.message();
    }
    if (refusal.isEmpty()) return true;
    dm_.WriteLog("Schema version refused: " + database);
    prompter().message(refusal);
    dm_.db().close();
    return false;
}

void TformLogin::btnOKClick() {
    const QString database = boxDatabase->text();
    if (!dm_.tryOpenDatabase(database)) {
        dm_.WriteLog("Cannot open " + database);
        dm_.WriteLog(dm_.lastOpenError());
        // The server's own reason helps tell a wrong password from a stopped server.
        prompter().warning("Недостъпна база данни " + database + "\n" + dm_.lastOpenError());
        return;
    }
    if (!acceptsSchemaVersion(database)) return;
    globals().userName = boxUsername->text();
    globals().databaseName = database;
    bool accepted = false;
    try {
        accepted = dm_.checkUsernamePassword(boxUsername->text(), boxPassword->text());
    } catch (const fb::DbError& e) {
        dm_.WriteLog("Cannot read the user list: " + e.message());
        prompter().warning(
            "Списъкът с потребители не може да бъде прочетен. Влизането е "
            "отказано.\n" +
            e.message());
        return;
    }
    if (!accepted) {
        dm_.WriteLog("Incorrect username/password combination");
        prompter().warning("Невалиден потребител/парола");
        boxPassword->setFocus();
        return;
    }
    dm_.setAuditUser(boxUsername->text());
    QSettings(globals().settingsFileName, QSettings::IniFormat)
        .setValue(cfg::iniUserName, boxUsername->text());
    accept();
}
