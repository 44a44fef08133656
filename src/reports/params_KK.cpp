#include "reports/params_KK.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/currency.h"
#include "core/data_module.h"
#include "core/display_format.h"
#include "core/firebird/db_error.h"
#include "core/settings_table.h"
#include "reports/print_ui.h"
#include "reports/report.h"
#include "widgets/combo_helpers.h"
#include "widgets/db_editors.h"

// The running balance of the book, row after row in date order. A row is in
// the currency of its day; at the first euro day the leva balance is
// converted once at the fixed rate, as the cash in the box was.
struct CashBalance {
    currency::Account account;
    double opening = 0;
    currency::Currency openingCurrency;
    double balance = 0;
    currency::Currency current;
    // Of the row just computed: the balance before it and, on the row where
    // the book passes to the euro, the leva balance converted.
    double before = 0;
    QVariant converted;

    void start(const currency::Account& a, double amount, currency::Currency c) {
        account = a;
        opening = balance = amount;
        openingCurrency = current = c;
    }
    void step(const DataSet::Record& row) {
        const currency::Currency day = account.on(row["DOCDATE"].toDate());
        converted = QVariant();
        if (day != current) {
            converted = balance;
            balance = account.convert(balance, account.euroFrom().addDays(-1), day);
            current = day;
        }
        before = balance;
        balance =
            currency::roundToCent(balance + row["CASHDT"].toDouble() - row["CASHKT"].toDouble());
    }
    double closing(const QDate& lastDay) const {
        const currency::Currency end = account.on(lastDay);
        return end == current ? balance
                              : account.convert(balance, account.euroFrom().addDays(-1), end);
    }
};

namespace {

// The note lists of the cash orders: receipts, then expenses.
QStringList noteList(Tdm& dm) {
    return cfg::loadList(dm, cfg::incomes, cfg::ListUse::Form) +
           cfg::loadList(dm, cfg::expenses, cfg::ListUse::Form);
}

QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QString sqlList(const QStringList& marks) {
    QStringList quoted;
    for (const QString& m : marks) quoted << "'" + m + "'";
    return quoted.join(", ");
}

// The book counts an order in the currency of its day (:PEURO, the euro's first
// day): one whose mark names the other currency is converted once, at the fixed
// rate, to the cent.
QString countedAmount(const QString& amount) {
    return QStringLiteral(
               "CASE WHEN DOCDATE >= :PEURO AND UPPER(TRIM(PAYCUR)) IN (%2) THEN "
               "ROUND(%1 / %4, 2) "
               "WHEN DOCDATE < :PEURO AND UPPER(TRIM(PAYCUR)) IN (%3) THEN ROUND(%1 * %4, 2) "
               "ELSE %1 END")
        .arg(amount, sqlList(currency::levaMarks()), sqlList(currency::euroMarks()),
             QString::number(currency::kLevaPerEuro, 'f', 5));
}

// No euro day: every date is a leva one.
QDate euroDay(const currency::Account& account) {
    return account.euroFrom().isValid() ? account.euroFrom() : QDate(9999, 12, 31);
}

}  // namespace

TparamsKK::TparamsKK(Tdm& dm, const ReportContext& context, QWidget* parent)
    : TparamsReport(dm, context, "Касова книга", 55, true, parent),
      balance_(std::make_unique<CashBalance>()) {
    boxDateFrom = addDate("ОТ ДАТА", QDate::currentDate());
    boxDateTo = addDate("ДО ДАТА", QDate::currentDate());
    boxSite = addSite();
    cxNOTE = new QComboBox(this);
    cxNOTE->setEditable(true);
    cxNOTE->setMaxVisibleItems(25);
    cxNOTE->addItems(noteList(dm));
    cxNOTE->setCurrentIndex(-1);
    cxNOTE->setEditText(QString());
    cxNOTE->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addRow("ФИЛТЪР", cxNOTE);

    auto* periods = new QGridLayout;
    const std::pair<QPushButton**, std::pair<const char*, QuickPeriod>> buttons[] = {
        {&btnToday, {"Днес", QuickPeriod::Today}},
        {&btnYesterday, {"Вчера", QuickPeriod::Yesterday}},
        {&btnThisWeek, {"Тази седмица", QuickPeriod::ThisWeek}},
        {&btnLastWeek, {"Предишна седмица", QuickPeriod::LastWeek}},
        {&btnThisMonth, {"Този месец", QuickPeriod::ThisMonth}},
        {&btnLastMonth, {"Предишен месец", QuickPeriod::LastMonth}},
        {&btnThisYear, {"Тази година", QuickPeriod::ThisYear}},
        {&btnLastYear, {"Предишна година", QuickPeriod::LastYear}},
    };
    int i = 0;
    for (const auto& [button, entry] : buttons) {
        *button = new QPushButton(entry.first, this);
        (*button)->setAutoDefault(false);
        const QuickPeriod which = entry.second;
        connect(*button, &QPushButton::clicked, this,
                [this, which] { setPeriod(boxDateFrom, boxDateTo, which); });
        periods->addWidget(*button, i % 2, i / 2);
        ++i;
    }
    static_cast<QBoxLayout*>(layout())->insertLayout(1, periods);
    // Enter in the note must not print by accident.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);

    CashBalance* b = balance_.get();
    reportRows.addCalcField("SALDO0", [b](const DataSet::Record& row) -> QVariant {
        b->step(row);
        return b->before;
    });
    reportRows.addCalcField("SALDO",
                            [b](const DataSet::Record&) -> QVariant { return b->balance; });
    reportRows.addCalcField("SALDOLV", [b](const DataSet::Record&) { return b->converted; });
    reportRows.addCalcField("VAL",
                            [b](const DataSet::Record&) -> QVariant { return b->current.sign(); });
}

TparamsKK::~TparamsKK() = default;

QString TparamsKK::noteText() const {
    return cxNOTE->currentText().trimmed();
}

QString TparamsKK::noteFilter() const {
    QString filter = "%" + noteText() + "%";
    return filter.replace("%%", "%");
}

double TparamsKK::openingBalance() const {
    return balance_->opening;
}

double TparamsKK::closingBalance() const {
    return balance_->closing(boxDateTo->date());
}

void TparamsKK::openQuery() {
    const currency::Account& account = currency::account(dm_);
    const qint64 site = ComboSelectedID(boxSite);
    const QDate from = boxDateFrom->date();
    // CALC_SALDO adds the amounts as written; the orders in the other currency
    // than their day's are counted as the book counts them.
    const QString recount =
        QStringLiteral(
            "SELECT SUM(IIF(DOCTYPE = 0, 1, -1) * (%1 - PAYSUM)) AS RECOUNT FROM KK "
            "WHERE DOCVOID = 0 AND COALESCE(ANUL, 0) = 0 AND PAYWAY = 'В БРОЙ' "
            "AND DOCDATE <= :PDAY AND (:PSKLID = 0 OR SKLID = :PSKLID) "
            "AND COALESCE(NOTE, '') LIKE :PPAT AND UPPER(TRIM(PAYCUR)) IN (%2)")
            .arg(countedAmount("PAYSUM"), sqlList(currency::levaMarks() + currency::euroMarks()));
    auto saldo = [&](const QDate& day) {
        if (!day.isValid()) return 0.0;
        const double written = dm_.GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, ?)", false,
                                                  {site, dateOrNull(day), noteText()})
                                   .toDouble();
        DataSet correction(dm_);
        correction.setSelectSql(recount);
        correction.setParam("PEURO", euroDay(account));
        correction.setParam("PDAY", day);
        correction.setParam("PSKLID", site);
        correction.setParam("PPAT", "%" + noteText() + "%");
        correction.open();
        return written + correction.valueAt(0, "RECOUNT").toDouble();
    };
    // The balance before the period in the currency of its first day;
    // CALC_SALDO adds the amounts as written, so from the switch on its leva
    // part is converted once, as of the switch.
    double opening = 0;
    const QDate lastLeva = account.euroFrom().addDays(-1);
    try {
        const QDate dayBefore = from.isValid() ? from.addDays(-1) : QDate();
        if (account.on(from).isEuro() && account.euroFrom().isValid()) {
            const double leva = saldo(lastLeva);
            opening = currency::levaToEuro(leva) + (saldo(dayBefore) - leva);
        } else {
            opening = saldo(dayBefore);
        }
    } catch (const fb::DbError&) {
        opening = 0;
    }
    balance_->start(account, currency::roundToCent(opening), account.on(from));
    money_ = PeriodMoney(account, from, boxDateTo->date());

    reportRows.setSelectSql(
        QStringLiteral("SELECT ID, SKLID, SKLAD, DOCKIND, DOCTEXT, NOTE, DOCDATE, DOCTIME, "
                       "PAYWAY, PAYCUR, CNAME, CEGN, DOCNUMDT, DOCNUMKT, %1 AS CASHDT, "
                       "%2 AS CASHKT, %3 AS BANKDT, %4 AS BANKKT, FPRINTED, ANUL, POZ "
                       "FROM KASA(:PDATE1, :PDATE2, :PSKLID, :PFILTER) WHERE PAYWAY = 'В БРОЙ' "
                       "ORDER BY DOCDATE, POZ, ID")
            .arg(countedAmount("CASHDT"), countedAmount("CASHKT"), countedAmount("BANKDT"),
                 countedAmount("BANKKT")));
    reportRows.setParam("PEURO", euroDay(account));
    reportRows.setParam("PDATE1", dateOrNull(from));
    reportRows.setParam("PDATE2", dateOrNull(boxDateTo->date()));
    reportRows.setParam("PSKLID", site);
    reportRows.setParam("PFILTER", noteFilter());
    reportRows.open();
}

void TparamsKK::fillReport(Report& report) {
    QString title = QStringLiteral("Касова книга от %1 до %2 %3 %4")
                        .arg(dateText(boxDateFrom), dateText(boxDateTo), boxSite->currentText(),
                             cxNOTE->currentText());
    for (QChar c : {'<', '>', '(', ')', '[', ']'}) title.replace(c, ' ');
    report.setVariable("title", title);
    report.setVariable("saldo", formatNumber(openingBalance(), "0.00"));
    report.setVariable("saldo_valuta", balance_->openingCurrency.sign());
    report.setVariable("saldo_end", formatNumber(closingBalance(), "0.00"));
    report.setVariable("date1", dateText(boxDateFrom));
    report.setVariable("date2", dateText(boxDateTo));
    report.setVariable("skl", boxSite->currentText());
    report.setVariable("note", noteText());
    money_.apply(report);
    report.setVariable(
        "valuta_rule",
        money_.spans()
            ? QStringLiteral("Касовата наличност към %1 г. е превалутирана в "
                             "евро по фиксирания курс 1 EUR = %2 лв., "
                             "закръглена до цент.")
                  .arg(currency::account(dm_).euroFrom().addDays(-1).toString("dd.MM.yyyy"),
                       formatNumber(currency::kLevaPerEuro, "0.00000").replace('.', ','))
            : QString());
}

void openCashBookReport(Tdm& dm, const ReportContext& context, QWidget* parent) {
    TparamsKK dialog(dm, context, parent);
    runModal(dialog);
}
