#pragma once

#include "reports/params_base.h"

class QPushButton;

// A report dialog that also writes its rows to a workbook: "Excel" opens the
// query as "ОК" does, writes the workbook and opens it.
class TparamsWorkbook : public TparamsReport {
    Q_OBJECT
public:
    QPushButton* btnExcel;

    // Runs the query and writes the workbook; gives its path, empty after an
    // error that was shown.
    QString exportWorkbook();

protected:
    TparamsWorkbook(Tdm& dm, const ReportContext& context, const QString& caption, int kind,
                    QWidget* parent);
    // The period the workbook's file is named after.
    virtual Period period() const = 0;
    virtual void writeWorkbook(const QString& path) = 0;
};
