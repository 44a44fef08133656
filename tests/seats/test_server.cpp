/*
 * Connects the tests to a Firebird server described by small files in a state directory under the
 * build tree. get() reads them once and sets the account in the environment; databases are then
 * created, and the server stopped or resumed, through shell scripts.
 */
#include "test_server.h"

#include <QDir>
#include <QFile>
#include <memory>

#include "test_db.h"

namespace {

QString stateDir() {
    return QDir(ZELVANT_BUILD_DIR).filePath("fbserver");
}

// A missing file reads the same as an empty one.
QString readState(const QString& name) {
    QFile f(QDir(stateDir()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

QString script() {
    return QStringLiteral(ZELVANT_SOURCE_DIR "/tests/seats/fbserver.sh");
}

}  // namespace

QString TestServer::unavailableReason() {
    const QString reason = readState("unavailable");
    if (!reason.isEmpty()) return reason;
    if (readState("port").isEmpty())
        return QStringLiteral("the server was not started (run the tests through ctest)");
    return {};
}

const TestServer* TestServer::get() {
    // Runs on the first call only, so a null result also lasts for the whole process.
    static const std::unique_ptr<TestServer> server = []() -> std::unique_ptr<TestServer> {
        if (!unavailableReason().isEmpty()) return nullptr;
        auto s = std::make_unique<TestServer>();
        s->state_ = stateDir();
        s->root_ = readState("root");
        s->port_ = readState("port");
        // The client library and db/create-db take the account from here;
        // the password stays out of command lines and output.
        qputenv("ISC_USER", "SYSDBA");
        qputenv("ISC_PASSWORD", readState("sysdba.password").toUtf8());
        return s;
    }();
    return server.get();
}

QString TestServer::createDatabase(const QString& name) const {
    // With port 4000, root /tmp/fb and name a.fdb this gives localhost/4000:/tmp/fb/data/a.fdb,
    // which clients can open as it is.
    const QString path = QStringLiteral("localhost/%1:%2/data/%3").arg(port_, root_, name);
    runCommand(QStringLiteral("%1/db/create-db '%2'").arg(ZELVANT_SOURCE_DIR, path));
    return path;
}

void TestServer::stop() const {
    runCommand(QStringLiteral("'%1' stop '%2'").arg(script(), state_));
}

void TestServer::resume() const {
    runCommand(QStringLiteral("'%1' resume '%2'").arg(script(), state_));
}
