#pragma once

#include "reports/params_workbook.h"

// "Плащания в брой на физически лица" (kind 16): per civil number the
// purchases of a year at every site, the cash and the bank payments, and
// whether the cash passed the yearly limit. It is also what the yearly
// statement of non-taxable income paid to individuals needs per person.
class TparamsCashPersons : public TparamsWorkbook {
    Q_OBJECT
public:
    TparamsCashPersons(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
    void fillReport(Report& report) override;

    NumberBox* boxYear;

protected:
    void openQuery() override;
    Period period() const override;
    void writeWorkbook(const QString& path) override;

private:
    QString title() const;
    double limit_ = 0;  // in the report's currency; 0: no limit in force at the year's end
};
