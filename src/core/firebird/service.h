#pragma once

#include <QString>
#include <functional>

#include "core/firebird/connection.h"

namespace fb {

// Backup and restore through the engine's service manager: in this process
// for a local file (so it works beside the process's own attachment, which
// locks the file), on the server for host:path. Paths are the server's.
class BackupService {
public:
    using Progress = std::function<void(const QString& line)>;
    // params.database names the database whose server (or none) is used.
    explicit BackupService(const ConnectParams& params) : params_(params) {}

    void backup(const QString& database, const QString& file, const Progress& progress = {});
    // Creates DATABASE from FILE; an existing DATABASE is refused.
    void restore(const QString& file, const QString& database, const Progress& progress = {});

private:
    void run(const std::function<void(Firebird::IXpbBuilder*, Firebird::ThrowStatusWrapper*)>& fill,
             const Progress& progress);

    ConnectParams params_;
};

// "host:path" → ("host", "path"); a plain path has no host.
struct DatabaseName {
    QString host;
    QString path;
    static DatabaseName parse(const QString& name);
};

}  // namespace fb
