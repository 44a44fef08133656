// The "Табло" window offscreen: its charts drawn from the series, the wait
// while the loader reads, each chart copied and saved, and the menu entry.

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QToolButton>

#include "dashboard/chart_panel.h"
#include "dashboard/dashboard_loader.h"
#include "dashboard/form_dashboard.h"
#include "dashboard_fixture.h"
#include "main_window_parts.h"
#include "widgets/db_editors.h"

namespace {

// Chooses the range and waits for its answer.
void showRange(TformDashboard& w, const QDate& from, const QDate& to) {
    w.boxPeriod->setCurrentIndex(w.boxPeriod->findData(int(DashboardPeriod::Range)));
    w.boxDateFrom->setDate(from);
    w.boxDateTo->setDate(to);
    w.reload();
    ASSERT_TRUE(w.isWaiting());
    ASSERT_TRUE(w.barWait->isVisible());
    QSignalSpy loaded(&w.loader(), &DashboardLoader::loaded);
    for (int i = 0; i < 300 && w.isWaiting(); ++i) loaded.wait(100);
    ASSERT_FALSE(w.isWaiting());
    ASSERT_FALSE(w.barWait->isVisible());
}

template <class Series>
Series* seriesOf(ChartPanel* panel) {
    for (QAbstractSeries* s : panel->view->chart()->series())
        if (auto* found = qobject_cast<Series*>(s)) return found;
    return nullptr;
}

int lineCount(ChartPanel* panel) {
    int n = 0;
    for (QAbstractSeries* s : panel->view->chart()->series())
        n += qobject_cast<QLineSeries*>(s) != nullptr;
    return n;
}

void screenshot(QWidget& w, const QString& name) {
    w.grab().save(QDir(ZELVANT_BUILD_DIR).filePath(name));
}

}  // namespace

TEST(DashboardPeriods, MonthYearAndTheLastTwelveMonthsOfADay) {
    struct Case {
        DashboardPeriod which;
        QDate today, from, to;
    };
    const Case cases[] = {
        {DashboardPeriod::ThisMonth, QDate(2024, 2, 29), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {DashboardPeriod::ThisYear, QDate(2027, 1, 1), QDate(2027, 1, 1), QDate(2027, 12, 31)},
        {DashboardPeriod::Last12Months, QDate(2027, 1, 1), QDate(2026, 2, 1), QDate(2027, 1, 31)},
        {DashboardPeriod::Last12Months, QDate(2026, 12, 31), QDate(2026, 1, 1),
         QDate(2026, 12, 31)},
    };
    for (const Case& c : cases) {
        const Period p = dashboardPeriod(c.which, c.today);
        EXPECT_EQ(p.first, c.from) << c.today.toString("dd.MM.yyyy").toStdString();
        EXPECT_EQ(p.second, c.to) << c.today.toString("dd.MM.yyyy").toStdString();
    }
    EXPECT_FALSE(dashboardPeriod(DashboardPeriod::Range, QDate(2026, 5, 5)).first.isValid());
}

TEST_F(DashboardTest, TheWindowDrawsEachSeriesAndSavesEachChart) {
    addYardDocuments();
    cashOrder(1, 0, 1, QDate(2025, 10, 3), "Захранване", 2000);
    cashOrder(1, 1, 1, QDate(2025, 11, 10), "Изкупуване", 400);
    cashOrder(1, 1, 2, QDate(2026, 1, 5), "Изкупуване", 710);
    cashOrder(1, 0, 2, QDate(2026, 1, 10), "Продажба", 60);
    cashOrder(2, 0, 1, QDate(2025, 11, 1), "Захранване", 300);
    cashOrder(2, 1, 1, QDate(2025, 11, 12), "Изкупуване", 14.5);
    dm->run("INSERT INTO SKL (ID, NAM) VALUES (3, 'Русе')");
    dm->commitRetaining();

    TformDashboard w(*dm, Tdm::connectParams(db.path()), 0);
    w.resize(1600, 1000);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Табло");
    EXPECT_EQ(w.boxPeriod->currentText(), "Този месец");
    EXPECT_TRUE(w.boxDateFrom->lineEdit()->isReadOnly());
    showRange(w, QDate(2025, 11, 1), QDate(2026, 1, 31));
    const DashboardData& d = w.data();
    EXPECT_TRUE(w.lblState->text().contains("суми в EUR")) << w.lblState->text().toStdString();
    EXPECT_TRUE(w.lblRule->text().contains("превалутирани в евро"));

    // Purchases stacked by group, in money, then in tonnes.
    auto* purchases = seriesOf<QStackedBarSeries>(w.chartPurchases);
    ASSERT_TRUE(purchases);
    ASSERT_EQ(purchases->count(), d.purchases.groups.size());
    for (int m = 0; m < d.purchases.months.size(); ++m) {
        double sum = 0;
        for (QBarSet* set : purchases->barSets()) sum += set->at(m);
        EXPECT_NEAR(sum, d.purchases.monthTotal(m).amount, 0.005);
    }
    EXPECT_TRUE(w.chartPurchases->note().contains("Акумулатори (бр.)"));
    w.boxMeasure->setCurrentIndex(w.boxMeasure->findText("Тонове"));
    purchases = seriesOf<QStackedBarSeries>(w.chartPurchases);
    ASSERT_TRUE(purchases);
    EXPECT_NEAR(purchases->barSets()[d.purchases.groups.indexOf("ЧЕРНИ МЕТАЛИ")]->at(2), 3.5, 1e-9);
    ASSERT_TRUE(seriesOf<QStackedBarSeries>(w.chartSales));
    EXPECT_TRUE(w.chartStock->title().startsWith("Наличност по групи към "));
    ASSERT_TRUE(seriesOf<QHorizontalBarSeries>(w.chartStock));
    EXPECT_EQ(lineCount(w.chartCash), 2);  // a balance line per site
    auto* suppliers = seriesOf<QHorizontalBarSeries>(w.chartSuppliers);
    ASSERT_TRUE(suppliers);
    EXPECT_EQ(suppliers->barSets()[0]->count(), d.suppliers.size());
    w.boxMeasure->setCurrentIndex(w.boxMeasure->findText("Сума"));
    screenshot(w, "dashboard.png");

    // Copied as a picture; saved as PNG and as a PDF page.
    w.chartPurchases->btnCopy->click();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    printer.saveAnswer = dir.filePath("purchases.png");
    w.chartPurchases->btnSave->click();
    EXPECT_TRUE(printer.suggested.endsWith("Табло - покупки.png"));
    const QImage png(printer.saveAnswer);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), w.chartPurchases->view->width());
    printer.saveAnswer = dir.filePath("cash.pdf");
    w.chartCash->btnSave->click();
    const QString text = pdfText(printer.saveAnswer);
    const QString look = QDir(ZELVANT_BUILD_DIR).filePath("dashboard-cash");
    QFile::remove(look + ".pdf");
    QFile::copy(printer.saveAnswer, look + ".pdf");
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", printer.saveAnswer, look});
    EXPECT_TRUE(text.contains("Каса по дни"));
    EXPECT_TRUE(text.contains("Наличност — Варна"));
    printer.saveAnswer = dir.filePath("suppliers.pdf");
    w.chartSuppliers->btnSave->click();
    EXPECT_TRUE(pdfText(printer.saveAnswer).contains("Иван Петров"));

    // An empty period: empty charts that say so.
    showRange(w, QDate(2030, 3, 1), QDate(2030, 3, 31));
    for (ChartPanel* p : {w.chartPurchases, w.chartSales, w.chartSuppliers, w.chartBuyers})
        EXPECT_EQ(p->note(), "Няма данни за избрания период.") << p->title().toStdString();
    EXPECT_FALSE(seriesOf<QStackedBarSeries>(w.chartPurchases));
    EXPECT_TRUE(seriesOf<QHorizontalBarSeries>(w.chartStock));  // the stock is of today
    screenshot(w, "dashboard-empty.png");

    // A site that never received anything has no stock on any period.
    w.boxSkl->setCurrentIndex(w.boxSkl->findText("Русе"));
    showRange(w, QDate(2025, 11, 1), QDate(2026, 1, 31));
    EXPECT_EQ(w.chartStock->note(), "Няма наличност.");
    EXPECT_EQ(w.chartPurchases->note(), "Няма данни за избрания период.");
    screenshot(w, "dashboard-no-stock.png");
}

TEST_F(DashboardTest, OpenedFromTheReportsMenuAndItsKeyOnce) {
    MainWindowUnderTest shown(*dm);
    TmainForm& main = shown.window;
    QAction* entry = part<QAction>(main, "repoDashboard");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "Табло");
    EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+Shift+D"));
    entry->trigger();
    auto* w = main.findChild<TformDashboard*>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    entry->trigger();
    EXPECT_EQ(main.findChildren<TformDashboard*>().size(), 1);
}
