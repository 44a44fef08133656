#include "core/firebird/connection.h"

#include <QRegularExpression>
#include <QStringDecoder>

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

namespace {

// The error codes of a status vector (the isc_arg_gds entries).
QVector<long> errorCodes(const ISC_STATUS* v) {
    QVector<long> codes;
    for (int i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds) codes << long(v[i + 1]);
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

bool isConnectionGone(const QVector<long>& codes) {
    // The connect errors too: attaching again while the server is still down.
    for (long code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_net_connect_err,
                      isc_net_connect_listen_err, isc_shutdown, isc_att_shutdown,
                      isc_lost_db_connection, isc_conn_lost})
        if (codes.contains(code)) return true;
    return false;
}

// Server texts come in the connection's character set (Windows-1251) and
// system texts in the local one (UTF-8); plain ASCII is both.
QString decodeMessage(const char* text) {
    const QByteArray bytes(text);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? fromWin1251(bytes) : decoded;
}

// A user exception raised by a trigger: only its own text is for the operator.
QString exceptionText(const ISC_STATUS* v, const QString& formatted) {
    const QVector<long> codes = errorCodes(v);
    if (!codes.contains(isc_except) && !codes.contains(isc_except2)) return formatted;
    const QStringList lines = formatted.split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString text = line.startsWith('-') ? line.mid(1) : line;
        if (text.contains(QRegularExpression("[А-Яа-я]"))) return text.trimmed();
    }
    return formatted;
}

}  // namespace

void rethrow(const FbException& e) {
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, e.getStatus());
    const ISC_STATUS* vector = e.getStatus()->getErrors();
    const QVector<long> codes = errorCodes(vector);
    const QString text = decodeMessage(buf).trimmed();
    if (isConnectionGone(codes)) throw ConnectionLost(text, codes);
    // The no-wait transaction met another seat's uncommitted change.
    for (long code : {isc_lock_conflict, isc_update_conflict, isc_deadlock})
        if (codes.contains(code))
            throw DbError(QStringLiteral("Записът се променя в момента от друго работно място. "
                                         "Опитайте отново след малко."),
                          codes);
    throw DbError(exceptionText(vector, text), codes);
}

namespace {

// The closing call releases the interface when it succeeds; else we do.
template <typename T, typename Close>
void closeOrRelease(T* p, Close close) noexcept {
    try {
        Status st;
        close(st.w());
    } catch (const FbException&) {
        p->release();
    }
}

}  // namespace

void finish(IAttachment* p) noexcept {
    closeOrRelease(p, [p](ThrowStatusWrapper* st) { p->detach(st); });
}
void finish(ITransaction* p) noexcept {
    closeOrRelease(p, [p](ThrowStatusWrapper* st) { p->rollback(st); });
}
void finish(IStatement* p) noexcept {
    closeOrRelease(p, [p](ThrowStatusWrapper* st) { p->free(st); });
}
void finish(IResultSet* p) noexcept {
    closeOrRelease(p, [p](ThrowStatusWrapper* st) { p->close(st); });
}
void finish(IXpbBuilder* p) noexcept {
    p->dispose();
}

namespace {

Ref<IXpbBuilder> newBuilder(Status& st, unsigned kind) {
    return Ref<IXpbBuilder>(util()->getXpbBuilder(st.w(), kind, nullptr, 0));
}

}  // namespace

void Attachment::open(const ConnectParams& params) {
    handle_.reset();
    params_ = params;
    guarded([&] {
        Status st;
        Ref<IXpbBuilder> dpb = newBuilder(st, IXpbBuilder::DPB);
        dpb->insertString(st.w(), isc_dpb_lc_ctype, "WIN1251");
        dpb->insertString(st.w(), isc_dpb_user_name, params.user.toUtf8().constData());
        dpb->insertString(st.w(), isc_dpb_password, params.password.toUtf8().constData());
        const QByteArray name = params.database.toLocal8Bit();
        handle_.reset(master()->getDispatcher()->attachDatabase(
            st.w(), name.constData(), dpb->getBufferLength(st.w()), dpb->getBuffer(st.w())));
    });
    lost_ = false;
    ++generation_;
}

void Attachment::dropDatabase() {
    guarded([&] {
        Status st;
        handle_->dropDatabase(st.w());
    });
    (void)handle_.release();  // a successful drop released the interface
}

void Attachment::reopen() {
    open(params_);
}

void Attachment::close() {
    handle_.reset();
    lost_ = false;
}

void Attachment::drop() {
    abandon(handle_);
    lost_ = true;
    ++generation_;
}

ITransaction* Transaction::handle() {
    if (handle_) return handle_.get();
    if (!attachment_.isOpen()) {
        if (!attachment_.wasLost()) throw DbError(QStringLiteral("Няма връзка с базата данни."));
        try {
            attachment_.reopen();
        } catch (const ConnectionLost&) {
            throw;
        } catch (const DbError& e) {
            // Any refusal while attaching again (a server still shutting
            // down refuses the login) means the connection is still gone.
            throw ConnectionLost(e.message(), e.codes());
        }
    }
    call([&] {
        Status st;
        Ref<IXpbBuilder> tpb = newBuilder(st, IXpbBuilder::TPB);
        tpb->insertTag(st.w(), access_ == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(st.w(), isc_tpb_nowait);
        tpb->insertTag(st.w(), isc_tpb_read_committed);
        tpb->insertTag(st.w(), isc_tpb_rec_version);
        handle_.reset(attachment_.handle()->startTransaction(st.w(), tpb->getBufferLength(st.w()),
                                                             tpb->getBuffer(st.w())));
    });
    return handle_.get();
}

void Transaction::commitRetaining() {
    if (!handle_) return;
    call([&] {
        Status st;
        handle_->commitRetaining(st.w());
    });
}

void Transaction::commit() {
    if (!handle_) return;
    call([&] {
        Status st;
        handle_->commit(st.w());
    });
    (void)handle_.release();  // a successful commit released the interface
    openCursors_ = 0;
}

void Transaction::rollback() {
    handle_.reset();
    openCursors_ = 0;
}

void Transaction::connectionLost() {
    abandon(handle_);
    openCursors_ = 0;
    attachment_.drop();
}

}  // namespace fb
