// zelvant-exchange: the exchange between sites for scheduled runs, through the
// same export and import as the program's dialogs.
//
//   zelvant-exchange export DATABASE SITE-ID FROM TO FILE   (dates as yyyy-mm-dd)
//   zelvant-exchange import DATABASE FILE [--yes]
//
// Exit status 0 when done, 1 when refused or failed (the database unchanged), 2 on bad usage.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/app_globals.h"
#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/prompter.h"
#include "exchange/site_export.h"
#include "exchange/site_import.h"

namespace {

enum Exit { Done = 0, Failed = 1, Usage = 2 };

void print(FILE* to, const QString& text) {
    std::fprintf(to, "%s\n", qPrintable(text));
}

// The person at the terminal: questions read from standard input, progress on
// one line of standard error when that is a terminal.
class TerminalPrompter : public HeadlessPrompter {
public:
    void message(const QString& text) override { print(stdout, text); }
    bool confirm(const QString& text) override {
        endProgress();
        std::fprintf(stderr, "%s? [д/Н] ", qPrintable(text));
        std::string answer;
        if (!std::getline(std::cin, answer)) {
            std::fputc('\n', stderr);
            return false;
        }
        const QString a = QString::fromStdString(answer).trimmed().toLower();
        return a == "д" || a == "да" || a == "y" || a == "yes";
    }
    void showWait(const QString& text, const QString&) override { progress(text); }
    void hideWait() override { endProgress(); }

    void progress(const QString& text) {
        if (!isatty(STDERR_FILENO)) return;
        std::fprintf(stderr, "\r%-60s", qPrintable(text));
        std::fflush(stderr);
        open_ = true;
    }
    void endProgress() {
        if (open_) std::fputc('\n', stderr);
        open_ = false;
    }

private:
    bool open_ = false;
};

ExchangeProgress progressLine(TerminalPrompter& terminal) {
    return [&terminal](const QString& text, qint64 done, qint64 total) {
        terminal.progress(total > 0 ? QStringLiteral("%1  %2 от %3").arg(text).arg(done).arg(total)
                                    : QStringLiteral("%1  %2").arg(text).arg(done));
    };
}

int usage() {
    std::fprintf(stderr,
                 "usage: zelvant-exchange export DATABASE SITE-ID FROM TO FILE\n"
                 "       zelvant-exchange import DATABASE FILE [--yes]\n"
                 "FROM and TO as yyyy-mm-dd\n");
    return Usage;
}

int exportSite(Tdm& dm, TerminalPrompter& terminal, const QStringList& args) {
    bool ok = false;
    const qint64 site = args[0].toLongLong(&ok);
    const QDate from = QDate::fromString(args[1], Qt::ISODate);
    const QDate to = QDate::fromString(args[2], Qt::ISODate);
    if (!ok || !from.isValid() || !to.isValid()) return usage();
    const std::optional<ListEntries> sites = dm.get_skl_list();
    if (!sites) {
        print(stderr, "Не мога да прочета списъка на складовете.");
        return Failed;
    }
    QString name;
    for (const ListEntry& e : *sites)
        if (e.id == site) name = e.text;
    if (name.isEmpty()) {
        print(stderr, QStringLiteral("Няма склад с номер %1.").arg(site));
        return Failed;
    }
    SiteExport exporter(dm, progressLine(terminal));
    QByteArray file;
    try {
        file = exporter.build(site, name, from, to);
    } catch (const fb::DbError& e) {
        terminal.endProgress();
        print(stderr, e.message());
        return Failed;
    }
    terminal.endProgress();
    const QString error = saveExchangeFile(args[3], file);
    if (!error.isEmpty()) {
        print(stderr, error);
        return Failed;
    }
    print(stdout, exportDoneMessage(exporter.documents()));
    return Done;
}

int importFile(Tdm& dm, TerminalPrompter& terminal, const QString& path, bool yes) {
    struct AlwaysYes : TerminalPrompter {
        bool confirm(const QString&) override { return true; }
    } always;
    TerminalPrompter& asked = yes ? always : terminal;
    SiteImport importer(dm, asked, progressLine(asked));
    std::optional<SiteImport::Outcome> outcome = importer.load(path);
    if (!outcome) outcome = importer.merge();
    switch (outcome->status) {
        case SiteImport::Status::Done:
            print(stdout, outcome->message);
            print(stdout, QStringLiteral("Документи: %1, редове: %2, редове без документ: %3, "
                                         "нови артикули: %4")
                              .arg(outcome->documents)
                              .arg(outcome->lines)
                              .arg(outcome->linesWithoutDocument)
                              .arg(outcome->articlesCreated));
            return Done;
        case SiteImport::Status::Declined:
            print(stderr, "Нищо не е променено.");
            return Failed;
        case SiteImport::Status::Refused:
            break;
    }
    print(stderr, outcome->message);
    return Failed;
}

}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool yes = args.removeAll("--yes") > 0;
    const QString command = args.value(0);
    if (!((command == "export" && args.size() == 6 && !yes) ||
          (command == "import" && args.size() == 3)))
        return usage();

    // The log and the settings are the program's own, beside it.
    initGlobals(QDir(app.applicationDirPath()).filePath("zelvant"), {args[1]});
    TerminalPrompter terminal;
    setPrompter(&terminal);
    Tdm dm;
    if (!dm.tryOpenDatabase(args[1])) {
        // The engine's reason on a line of its own, as the login gives it.
        dm.WriteLog("Cannot open " + args[1] + ": " + dm.lastOpenError());
        print(stderr, "Не мога да отворя базата данни " + args[1] + "\n" + dm.lastOpenError());
        return Failed;
    }
    return command == "export" ? exportSite(dm, terminal, args.mid(2))
                               : importFile(dm, terminal, args[2], yes);
}
