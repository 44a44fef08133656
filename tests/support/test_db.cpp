#include "test_db.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

namespace {

QString templateFor(TestDb::Content content) {
    static QTemporaryDir root;
    static std::map<TestDb::Content, QString> made;
    auto it = made.find(content);
    if (it != made.end()) return it->second;
    const bool demo = content == TestDb::Content::Demo;
    const QString path = root.filePath(demo ? "demo.fdb" : "empty.fdb");
    runCommand(QStringLiteral("%1/db/create-db %2 '%3'")
                   .arg(ZELVANT_SOURCE_DIR, demo ? "--demo" : "", path));
    made[content] = path;
    return path;
}

}  // namespace

void runCommand(const QString& command) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", {"-c", command});
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("command failed: " + command + "\n" + out).toStdString());
}

TestDb::TestDb(Content content) {
    path_ = dir_.filePath("test.fdb");
    if (!QFile::copy(templateFor(content), path_)) throw std::runtime_error("cannot copy database");
    QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<Tdm> TestDb::connect() const {
    auto dm = std::make_unique<Tdm>();
    if (!dm->tryOpenDatabase(path_)) throw std::runtime_error("cannot open test database");
    return dm;
}

qint64 insertRow(Tdm& dm, const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << "?";
    const qint64 id =
        dm.InsertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) "
                                            "RETURNING ID")
                                 .arg(table, values.keys().join(", "), marks.join(", ")),
                             values.values());
    dm.commitRetaining();
    return id;
}

QString zelvantDbPath() {
    return QStringLiteral(ZELVANT_BUILD_DIR "/bin/zelvant-db");
}

DbToolRun runDbTool(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(zelvantDbPath(), arguments);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}
