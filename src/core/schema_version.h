#pragma once

#include <QString>

class Tdm;

// The version of the schema this program needs (db/VERSION). A database
// records the versions it reached in SCHEMA_VERSION; one without the table
// is of the old program's shape or of this project's first ones: version 0.
int programSchemaVersion();
int databaseSchemaVersion(Tdm& dm);

// Why this program cannot work on a database of the given version, in
// Bulgarian, or an empty text when it can.
QString schemaVersionRefusal(int databaseVersion, const QString& databaseName);
