#pragma once

#include <QString>

// A database of the old program's shape (legacy/), filled with four
// generated years of two sites: documents, certificates, WEEE and cash.
// Made once per test program; each call gives a fresh copy in FOLDER.
QString legacyDatabaseCopy(const QString& folder);

// The same for a database just made by db/create-db (empty or the demo).
QString zelvantDbPath();

// Runs zelvant-db; its exit code and what it printed (both streams).
struct ToolRun {
    int exitCode = -1;
    QString output;
};
ToolRun runDbTool(const QStringList& arguments);
