#pragma once

#include <QString>
#include <functional>

#include "core/firebird/connection.h"

// The commands of zelvant-db. Each throws std::runtime_error with a
// Bulgarian text when it refuses or fails; what it does is told through say.
class DbTool {
public:
    using Say = std::function<void(const QString&)>;
    // progress gets gbak's own lines of a backup or a restore, as they come.
    DbTool(QString scriptsFolder, Say say, Say progress = {})
        : scripts_(std::move(scriptsFolder)),
          say_(std::move(say)),
          progress_(std::move(progress)) {}

    void create(const QString& database, bool demo);
    // To programSchemaVersion() on a restored copy, put in place when its
    // totals equal the original's; a database already there is left alone.
    void upgrade(const QString& database, const QString& backupFolder);
    // Writes a backup, restores it to a scratch file, compares the totals,
    // keeps the newest KEEP backups of the database in the folder. Works
    // beside this process's own attachment. Returns the backup's path.
    QString backup(const QString& database, const QString& folder, int keep);
    void restore(const QString& file, const QString& database);

    // The folder a local database's backups go to when none is named.
    static QString defaultBackupFolder(const QString& database);
    static constexpr int kDefaultKeep = 10;

private:
    QString scripts_;
    Say say_, progress_;
};
