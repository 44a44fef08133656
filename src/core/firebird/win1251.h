#pragma once

#include <QByteArray>
#include <QString>

namespace fb {

// The connection speaks Windows-1251. A character it cannot hold is refused
// (ValueRefused) instead of being stored as a question mark.
QByteArray toWin1251(const QString& text);
QString fromWin1251(const char* data, int length);
// The first character Windows-1251 has no byte for, whole (both halves of a
// surrogate pair), as a message names it: "😀" (U+1F600); empty when none.
QString unmappableIn(const QString& text);
inline QString fromWin1251(const QByteArray& bytes) {
    return fromWin1251(bytes.constData(), bytes.size());
}

}  // namespace fb
