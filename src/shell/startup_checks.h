#pragma once

#include <QString>

// zelvant --check [DATABASE]: opens the database as the program would
// (connection, schema version, the nomenclature, the purchase list, a
// template) without a window, says what it found on standard output and
// gives 0 when all is there. For the package's installation check.
int checkInstallation(const QString& database);

// The first start with the default database missing: offers to make it,
// empty or with the demo data, through the db/ scripts.
void offerNewDatabase(const QString& database);
