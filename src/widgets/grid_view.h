#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/dataset_model.h"
#include "widgets/grid_rows.h"

class QHeaderView;
class QMenu;
class QPainter;
class QTreeView;
class GridTreeView;

// Painting of the small button inside a cell, shared by grids and trees.
namespace cellbutton {
QRect rect(const QRect& cell, bool buttonOnly);
void paint(QPainter* p, const QRect& rect, const QWidget* widget, bool pressed);
}  // namespace cellbutton

// The footer row under a header's sections; asks for each section's text when painting.
class FooterBar : public QWidget {
    Q_OBJECT
public:
    using TextFn = std::function<std::optional<QString>(int section)>;  // nullopt: no cell
    using AlignFn = std::function<Qt::Alignment(int section)>;
    FooterBar(QTreeView* view, TextFn text, AlignFn align, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QTreeView* view_;
    TextFn text_;
    AlignFn align_;
};

// A grid over a DataSet: captions, widths, hidden columns and display formats;
// several rows selectable; the focused row follows the data set's current
// row and moves it; footer cells (count, sum, or computed); a preview line
// under each row; per-column filter lists; struck-out rows and cell colours;
// buttons and read-only check boxes in cells; rows grouped by a column with a
// footer per group; "< Няма данни >" when there are no rows.
// Rows are named by their DataSet row unless a name says "view row".
class GridView : public QWidget {
    Q_OBJECT
public:
    static const QString kEmptyText;   // "< Няма данни >"
    static const QString kAllValues;   // "(Всички)": the filter entry that shows every row
    static const QString kBlankValue;  // "(Празни)": the filter entry for empty cells

    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // Binds the grid; the settings below may come before or after.
    void setDataSet(DataSet* ds, QVector<GridColumn> columns);
    DataSet* dataSet() const;
    DataSetModel* model() const { return model_; }
    const GridColumn* column(const QString& field) const;  // nullptr when there is none
    // Shown in the middle of an empty grid; kEmptyText unless set.
    void setEmptyText(const QString& text);
    QString emptyText() const { return emptyText_; }
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;

    // Selection: DataSet rows, ascending.
    QList<int> selectedRows() const;
    int selectedCount() const;
    void clearSelection();
    void selectRow(int row);  // adds the row to the selection
    int focusedRow() const;   // -1 when no data row is focused
    void focusLastRow();      // focuses, selects alone and scrolls to the last row shown

    // Footer. Count counts the rows, Sum adds the non-empty values; with
    // several rows selected both cover the selected rows only.
    QString footerText(const QString& field) const;
    double footerSum(const QString& field) const;  // what a Sum footer adds, unformatted
    void setFooterText(const QString& field, std::function<QString()> fn);

    // The field shown in a smaller grey line under each row.
    void setPreviewField(const QString& field);

    // Filters: one chosen value per column, by the text its filter list shows.
    QStringList filterValues(const QString& field) const;            // without kAllValues
    void setFilterValue(const QString& field, const QString& text);  // kAllValues or "" clears
    QString filterValue(const QString& field) const;                 // "" when none
    void clearFilters();
    bool hasActiveFilter() const;
    void setFilteringAllowed(bool allowed);  // the header's filter buttons

    void setStrikeOut(DataSetModel::RowPredicate fn);
    void setTextColor(DataSetModel::TextColor fn);
    void setGroupBy(const QString& field);  // "" ungroups
    void setSortingAllowed(bool allowed);   // off: the operator cannot sort
    void setWorkAreaColor(const QColor& color);
    // Shown on a right click; its actions' shortcuts work while the grid has the focus.
    void setContextMenu(QMenu* menu);

    // The rows as shown, with group rows.
    QTreeView* view() const;
    int viewRowCount() const;
    int dataSetRow(int viewRow) const;  // -1 for a group row
    int viewRow(int row) const;         // -1 when filtered out
    QString viewText(int viewRow, const QString& field) const;
    // Where a cell's button is, in the view's viewport; empty when it has none.
    QRect cellButtonRect(int row, const QString& field) const;
    QRect filterButtonRect(const QString& field) const;  // in the header

signals:
    void selectionChanged();
    void doubleClicked(int row);
    void activated(int row);  // Enter on a row
    void filterChanged();

private:
    friend class GridTreeView;
    friend class GridDelegate;
    friend class GridHeader;

    int columnIndex(const QString& field) const;
    int firstVisibleColumn() const;
    int previewHeight() const;
    QFont previewFont() const;
    int lineHeight() const;
    QString footerCell(int column, const QVector<int>& rows) const;
    double summandAt(int row, int column) const;
    QString sumText(int column, const QVector<double>& values) const;
    QString cachedFooterCell(int column) const;
    QVector<int> footerRows() const;
    void footerRowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void fontChanged();
    void applyColumns();
    void fitColumns();  // to the captions and the rows shown, unless the seat kept a width
    void columnResized(int column, int width);
    void attachRows();
    void syncFromDataSet(int row);
    void onViewCurrentChanged();
    void afterLayout();
    void runButton(int row, int column);
    void showFilterMenu(int column, const QPoint& globalPos);
    void updateFooter();

    GridTreeView* view_;
    FooterBar* footer_;
    DataSetModel* model_ = nullptr;
    GridFilterModel* filter_ = nullptr;
    GridGroupModel* groups_ = nullptr;  // only while grouped
    QVector<QMetaObject::Connection> dsConnections_;
    QMetaObject::Connection menuConnection_;
    QString emptyText_ = kEmptyText;
    QString previewField_;
    QString groupField_;
    DataSetModel::RowPredicate strikeOut_;
    DataSetModel::TextColor textColor_;
    QHash<QString, std::function<QString()>> footerFns_;
    mutable QHash<int, QString> footerCache_;  // by column, until the rows change
    mutable std::optional<QVector<int>> footerRows_;
    // The summed values of footerRows_ by column, and each row's place in them:
    // a changed row is read again alone.
    mutable QHash<int, QVector<double>> footerValues_;
    mutable QVector<int> footerPlace_;                  // by DataSet row, -1 when not covered
    mutable int lineHeight_ = -1, previewHeight_ = -1;  // until the font changes
    bool filteringAllowed_ = true;
    bool sortingAllowed_ = false;
    bool syncing_ = false;
    bool fitting_ = false;
    bool focusMovedByData_ = false;
    int lastSelected_ = 0;
};
