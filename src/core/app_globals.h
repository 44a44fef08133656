#pragma once

#include <QString>
#include <QStringList>

// Values fixed once at start-up, before any window exists.
struct AppGlobals {
    QString programPath;       // full path of the program file
    QString logFileName;       // beside the program, ".log"
    QString settingsFileName;  // beside the program, ".ini"
    QString databaseName;      // first argument, else beside the program, ".dba"
    QString userName;          // last user of this computer, then the one logged in

    QString besideProgram(const QString& extension) const;  // extension with its dot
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
