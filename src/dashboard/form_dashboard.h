#pragma once

#include <QWidget>

#include "core/firebird/connection.h"
#include "dashboard/dashboard_charts.h"
#include "dashboard/dashboard_data.h"
#include "reports/quick_periods.h"

class ChartPanel;
class DashboardLoader;
class DateBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Tdm;

// The periods the dashboard offers.
enum class DashboardPeriod { ThisMonth, ThisYear, Last12Months, Range };
// The dates of a period on a day; the last twelve months end with this one.
Period dashboardPeriod(DashboardPeriod which, const QDate& today);

// "Табло": the yard at a glance for a site or all and a period. The data
// comes from a loader of the window's own (its own read-only attachment,
// closed with the window) while the window waits and stays usable.
class TformDashboard : public QWidget {
    Q_OBJECT
public:
    TformDashboard(Tdm& dm, const fb::ConnectParams& params, qint64 siteId,
                   QWidget* parent = nullptr);
    ~TformDashboard() override;

    QComboBox *boxSkl, *boxPeriod, *boxMeasure;
    DateBox *boxDateFrom, *boxDateTo;
    QPushButton* btnRefresh;
    QProgressBar* barWait;
    QLabel *lblState, *lblRule;
    ChartPanel *chartPurchases, *chartSales, *chartStock, *chartCash, *chartSuppliers, *chartBuyers;

    // Asks for the selected site and period; the answer redraws the charts.
    void reload();
    bool isWaiting() const;
    const DashboardData& data() const { return data_; }
    DashboardLoader& loader() { return *loader_; }

private:
    void periodChanged();
    void rangeEdited();
    void showData(const DashboardData& data);
    void showFailure(const QString& message);
    void redraw();
    void setWaiting(bool waiting);
    dashboard::Measure measure() const;

    Tdm& dm_;
    DashboardLoader* loader_;
    DashboardData data_;
};
