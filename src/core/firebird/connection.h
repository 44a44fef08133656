#pragma once

#include <QString>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMaster;
class IUtil;
}  // namespace Firebird

namespace fb {

struct ConnectParams {
    QString database;  // a plain path opens the file in-process, host:path goes to a server
    QString user;
    QString password;
};

Firebird::IMaster* master();
Firebird::IUtil* util();

// One attachment to a database.
class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void open(const ConnectParams& params);  // throws DbError
    void close();                            // never throws
    bool isOpen() const { return handle_ != nullptr; }
    Firebird::IAttachment* handle() const { return handle_; }

private:
    Firebird::IAttachment* handle_ = nullptr;
};

// The seat's single transaction: read committed, record version, no wait.
// Work is published with commitRetaining(), which keeps the context alive.
class Transaction {
public:
    explicit Transaction(Attachment& attachment) : attachment_(attachment) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return handle_ != nullptr; }
    Firebird::ITransaction* handle();  // starts the transaction on first use
    void commitRetaining();
    void commit();    // hard commit; the handle is gone afterwards
    void rollback();  // never throws
    Attachment& attachment() const { return attachment_; }

private:
    Attachment& attachment_;
    Firebird::ITransaction* handle_ = nullptr;
};

}  // namespace fb
