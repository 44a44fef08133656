#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class Tdm;

// What the scripts cannot say by themselves: objects dropped, rows that the
// old data need. A database passing from below VERSION to it runs the
// statements once, after the scripts' objects are all there. A schema
// change goes into db/ as always with db/VERSION raised; a step is added
// here only when existing rows need more than the new column's default.
struct UpgradeStep {
    int version;
    QStringList statements;  // raw SQL, EXECUTE BLOCK for what must be conditional
};
const QVector<UpgradeStep>& upgradeSteps();

// Brings an attached database to programSchemaVersion(): every table,
// column, index, generator, trigger, function and procedure of the db/
// scripts it lacks (triggers, functions and procedures replaced by the
// scripts' own), the steps above, generators past the keys in use, the
// derived data rebuilt and the version recorded. It commits as it goes, so
// zelvant-db runs it on a restored copy and puts the copy in place only
// when it is done and its totals equal the original's.
class SchemaUpgrade {
public:
    using Say = std::function<void(const QString&)>;
    SchemaUpgrade(Tdm& dm, const QString& scriptsFolder, Say say);
    void run();

private:
    void runScript(const QString& file);
    void runStatement(const QString& sql);
    void ensureTable(const QString& name, const QString& sql);
    void runSteps(int fromVersion);
    void alignGenerators();
    void execute(const QString& sql);
    bool exists(const QString& query, const QString& name);

    Tdm& dm_;
    QString folder_;
    Say say_;
    QStringList created_;  // tables this run made: only they take the scripts' rows
};
