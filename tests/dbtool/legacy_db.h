#pragma once

#include <QString>

// A database of the old program's shape (legacy/), filled with four
// generated years of two sites: documents, certificates, WEEE and cash.
// Made once per test program; each call gives a fresh copy in FOLDER.
QString legacyDatabaseCopy(const QString& folder);
