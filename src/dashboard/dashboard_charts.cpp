#include "dashboard/dashboard_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

namespace dashboard {
namespace {

const QLocale& bg() {
    static const QLocale locale(QLocale::Bulgarian, QLocale::Bulgaria);
    return locale;
}

QChart* newChart() {
    auto* chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setLocale(bg());
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QValueAxis* valueAxis(const QString& title) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat("%.0f");
    return axis;
}

QString measureTitle(Measure m, currency::Currency c) {
    return m == Measure::Tonnes ? QStringLiteral("тона") : c.sign();
}

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    for (QAbstractAxis* a : {x, y})
        if (auto* values = qobject_cast<QValueAxis*>(a)) values->applyNiceNumbers();
}

// Shows the text of a bar while the mouse is over it.
void tipOnHover(QBarSet* set, std::function<QString(int)> text) {
    QObject::connect(set, &QBarSet::hovered, set, [text = std::move(text)](bool on, int index) {
        if (on)
            QToolTip::showText(QCursor::pos(), text(index));
        else
            QToolTip::hideText();
    });
}

QString shortened(const QString& text, int length) {
    return text.size() <= length ? text : text.left(length - 1) + QChar(0x2026);
}

// A horizontal bar per category, largest at the top.
QChart* horizontalBars(const QStringList& categories, const QList<double>& values,
                       const QString& setName, const QString& axisTitle,
                       std::function<QString(int)> tip) {
    QChart* chart = newChart();
    auto* set = new QBarSet(setName);
    auto* names = new QBarCategoryAxis;
    // The axis draws its first category at the bottom.
    for (int i = int(values.size()) - 1; i >= 0; --i) {
        *set << values[i];
        names->append(shortened(categories[i], 32));
    }
    const int n = int(values.size());
    tipOnHover(set, [tip = std::move(tip), n](int index) { return tip(n - 1 - index); });
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    attach(chart, series, valueAxis(axisTitle), names);
    chart->legend()->hide();
    return chart;
}

}  // namespace

QString bgNumber(double value, int decimals) {
    return bg().toString(value, 'f', decimals);
}

QString moneyText(double value, currency::Currency c) {
    return bgNumber(value, 2) + " " + c.sign();
}

QString tonnesText(double value) {
    return bgNumber(value, 3) + QStringLiteral(" т");
}

QString monthCaption(const QDate& month) {
    return bg().monthName(month.month(), QLocale::ShortFormat) + " " +
           QString::number(month.year());
}

QChart* flowChart(const MonthlyFlow& flow, Measure measure, currency::Currency c) {
    QChart* chart = newChart();
    if (flow.isEmpty()) return chart;
    auto* series = new QStackedBarSeries;
    for (int g = 0; g < flow.groups.size(); ++g) {
        auto* set = new QBarSet(flow.groups[g]);
        for (int m = 0; m < flow.months.size(); ++m) {
            const GroupFigures& f = flow.cells[m][g];
            *set << (measure == Measure::Tonnes ? f.tonnes : f.amount);
        }
        tipOnHover(set, [flow, g, c](int m) {
            const GroupFigures& f = flow.cells[m][g];
            return QStringLiteral("%1, %2\n%3\n%4")
                .arg(flow.groups[g], monthCaption(flow.months[m]), moneyText(f.amount, c),
                     tonnesText(f.tonnes));
        });
        series->append(set);
    }
    auto* months = new QBarCategoryAxis;
    for (const QDate& m : flow.months) months->append(monthCaption(m));
    attach(chart, series, months, valueAxis(measureTitle(measure, c)));
    return chart;
}

QChart* stockChart(const QList<StockGroup>& stock, Measure measure, currency::Currency c) {
    if (stock.isEmpty()) return newChart();
    QList<StockGroup> sorted = stock;
    std::stable_sort(
        sorted.begin(), sorted.end(), [measure](const StockGroup& a, const StockGroup& b) {
            return measure == Measure::Tonnes ? a.tonnes > b.tonnes : a.value > b.value;
        });
    QStringList names;
    QList<double> values;
    for (const StockGroup& g : sorted) {
        names << g.group;
        values << (measure == Measure::Tonnes ? g.tonnes : g.value);
    }
    return horizontalBars(
        names, values, QStringLiteral("Наличност"), measureTitle(measure, c), [sorted, c](int i) {
            return QStringLiteral("%1\n%2\n%3")
                .arg(sorted[i].group, tonnesText(sorted[i].tonnes), moneyText(sorted[i].value, c));
        });
}

QChart* cashChart(const QList<CashSite>& cash, currency::Currency c) {
    QChart* chart = newChart();
    if (cash.isEmpty()) return chart;
    const QList<CashDay>& first = cash.first().days;
    const int n = int(first.size());
    auto* receipts = new QBarSet(QStringLiteral("Приходи"));
    auto* expenses = new QBarSet(QStringLiteral("Разходи"));
    receipts->setColor(QColor(0x4c, 0xa2, 0x5a));
    expenses->setColor(QColor(0xd2, 0x5b, 0x4a));
    for (int i = 0; i < n; ++i) {
        double in = 0, out = 0;
        for (const CashSite& s : cash) {
            in += s.days.value(i).receipts;
            out += s.days.value(i).expenses;
        }
        *receipts << in;
        *expenses << out;
    }
    auto dayTip = [first, c](QBarSet* set) {
        return [first, c, set](int i) {
            return QStringLiteral("%1\n%2: %3")
                .arg(first[i].day.toString("dd.MM.yyyy"), set->label(), moneyText(set->at(i), c));
        };
    };
    tipOnHover(receipts, dayTip(receipts));
    tipOnHover(expenses, dayTip(expenses));
    auto* bars = new QBarSeries;
    bars->append(receipts);
    bars->append(expenses);
    bars->setBarWidth(0.9);
    // The bars stand on the days; the balance lines and the labels share the same scale.
    auto* days = new QBarCategoryAxis;
    for (const CashDay& d : first) days->append(d.day.toString("dd.MM.yyyy"));
    days->setVisible(false);
    auto* labels = new QCategoryAxis;
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labels->setRange(-0.5, n - 0.5);
    for (int i = 0; i < n; ++i) {
        const QDate d = first[i].day;
        const bool mark = n <= 62 ? i % 7 == 0 : d.day() == 1;
        if (mark) labels->append(n <= 62 ? d.toString("dd.MM") : monthCaption(d), i);
    }
    QValueAxis* amounts = valueAxis(c.sign());
    chart->addSeries(bars);
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(labels, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    bars->attachAxis(days);
    bars->attachAxis(amounts);
    // Lines in colours the receipts and expenses do not use.
    const QColor lineColours[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0x7b, 0x3f, 0xa0),
                                  QColor(0xc0, 0x80, 0x00), QColor(0x33, 0x33, 0x33)};
    int colour = 0;
    for (const CashSite& s : cash) {
        auto* line = new QLineSeries;
        line->setName(QStringLiteral("Наличност — %1").arg(s.name));
        line->setPen(QPen(lineColours[colour++ % std::size(lineColours)], 2));
        for (int i = 0; i < s.days.size(); ++i) line->append(i, s.days[i].balance);
        chart->addSeries(line);
        line->attachAxis(labels);
        line->attachAxis(amounts);
        QObject::connect(line, &QLineSeries::hovered, line, [s, c](const QPointF& p, bool on) {
            const int i = qBound(0, qRound(p.x()), int(s.days.size()) - 1);
            if (!on || s.days.isEmpty()) return QToolTip::hideText();
            QToolTip::showText(QCursor::pos(),
                               QStringLiteral("%1, %2\nНаличност: %3")
                                   .arg(s.name, s.days[i].day.toString("dd.MM.yyyy"),
                                        moneyText(s.days[i].balance, c)));
        });
    }
    // The bars and the lines on one scale, zero included.
    double lo = 0, hi = 0;
    for (const CashSite& s : cash)
        for (const CashDay& d : s.days) {
            lo = std::min(lo, d.balance);
            hi = std::max(hi, d.balance);
        }
    for (int i = 0; i < n; ++i) hi = std::max({hi, receipts->at(i), expenses->at(i)});
    amounts->setRange(lo, hi > lo ? hi : lo + 1);
    amounts->applyNiceNumbers();
    return chart;
}

QChart* topChart(const QList<Counterparty>& top, currency::Currency c) {
    if (top.isEmpty()) return newChart();
    QStringList names;
    QList<double> values;
    for (const Counterparty& p : top) {
        names << p.name;
        values << p.amount;
    }
    return horizontalBars(names, values, QStringLiteral("Сума"), c.sign(), [top, c](int i) {
        return QStringLiteral("%1\n%2\n%3")
            .arg(top[i].name, top[i].key, moneyText(top[i].amount, c));
    });
}

}  // namespace dashboard
