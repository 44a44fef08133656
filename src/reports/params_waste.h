#pragma once

#include "reports/params_workbook.h"

class QComboBox;
struct RegisterHeader;

// The waste record book and the annual summary: a year, a month of it or
// the whole year, and a site; "ОК" prints, "Excel" writes the same rows to a
// workbook and opens it.
class TparamsWastePeriod : public TparamsWorkbook {
    Q_OBJECT
public:
    NumberBox* boxYear;
    QComboBox *boxMonth, *boxSite;

    void fillReport(Report& report) override;

protected:
    // What tells the book from the summary: its query and its workbook.
    struct WasteKind {
        QString (*sql)();
        void (*write)(const QString& path, const DataSet& rows, const RegisterHeader& header,
                      const QString& title, const QString& note);
    };
    TparamsWastePeriod(Tdm& dm, const ReportContext& context, const QString& caption, int kind,
                       bool wholeYear, WasteKind wasteKind, QWidget* parent);
    void openQuery() override;
    Period period() const override;
    // The report's title with its period and site.
    QString title() const;
    void writeWorkbook(const QString& path) override;

private:
    WasteKind waste_;
    QString note_;  // the articles that are not in tonnes, of the last run
};

// "Отчетна книга за отпадъци" (kind 14): per waste code the stock at the
// start, what was received from persons and from each company, what was
// handed over to each company, and the stock at the end.
class TparamsWasteBook : public TparamsWastePeriod {
    Q_OBJECT
public:
    TparamsWasteBook(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
};

// "Годишен отчет за отпадъците" (kind 15): per site and waste code the
// figures of the period (a year unless told), ready to copy into the annual
// report.
class TparamsWasteSummary : public TparamsWastePeriod {
    Q_OBJECT
public:
    TparamsWasteSummary(Tdm& dm, const ReportContext& context, QWidget* parent = nullptr);
};
