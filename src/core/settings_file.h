#pragma once

#include <QString>

// The settings file may hold the database password in the clear, so it is
// for its owner's eyes only.

// Creates a missing settings file readable and writable by its owner alone,
// before anything is written into it; an existing one is left as it is.
void prepareSettingsFile(const QString& path);

// What to tell the operator when the file holds the database password and
// other users may read it; empty when there is nothing to say.
QString exposedSettingsWarning(const QString& path);
