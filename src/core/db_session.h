#pragma once

#include "core/firebird/connection.h"

// The one attachment and the one transaction of this seat, and the
// bookkeeping of the units of work running on them. Errors raise.
class DbSession {
public:
    fb::Attachment& db() { return db_; }
    fb::Transaction& tr() { return tr_; }

    // Closes whatever was open, then attaches.
    void open(const fb::ConnectParams& params);
    // Commits the run's work (rolls it back if that fails) and detaches.
    void finish();

    // Inside a unit this waits for the outermost unit's commit.
    void commitRetaining();
    // A hard commit when nothing holds the transaction, else commit retaining.
    void freshTransaction();

    int enterUnit() { return ++unitDepth_; }
    void leaveUnit() { --unitDepth_; }
    int unitDepth() const { return unitDepth_; }
    qint64 nextSavepointNumber() { return ++savepoints_; }

private:
    fb::Attachment db_;
    fb::Transaction tr_{db_};
    int unitDepth_ = 0;
    qint64 savepoints_ = 0;
};
