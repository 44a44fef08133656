#include "core/firebird/service.h"

#include <QRegularExpression>
#include <QThread>

using namespace Firebird;

namespace fb {

DatabaseName DatabaseName::parse(const QString& name) {
    // The same rule as the client library: a host (with an optional /port)
    // before the first colon, but not a one-letter drive.
    static const QRegularExpression remote(QStringLiteral("^([A-Za-z0-9._-]{2,}(/[0-9]+)?):(.+)$"));
    const QRegularExpressionMatch m = remote.match(name);
    if (m.hasMatch()) return {m.captured(1), m.captured(3)};
    return {QString(), name};
}

namespace {

constexpr int kPollMs = 50, kMaxWaitMs = 60000;

struct ServiceCloser {
    void operator()(IService* p) const noexcept {
        try {
            Status st;
            p->detach(st.w());
        } catch (const FbException&) {
            p->release();
        }
    }
};

}  // namespace

void BackupService::run(const std::function<void(IXpbBuilder*, ThrowStatusWrapper*)>& fill,
                        const Progress& progress) {
    guarded([&] {
        Status st;
        const DatabaseName where = DatabaseName::parse(params_.database);
        const QByteArray manager =
            (where.host.isEmpty() ? QString("service_mgr") : where.host + ":service_mgr")
                .toLocal8Bit();
        Ref<IXpbBuilder> attach(util()->getXpbBuilder(st.w(), IXpbBuilder::SPB_ATTACH, nullptr, 0));
        attach->insertString(st.w(), isc_spb_user_name, params_.user.toUtf8().constData());
        attach->insertString(st.w(), isc_spb_password, params_.password.toUtf8().constData());
        std::unique_ptr<IService, ServiceCloser> service(
            master()->getDispatcher()->attachServiceManager(st.w(), manager.constData(),
                                                            attach->getBufferLength(st.w()),
                                                            attach->getBuffer(st.w())));

        Ref<IXpbBuilder> start(util()->getXpbBuilder(st.w(), IXpbBuilder::SPB_START, nullptr, 0));
        fill(start.get(), st.w());
        start->insertTag(st.w(), isc_spb_verbose);
        service->start(st.w(), start->getBufferLength(st.w()), start->getBuffer(st.w()));

        // The verbose output, a line at a time, until the service says it is done;
        // a failure of the work itself comes back from query() as an error.
        const unsigned char items[] = {isc_info_svc_line};
        unsigned char buf[8192];
        for (;;) {
            service->query(st.w(), 0, nullptr, sizeof items, items, sizeof buf, buf);
            const unsigned char* p = buf;
            if (*p++ != isc_info_svc_line) break;
            const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
            p += 2;
            if (len == 0) break;
            if (progress)
                progress(QString::fromUtf8(reinterpret_cast<const char*>(p), int(len)).trimmed());
        }
        // The last line comes before the work has let go of its files: a backup
        // read, or a restored database opened, at once could find them unfinished.
        const unsigned char running[] = {isc_info_svc_running};
        for (int waited = 0; waited < kMaxWaitMs; waited += kPollMs) {
            service->query(st.w(), 0, nullptr, sizeof running, running, sizeof buf, buf);
            if (buf[0] != isc_info_svc_running) break;
            const int value = buf[1] | (buf[2] << 8) | (buf[3] << 16) | (buf[4] << 24);
            if (value == 0) break;
            QThread::msleep(kPollMs);
        }
    });
}

void BackupService::backup(const QString& database, const QString& file, const Progress& progress) {
    run(
        [&](IXpbBuilder* b, ThrowStatusWrapper* st) {
            b->insertTag(st, isc_action_svc_backup);
            b->insertString(st, isc_spb_dbname, database.toLocal8Bit().constData());
            b->insertString(st, isc_spb_bkp_file, file.toLocal8Bit().constData());
        },
        progress);
}

void BackupService::restore(const QString& file, const QString& database,
                            const Progress& progress) {
    run(
        [&](IXpbBuilder* b, ThrowStatusWrapper* st) {
            b->insertTag(st, isc_action_svc_restore);
            b->insertString(st, isc_spb_bkp_file, file.toLocal8Bit().constData());
            b->insertString(st, isc_spb_dbname, database.toLocal8Bit().constData());
            b->insertInt(st, isc_spb_options, isc_spb_res_create);
        },
        progress);
}

}  // namespace fb
