#pragma once

#include <QString>

#include "core/firebird/status.h"

namespace fb {

struct ConnectParams {
    QString database;  // a plain path opens the file in-process, host:path goes to a server
    QString user;
    QString password;
};

Firebird::IMaster* master();
Firebird::IUtil* util();

// One attachment to a database. After the connection was lost it remembers
// how it was opened, so the seat can attach again.
class Attachment {
public:
    Attachment() = default;
    ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void open(const ConnectParams& params);  // throws DbError (ConnectionLost: no server)
    void close();                            // never throws
    void dropDatabase();                     // removes the database; closed afterwards
    bool isOpen() const { return handle_ != nullptr; }
    bool wasLost() const { return lost_; }
    void reopen();  // after a lost connection; throws as open()
    void drop();    // the connection is gone: forget the handle without a word to the server
    Firebird::IAttachment* handle() const { return handle_.get(); }
    // Changes whenever the attachment is opened or dropped: a statement made
    // under another one must not talk to the server through its handles.
    unsigned generation() const { return generation_; }

private:
    Ref<Firebird::IAttachment> handle_;
    ConnectParams params_;
    bool lost_ = false;
    unsigned generation_ = 0;
};

// The seat's single transaction: read committed, record version, no wait.
// Work is published with commitRetaining(), which keeps the context alive.
// A window that only reads in the background starts its own read-only one.
class Transaction {
public:
    enum class Access { ReadWrite, ReadOnly };
    explicit Transaction(Attachment& attachment, Access access = Access::ReadWrite)
        : attachment_(attachment), access_(access) {}
    ~Transaction() = default;  // rolls back what was not committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return handle_ != nullptr; }
    // Starts the transaction on first use; attaches again after a lost connection.
    Firebird::ITransaction* handle();
    void commitRetaining();
    void commit();    // hard commit; the handle is gone afterwards
    void rollback();  // never throws
    Attachment& attachment() const { return attachment_; }
    // Cursors open on this transaction: a hard commit would close them.
    int openCursors() const { return openCursors_; }
    void cursorOpened() { ++openCursors_; }
    void cursorClosed() {
        if (openCursors_ > 0) --openCursors_;
    }

    // Runs one call on the server; a lost connection drops both handles so
    // that the next command attaches again instead of failing forever.
    template <typename F>
    auto call(F&& f) -> decltype(f()) {
        try {
            return guarded(std::forward<F>(f));
        } catch (const ConnectionLost&) {
            connectionLost();
            throw;
        }
    }

private:
    void connectionLost();

    Attachment& attachment_;
    Access access_;
    Ref<Firebird::ITransaction> handle_;
    int openCursors_ = 0;
};

}  // namespace fb
