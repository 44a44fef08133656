#pragma once

#include <QString>
#include <QStringList>

// Values fixed once at start-up, before any window exists.
struct AppGlobals {
    QString programPath;  // full path of the program file
    // Run from a build tree both are the program's folder. Installed (the
    // templates under ../share/<program>), the program writes nothing beside
    // itself: the user's data folder (~/.local/share/zelvant) holds the log,
    // the default database, the logo and the designer's templates, and the
    // settings go to the user's config folder (~/.config/zelvant).
    QString dataFolder;        // writable
    QString sharedFolder;      // read-only: frx/ templates, db/ scripts
    QString logFileName;       // data folder, ".log"
    QString settingsFileName;  // beside the log, or the config folder, ".ini"
    QString databaseName;      // first argument, else data folder, ".dba"
    QString userName;          // last user of this computer, then the one logged in

    // The program's name with the extension (with its dot) in the data folder.
    QString dataFile(const QString& extension) const;
    QString programFolder() const;
};

AppGlobals& globals();

// Fills the globals from the program path and the command-line arguments
// (arguments exclude the program itself).
void initGlobals(const QString& programPath, const QStringList& arguments);

// Names the system's time zone file in TZ when TZ is unset, before any thread
// starts. Without it the C library looks the file up again at every local
// time it converts (a stat call for each timestamp read from the database).
void pinLocalTimeZone();
