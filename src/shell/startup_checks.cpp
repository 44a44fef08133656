#include "shell/startup_checks.h"

#include <QDate>
#include <QFileInfo>
#include <cstdio>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/firebird/statement.h"
#include "core/prompter.h"
#include "core/schema_version.h"
#include "dbtool/db_tool.h"
#include "reports/form_text.h"
#include "reports/report_kind.h"

namespace {

void say(const QString& text) {
    std::fputs(qPrintable(text + '\n'), stdout);
}

}  // namespace

int checkInstallation(const QString& database) {
    Tdm dm;
    if (!dm.tryOpenDatabase(database)) {
        say(QStringLiteral("Недостъпна база данни %1\n%2").arg(database, dm.lastOpenError()));
        return 1;
    }
    try {
        const int version = databaseSchemaVersion(dm);
        const QString refusal = schemaVersionRefusal(version, database);
        if (!refusal.isEmpty()) {
            say(refusal);
            return 1;
        }
        const qint64 articles = dm.GetQueryResult("SELECT COUNT(*) FROM PL", false).toLongLong();
        fb::Statement list(dm.tr(), "SELECT COUNT(*) FROM DOC_LIST_SUMS(1, 0, ?, ?)");
        list.bindAll({QDate::currentDate().addYears(-1), QDate::currentDate()});
        list.open();
        list.fetch();
        const QString report = TformText::TemplateFileName(report_kind::DocumentsByNumber);
        if (!QFileInfo::exists(report)) {
            say(QStringLiteral("Няма шаблон %1").arg(report));
            return 1;
        }
        say(QStringLiteral(
                "База %1: версия %2, %3 записа в номенклатурата, %4 покупки за годината; "
                "шаблони в %5; настройки %6")
                .arg(database)
                .arg(version)
                .arg(articles)
                .arg(list.value(0).toLongLong())
                .arg(QFileInfo(report).absolutePath(), globals().settingsFileName));
    } catch (const std::exception& e) {  // the database's errors among them
        say(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

void offerNewDatabase(const QString& database) {
    if (QFileInfo::exists(database)) return;
    if (!prompter().confirm(
            QStringLiteral("Няма база данни %1.\nДа бъде ли създадена нова?").arg(database)))
        return;
    const bool demo = prompter().confirm(
        QStringLiteral("С примерните данни (демонстрационна фирма и документи)?\n"
                       "„Не“ създава празна база."));
    WaitWindow wait(QStringLiteral("Създаване на базата..."), QStringLiteral("Моля изчакайте..."));
    try {
        DbTool(globals().sharedFolder + "/db", [](const QString&) {}).create(database, demo);
    } catch (const std::exception& e) {
        prompter().message(QString::fromUtf8(e.what()));
    }
}
