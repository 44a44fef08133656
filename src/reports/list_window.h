#pragma once

#include <QDialog>

#include "reports/list_export.h"
#include "widgets/dataset_model.h"

class DataSet;
class DateBox;
class GridView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Tdm;

// A list window of "Справки": a filter bar (period, site, search text) over
// a read-only grid of one query, and the export of the grid to a workbook
// that the desktop's spreadsheet program opens. Each window gives its query,
// its columns and, where it differs, its export.
class TparamsListWindow : public QDialog {
    Q_OBJECT
public:
    static const QString kPrompt;  // "Натиснете бутона <Търси>"

    struct Definition {
        QString caption;
        // SELECT … WHERE … with :PDATE1, :PDATE2 and the site filter
        // ((:PALLSKL = 0) OR (:PSKLID = SKLID)).
        QString select;
        QStringList searchColumns;  // empty: no search field
        QString groupBy;            // empty: none
        QString orderBy;
        QVector<GridColumn> columns;
        bool allSitesOnly = false;  // the site box stays on "(всички)", disabled
        // Under the grid and the workbook's sum: what the sum holds.
        std::function<QString(const DataSet&)> sumNote;
    };

    // Opens with the current month, all sites and an empty search, and
    // searches at once.
    TparamsListWindow(Tdm& dm, Definition definition, QWidget* parent = nullptr);
    ~TparamsListWindow() override;

    // "Търси": the query with the filter's values; its errors are shown and
    // leave the grid empty.
    void btnOKClick();
    // "Excel": the grid to a new workbook in the temporary folder, opened.
    void exportToExcel();
    // The select statement the filter's values run.
    QString selectSql() const;
    // What the footer's sum holds (its currency, the annulled left out); empty for none.
    QString sumNote() const;

    DateBox *boxDateFrom, *boxDateTo;
    QComboBox* boxSite;
    QLineEdit* boxFilter;
    QPushButton *btnOK, *btnExcel, *btnCancel;
    GridView* grid;
    DataSet* listRows;

protected:
    Tdm& dm() const { return dm_; }
    // Names the workbook of the current period.
    QString workbookName() const;
    // Writes the table to the file; the simple layout unless a window has its own.
    virtual void writeWorkbook(const QString& path, const SheetTable& table);

private:
    void filterChanged();
    void showSumNote();
    void updateFilterBox();

    Tdm& dm_;
    Definition def_;
    QLabel* filterText_;
    QLabel* sumNote_;
    QToolButton* filterClear_;
    QWidget* filterBox_;
};
