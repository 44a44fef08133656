#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

#include "core/data_module.h"

// A fresh database for one test, copied from one made from db/ per test program.
class TestDb {
public:
    enum class Content { Empty, Demo };
    explicit TestDb(Content content = Content::Empty);
    const QString& path() const { return path_; }
    // A new seat on this database (its own attachment and transaction).
    std::unique_ptr<Tdm> connect() const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// Inserts one row (the columns are the test's own), commits, and gives its new ID.
qint64 insertRow(Tdm& dm, const QString& table, const QVariantMap& values);

// Runs a shell command; fails the test on a non-zero exit.
void runCommand(const QString& command);

// Runs the built zelvant-db; its exit code and what it printed (both streams).
struct DbToolRun {
    int exitCode = -1;
    QString output;
};
QString zelvantDbPath();
DbToolRun runDbTool(const QStringList& arguments);
