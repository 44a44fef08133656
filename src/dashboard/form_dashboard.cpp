#include "dashboard/form_dashboard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "core/data_module.h"
#include "dashboard/chart_panel.h"
#include "dashboard/dashboard_loader.h"
#include "widgets/combo_helpers.h"
#include "widgets/db_editors.h"

using dashboard::Measure;

Period dashboardPeriod(DashboardPeriod which, const QDate& today) {
    switch (which) {
        case DashboardPeriod::ThisMonth:
            return quickPeriod(QuickPeriod::ThisMonth, today);
        case DashboardPeriod::ThisYear:
            return quickPeriod(QuickPeriod::ThisYear, today);
        case DashboardPeriod::Last12Months: {
            const QDate first(today.year(), today.month(), 1);
            return {first.addMonths(-11), first.addMonths(1).addDays(-1)};
        }
        case DashboardPeriod::Range:
            break;
    }
    return {};
}

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QString dayText(const QDate& d) {
    return d.toString("dd.MM.yyyy");
}

QString otherUnitsNote(const QStringList& other) {
    if (other.isEmpty()) return QString();
    return QStringLiteral("Тоновете не включват артикулите в други мерки: %1.")
        .arg(other.join(", "));
}

}  // namespace

TformDashboard::TformDashboard(Tdm& dm, const fb::ConnectParams& params, qint64 siteId,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), dm_(dm), loader_(new DashboardLoader(params, this)) {
    setObjectName("formDashboard");
    setWindowTitle("Табло");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1600, 1000);

    boxSkl = new QComboBox(this);
    fillSiteFilter(boxSkl, dm);
    if (const int i = boxSkl->findData(siteId); i >= 0) boxSkl->setCurrentIndex(i);
    boxPeriod = new QComboBox(this);
    boxPeriod->addItem("Този месец", int(DashboardPeriod::ThisMonth));
    boxPeriod->addItem("Тази година", int(DashboardPeriod::ThisYear));
    boxPeriod->addItem("Последните 12 месеца", int(DashboardPeriod::Last12Months));
    boxPeriod->addItem("Избран период", int(DashboardPeriod::Range));
    boxDateFrom = new DateBox(this);
    boxDateTo = new DateBox(this);
    boxMeasure = new QComboBox(this);
    boxMeasure->addItem("Сума", int(Measure::Money));
    boxMeasure->addItem("Тонове", int(Measure::Tonnes));
    btnRefresh = new QPushButton("Обнови", this);
    barWait = new QProgressBar(this);
    barWait->setRange(0, 0);  // busy: no known end
    barWait->setMaximumWidth(120);
    barWait->setTextVisible(false);
    lblState = new QLabel(this);
    lblRule = new QLabel(this);
    lblRule->setWordWrap(true);
    lblRule->setStyleSheet("color: #555;");

    auto* top = new QHBoxLayout;
    top->addWidget(caption("Склад", this));
    top->addWidget(boxSkl);
    top->addSpacing(12);
    top->addWidget(caption("Период", this));
    top->addWidget(boxPeriod);
    top->addWidget(caption("от", this));
    top->addWidget(boxDateFrom);
    top->addWidget(caption("до", this));
    top->addWidget(boxDateTo);
    top->addSpacing(12);
    top->addWidget(caption("Мярка", this));
    top->addWidget(boxMeasure);
    top->addWidget(btnRefresh);
    top->addSpacing(12);
    top->addWidget(barWait);
    top->addWidget(lblState, 1);

    chartPurchases = new ChartPanel("Покупки по месеци", "Табло - покупки");
    chartSales = new ChartPanel("Продажби по месеци", "Табло - продажби");
    chartStock = new ChartPanel("Наличност по групи", "Табло - наличност");
    chartStock->setEmptyNote("Няма наличност.");  // of the day, whatever the period
    chartCash = new ChartPanel("Каса по дни", "Табло - каса");
    chartSuppliers = new ChartPanel("Най-големи доставчици", "Табло - доставчици");
    chartBuyers = new ChartPanel("Най-големи купувачи", "Табло - купувачи");
    auto* charts = new QWidget;
    auto* grid = new QGridLayout(charts);
    grid->setContentsMargins(0, 0, 0, 0);
    ChartPanel* const order[] = {chartPurchases, chartStock,     chartSales,
                                 chartCash,      chartSuppliers, chartBuyers};
    for (int i = 0; i < 6; ++i) grid->addWidget(order[i], i / 2, i % 2);
    // Narrow windows scroll rather than squeeze the charts.
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(charts);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(scroll, 1);
    box->addWidget(lblRule);

    connect(loader_, &DashboardLoader::loaded, this, &TformDashboard::showData);
    connect(loader_, &DashboardLoader::failed, this, &TformDashboard::showFailure);
    connect(boxPeriod, &QComboBox::currentIndexChanged, this, &TformDashboard::periodChanged);
    connect(boxSkl, &QComboBox::currentIndexChanged, this, &TformDashboard::reload);
    connect(boxMeasure, &QComboBox::currentIndexChanged, this, &TformDashboard::redraw);
    connect(btnRefresh, &QPushButton::clicked, this, &TformDashboard::reload);
    for (DateBox* d : {boxDateFrom, boxDateTo})
        connect(d, &DateBox::edited, this, &TformDashboard::rangeEdited);
    periodChanged();
}

TformDashboard::~TformDashboard() = default;

bool TformDashboard::isWaiting() const {
    return loader_->busy();
}

Measure TformDashboard::measure() const {
    return Measure(boxMeasure->currentData().toInt());
}

void TformDashboard::periodChanged() {
    const auto which = DashboardPeriod(boxPeriod->currentData().toInt());
    const bool range = which == DashboardPeriod::Range;
    for (DateBox* d : {boxDateFrom, boxDateTo}) d->setReadOnly(!range);
    if (!range) {
        const Period p = dashboardPeriod(which, QDate::currentDate());
        boxDateFrom->setDate(p.first);
        boxDateTo->setDate(p.second);
    }
    reload();
}

void TformDashboard::rangeEdited() {
    if (boxDateFrom->date().isValid() && boxDateTo->date().isValid()) reload();
}

void TformDashboard::reload() {
    DashboardQuery q;
    q.site = ComboSelectedID(boxSkl);
    q.from = boxDateFrom->date();
    q.to = boxDateTo->date();
    q.stockDay = QDate::currentDate();
    q.account = currency::account(dm_);
    if (!q.from.isValid() || !q.to.isValid() || q.from > q.to) {
        lblState->setText("Изберете начална и крайна дата на периода.");
        return;
    }
    setWaiting(true);
    loader_->load(q);
}

void TformDashboard::setWaiting(bool waiting) {
    barWait->setVisible(waiting);
    if (waiting) {
        lblState->setStyleSheet(QString());
        lblState->setText("Зареждам данните…");
    }
}

void TformDashboard::showData(const DashboardData& data) {
    data_ = data;
    setWaiting(false);
    const DashboardQuery& q = data.query;
    lblState->setText(
        QStringLiteral("%1, от %2 до %3, суми в %4")
            .arg(boxSkl->currentText(), dayText(q.from), dayText(q.to), data.currency.sign()));
    lblRule->setText(data.conversionRule);
    lblRule->setVisible(!data.conversionRule.isEmpty());
    redraw();
}

void TformDashboard::showFailure(const QString& message) {
    setWaiting(false);
    lblState->setStyleSheet("color: #a00;");
    lblState->setText(QStringLiteral("Данните не могат да бъдат прочетени: %1").arg(message));
}

void TformDashboard::redraw() {
    using namespace dashboard;
    const DashboardData& d = data_;
    const Measure m = measure();
    const QString units = otherUnitsNote(d.otherUnits);
    chartPurchases->setChart(flowChart(d.purchases, m, d.currency), d.purchases.isEmpty(), units);
    chartSales->setChart(flowChart(d.sales, m, d.currency), d.sales.isEmpty(), units);
    chartStock->setTitle(
        QStringLiteral("Наличност по групи към %1").arg(dayText(d.query.stockDay)));
    chartStock->setChart(stockChart(d.stock, m, d.stockCurrency), d.stock.isEmpty(), units);
    chartCash->setChart(cashChart(d.cash, d.currency), d.cash.isEmpty());
    chartSuppliers->setChart(topChart(d.suppliers, d.currency), d.suppliers.isEmpty());
    chartBuyers->setChart(topChart(d.buyers, d.currency), d.buyers.isEmpty());
}
