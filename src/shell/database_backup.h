#pragma once

#include <QString>
#include <functional>

class QWidget;

// "Архивиране на базата": a checked backup of the database the program
// works on, beside it in backup/, with a progress window. A database on a
// server is backed up there (zelvant-db backup on the server machine).
// Returns the backup's path, or an empty text when it was refused or failed
// (the operator has been told why).
QString backupWorkingDatabase(QWidget* parent, const QString& database);
