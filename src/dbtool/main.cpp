// zelvant-db: creates, upgrades, backs up and restores Zelvant databases.
#include <QCoreApplication>
#include <cstdio>

#include "core/app_globals.h"
#include "dbtool/db_tool.h"

namespace {

int usage() {
    std::fputs(
        "usage: zelvant-db create [--demo] DATABASE\n"
        "       zelvant-db upgrade DATABASE [BACKUP-FOLDER]\n"
        "       zelvant-db backup DATABASE [FOLDER] [--keep N]\n"
        "       zelvant-db restore BACKUP DATABASE\n",
        stderr);
    return 2;
}

void say(const QString& text) {
    std::fputs(qPrintable(text + '\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program's own settings (database account), log and scripts.
    initGlobals(QCoreApplication::applicationDirPath() + "/zelvant", {});
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    const QString command = args.takeFirst();
    bool demo = false;
    int keep = DbTool::kDefaultKeep;
    QStringList names;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--demo" && command == "create")
            demo = true;
        else if (args[i] == "--keep" && command == "backup" && i + 1 < args.size())
            keep = std::max(1, args[++i].toInt());
        else if (args[i].startsWith("--"))
            return usage();
        else
            names << args[i];
    }
    DbTool tool(globals().sharedFolder + "/db", say);
    try {
        if (command == "create" && names.size() == 1)
            tool.create(names[0], demo);
        else if (command == "upgrade" && (names.size() == 1 || names.size() == 2))
            tool.upgrade(names[0], names.value(1));
        else if (command == "backup" && (names.size() == 1 || names.size() == 2))
            tool.backup(names[0], names.value(1), keep);
        else if (command == "restore" && names.size() == 2)
            tool.restore(names[0], names[1]);
        else
            return usage();
    } catch (const std::exception& e) {  // the database's errors among them, in their own words
        std::fprintf(stderr, "zelvant-db: %s\n", e.what());
        return 1;
    }
    return 0;
}
