#include "core/unit_of_work.h"

#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/firebird/statement.h"

namespace {

void run(Tdm& dm, const QString& sql) {
    fb::Statement q(dm.tr(), sql);
    q.execute();
}

}  // namespace

UnitOfWork::UnitOfWork(Tdm& dm) : dm_(dm) {
    const int depth = dm_.enterUnit();
    outermost_ = depth == 1;
    // Unique per seat and run, so an inner unit never reuses an outer name.
    savepoint_ = "UOW_" + QByteArray::number(dm_.nextSavepointNumber());
    try {
        run(dm_, "SAVEPOINT " + QString::fromLatin1(savepoint_));
    } catch (...) {
        dm_.leaveUnit();
        throw;
    }
}

void UnitOfWork::commit() {
    if (done_) return;
    if (outermost_) {
        // Commit retaining ends every savepoint; the one of this unit stays
        // (for the rollback below) while the commit has not gone through.
        dm_.leaveUnit();
        try {
            dm_.commitRetaining();
        } catch (...) {
            dm_.enterUnit();
            throw;
        }
    } else {
        run(dm_, "RELEASE SAVEPOINT " + QString::fromLatin1(savepoint_));
        dm_.leaveUnit();
    }
    done_ = true;
}

UnitOfWork::~UnitOfWork() {
    if (done_) return;
    dm_.leaveUnit();
    // A lost connection took the transaction, and the unit's work with it.
    if (!dm_.tr().isActive()) return;
    try {
        const QString name = QString::fromLatin1(savepoint_);
        run(dm_, "ROLLBACK TO SAVEPOINT " + name);
        run(dm_, "RELEASE SAVEPOINT " + name);
    } catch (const fb::DbError& e) {
        // Nothing of the unit may survive: drop the whole transaction.
        dm_.WriteLog("Rollback of a command failed: " + e.message());
        dm_.tr().rollback();
    }
}
