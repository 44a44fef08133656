#include "core/db_session.h"

#include "core/firebird/db_error.h"

void DbSession::open(const fb::ConnectParams& params) {
    tr_.rollback();
    db_.close();
    db_.open(params);
}

void DbSession::finish() {
    if (tr_.isActive()) {
        try {
            tr_.commit();
        } catch (const fb::DbError&) {
            tr_.rollback();
        }
    }
    db_.close();
}

void DbSession::commitRetaining() {
    if (unitDepth_ > 0) return;
    tr_.commitRetaining();
}

void DbSession::freshTransaction() {
    if (unitDepth_ > 0 || tr_.openCursors() > 0) {
        commitRetaining();
        return;
    }
    tr_.commit();
}
