#include "legacy_db.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "generator.h"
#include "test_db.h"

namespace {

void createLegacy(const QString& path) {
    const QString legacy = QStringLiteral(ZELVANT_SOURCE_DIR "/tests/dbtool/legacy");
    QFile script(path + ".sql");
    if (!script.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the script");
    script.write(
        QStringLiteral("SET NAMES UTF8;\nSET SQL DIALECT 3;\n"
                       "CREATE DATABASE '%1' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1251;\n"
                       "INPUT '%2/schema.sql';\nINPUT '%2/procedures.sql';\n"
                       "INPUT '%3/db/reference.sql';\nCOMMIT;\n")
            .arg(path, legacy, ZELVANT_SOURCE_DIR)
            .toUtf8());
    script.close();
    runCommand(QStringLiteral("ISC_USER=SYSDBA ISC_PASSWORD=masterkey isql-fb -q -bail -i '%1'")
                   .arg(script.fileName()));
}

}  // namespace

QString legacyDatabaseCopy(const QString& folder) {
    static QTemporaryDir root;
    static const QString made = [] {
        const QString path = root.filePath("legacy.fdb");
        GeneratorOptions o;
        o.documents = 3'000;
        o.lines = 12'000;
        o.articles = 200;
        o.sites = 2;
        o.years = 4;
        o.createEmpty = createLegacy;
        generateDatabase(path, o);
        return path;
    }();
    const QString copy = folder + "/yard.fdb";
    QFile::remove(copy);
    if (!QFile::copy(made, copy)) throw std::runtime_error("cannot copy the legacy database");
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}
