#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A failure reported by the database or by our conversion of a value for it.
// what() carries the server's own message so callers can show it unchanged.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace fb
