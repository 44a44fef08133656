#pragma once

#include <QString>

// The Firebird server the test run started (tests/seats/fbserver.sh), and
// the databases the multi-seat tests make on it.
class TestServer {
public:
    // The server of this run; nullptr when none could start (see unavailableReason).
    static const TestServer* get();
    static QString unavailableReason();

    // "localhost/PORT:/…/NAME": a new database on the server, made from db/.
    QString createDatabase(const QString& name) const;
    // Stops the server as an administrator would, and starts it again.
    void stop() const;
    void resume() const;

private:
    QString state_, root_, port_;
};
