#pragma once

#include <QString>
#include <QVector>
#include <stdexcept>

namespace fb {

// A failure reported by the database or by our conversion of a value for it.
// what() carries the server's own message so callers can show it unchanged;
// codes() the server's error codes (isc_…), for the few callers that react
// to one kind of failure.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QVector<long> codes = {})
        : std::runtime_error(message.toStdString()), codes_(std::move(codes)) {}
    QString message() const { return QString::fromStdString(what()); }
    const QVector<long>& codes() const { return codes_; }
    bool has(long code) const { return codes_.contains(code); }
    // Another seat holds the row (no-wait transaction) or took the key meanwhile.
    bool isLockConflict() const;

private:
    QVector<long> codes_;
};

// Nothing was updated: another seat changed or deleted the row after this
// seat read it. The data set keeps the operator's values in edit state.
class ConcurrentChange : public DbError {
public:
    ConcurrentChange();
};

// The server went away (network, shutdown). The seat drops its dead handles
// and attaches again at its next command.
class ConnectionLost : public DbError {
public:
    explicit ConnectionLost(const QString& reason, QVector<long> codes = {});
    static const QString& headline();  // "Връзката с базата данни е прекъсната."
    // The server's own words, also kept in the log.
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A value refused before it was sent (too long for its column, not a number…).
class ValueRefused : public DbError {
public:
    using DbError::DbError;
};

}  // namespace fb
