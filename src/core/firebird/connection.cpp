#include "core/firebird/connection.h"

#include <firebird/Interface.h>

#include "core/firebird/status.h"
#include "core/firebird/win1251.h"

using namespace Firebird;

namespace fb {

IMaster* master() {
    return fb_get_master_interface();
}
IUtil* util() {
    return master()->getUtilInterface();
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}
Status::~Status() {
    status_->dispose();
}

void rethrow(const FbException& e) {
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, e.getStatus());
    throw DbError(QString::fromLocal8Bit(buf).trimmed());
}

namespace {

// Owns an xpb builder for the length of one call.
struct Xpb {
    explicit Xpb(Status& st, unsigned kind) : st(st) {
        b = util()->getXpbBuilder(st.w(), kind, nullptr, 0);
    }
    ~Xpb() { b->dispose(); }
    Status& st;
    IXpbBuilder* b;
};

}  // namespace

Attachment::~Attachment() {
    close();
}

void Attachment::open(const ConnectParams& params) {
    close();
    guarded([&] {
        Status st;
        Xpb dpb(st, IXpbBuilder::DPB);
        dpb.b->insertString(st.w(), isc_dpb_lc_ctype, "WIN1251");
        dpb.b->insertString(st.w(), isc_dpb_user_name, params.user.toUtf8().constData());
        dpb.b->insertString(st.w(), isc_dpb_password, params.password.toUtf8().constData());
        const QByteArray name = params.database.toLocal8Bit();
        handle_ = master()->getDispatcher()->attachDatabase(
            st.w(), name.constData(), dpb.b->getBufferLength(st.w()), dpb.b->getBuffer(st.w()));
    });
}

void Attachment::close() {
    if (!handle_) return;
    try {
        Status st;
        handle_->detach(st.w());
    } catch (const FbException&) {
        handle_->release();
    }
    handle_ = nullptr;
}

Transaction::~Transaction() {
    rollback();
}

ITransaction* Transaction::handle() {
    if (handle_) return handle_;
    if (!attachment_.isOpen()) throw DbError(QStringLiteral("Няма връзка с базата данни."));
    guarded([&] {
        Status st;
        Xpb tpb(st, IXpbBuilder::TPB);
        tpb.b->insertTag(st.w(), isc_tpb_write);
        tpb.b->insertTag(st.w(), isc_tpb_nowait);
        tpb.b->insertTag(st.w(), isc_tpb_read_committed);
        tpb.b->insertTag(st.w(), isc_tpb_rec_version);
        handle_ = attachment_.handle()->startTransaction(st.w(), tpb.b->getBufferLength(st.w()),
                                                         tpb.b->getBuffer(st.w()));
    });
    return handle_;
}

void Transaction::commitRetaining() {
    if (!handle_) return;
    guarded([&] {
        Status st;
        handle_->commitRetaining(st.w());
    });
}

void Transaction::commit() {
    if (!handle_) return;
    guarded([&] {
        Status st;
        handle_->commit(st.w());
    });
    handle_ = nullptr;
}

void Transaction::rollback() {
    if (!handle_) return;
    try {
        Status st;
        handle_->rollback(st.w());
    } catch (const FbException&) {
        handle_->release();
    }
    handle_ = nullptr;
}

}  // namespace fb
