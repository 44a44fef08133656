#pragma once

#include <memory>

#include "reports/params_base.h"

class QPushButton;
struct CashBalance;

// "Касова книга" (kind 55): the cash orders paid in cash of a period and site
// whose description contains the note, day by day with the balance carried
// from day to day. The opening balance comes from CALC_SALDO with the same
// note as the rows from KASA, so the two always agree.
class TparamsKK : public TparamsReport {
    Q_OBJECT
public:
    TparamsKK(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
    ~TparamsKK() override;
    void fillReport(Report& report) override;

    DateBox *boxDateFrom, *boxDateTo;
    QComboBox* boxSite;
    QComboBox* cxNOTE;  // "ФИЛТЪР"
    QPushButton *btnToday, *btnYesterday, *btnThisWeek, *btnLastWeek, *btnThisMonth, *btnLastMonth,
        *btnThisYear, *btnLastYear;

    // The note as KASA and CALC_SALDO match it: trimmed.
    QString noteText() const;
    // KASA's LIKE pattern: "%" + note + "%", "%%" made "%".
    QString noteFilter() const;
    // The balance carried into the first day, in the currency of that day.
    double openingBalance() const;
    // The balance at the end of the last day, in the currency of that day.
    double closingBalance() const;

protected:
    void openQuery() override;

private:
    std::unique_ptr<CashBalance> balance_;
};

// The cash book dialog, as "КАСОВА КНИГА" of the cash print dialog opens it.
void openCashBookReport(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
