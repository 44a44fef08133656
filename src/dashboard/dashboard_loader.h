#pragma once

#include <QObject>
#include <QThread>
#include <atomic>

#include "core/firebird/connection.h"
#include "dashboard/dashboard_data.h"

// Reads the dashboard in a thread of its own, on an attachment of its own
// with a read-only, read-committed transaction: the seat's transaction and
// its windows are never held up. The attachment opens at the first read and
// closes with the loader. Only the latest request is answered.
class DashboardLoader : public QObject {
    Q_OBJECT
public:
    explicit DashboardLoader(const fb::ConnectParams& params, QObject* parent = nullptr);
    ~DashboardLoader() override;  // waits for the read in progress, then detaches

    void load(const DashboardQuery& query);
    bool busy() const { return answered_ != requested_; }

signals:
    void loaded(const DashboardData& data);
    void failed(const QString& message);

private:
    struct Reader;

    QThread thread_;
    Reader* reader_;  // lives in thread_
    unsigned requested_ = 0, answered_ = 0;
    std::atomic<unsigned> latest_{0};  // read by the thread: skips superseded requests
};
