#pragma once

#include <QString>

// Login passwords are kept as salted PBKDF2-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
QString hashPassword(const QString& password);
bool isPasswordHash(const QString& stored);
// Checks a typed password against a stored hash; a value without the hash
// prefix comes from an older database and is compared as it stands.
bool verifyPassword(const QString& stored, const QString& typed);
