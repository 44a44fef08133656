/*
 * Turns a login password into one text that carries all it takes to check it later. Hashing draws
 * a salt, runs derive and joins prefix, iteration count, salt and hash with '$'; checking splits
 * that text and repeats derive with the stored salt and count, so both must agree on the order of
 * the parts.
 */
#include "core/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

namespace {

const QString kPrefix = QStringLiteral("pbkdf2-sha256");
// Serves new hashes only: verifyPassword takes the count from the stored text, so another number
// here leaves existing hashes valid.
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
// Hashes already stored depend on this length; verifyPassword refuses one of any other size.
constexpr int kHashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    PKCS5_PBKDF2_HMAC(pw.constData(), pw.size(),
                      reinterpret_cast<const unsigned char*>(salt.constData()), salt.size(),
                      iterations, EVP_sha256(), out.size(),
                      reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

}  // namespace

QString hashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), salt.size());
    // Base64 has no '$', so splitting gives back exactly four parts.
    return QStringList{kPrefix, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join('$');
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(kPrefix + '$');
}

bool verifyPassword(const QString& stored, const QString& typed) {
    if (!isPasswordHash(stored)) return stored == typed;
    const QStringList parts = stored.split('$');
    bool ok = false;
    // value(1) yields an empty text when the part is missing, so toInt fails instead of an index
    // running out of range.
    const int iterations = parts.value(1).toInt(&ok);
    if (parts.size() != 4 || !ok || iterations <= 0) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(typed, salt, iterations);
    // Sizes first: the comparison reads actual.size() bytes from both arrays.
    return expected.size() == actual.size() &&
           CRYPTO_memcmp(expected.constData(), actual.constData(), actual.size()) == 0;
}
