#include "dashboard/dashboard_loader.h"

#include "core/firebird/db_error.h"

struct DashboardLoader::Reader : QObject {
    explicit Reader(const fb::ConnectParams& p) : params(p) {}
    fb::ConnectParams params;
    fb::Attachment db;
    fb::Transaction tr{db, fb::Transaction::Access::ReadOnly};

    DashboardData read(const DashboardQuery& query) {
        if (!db.isOpen() && !db.wasLost()) db.open(params);
        DashboardData data = loadDashboard(tr, query);
        tr.commit();  // nothing is kept between two reads
        return data;
    }
    void close() {
        tr.rollback();
        db.close();
    }
};

DashboardLoader::DashboardLoader(const fb::ConnectParams& params, QObject* parent)
    : QObject(parent), reader_(new Reader(params)) {
    reader_->moveToThread(&thread_);
    thread_.setObjectName("dashboard");
    thread_.start();
}

DashboardLoader::~DashboardLoader() {
    latest_ = 0;
    Reader* r = reader_;
    QMetaObject::invokeMethod(
        r, [r] { r->close(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete reader_;
}

void DashboardLoader::load(const DashboardQuery& query) {
    const unsigned request = ++requested_;
    latest_ = request;
    Reader* r = reader_;
    QMetaObject::invokeMethod(r, [this, r, query, request] {
        if (latest_ != request) return;  // a newer request follows
        DashboardData data;
        QString error;
        try {
            data = r->read(query);
        } catch (const fb::ConnectionLost&) {
            error = fb::ConnectionLost::headline();
            r->tr.rollback();
        } catch (const fb::DbError& e) {
            error = e.message();
            r->tr.rollback();
        }
        QMetaObject::invokeMethod(this, [this, request, data, error] {
            if (request != requested_) return;
            answered_ = request;
            if (error.isEmpty())
                emit loaded(data);
            else
                emit failed(error);
        });
    });
}
