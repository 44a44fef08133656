#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QVector>
#include <functional>

#include "core/dataset.h"

// One column of a list over a DataSet (grid or tree).
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString field, QString caption, int width = 80)
        : field(std::move(field)), caption(std::move(caption)), width(width) {}

    QString field;
    QString caption;
    int width = 80;
    bool visible = true;
    QString format;                                        // display format, see formatNumber
    std::function<QString(const DataSet&, int row)> text;  // replaces the formatted value
    // What the column shows, sums, sorts and filters instead of the field's own value.
    std::function<QVariant(const DataSet&, int row)> value;
    // The caption when it follows the rows read (the currency of the list's period).
    std::function<QString(const DataSet&)> captionOf;
    std::function<QString(const QVariant&)> filterText;  // a value as the filter list names it
    bool checkBox = false;                               // read-only: 1 ticked, else clear
    bool buttonOnly = false;                             // the cell shows only its button
    std::function<void()> onButton;  // a button in the cell; the row is current when it runs
    bool filterable = true;
    enum class Footer { None, Count, Sum } footer = Footer::None;
    // What the Sum footer adds for a row instead of the value shown (another currency,
    // 0 for a row left out).
    std::function<double(const DataSet&, int row)> summand;
    QString footerFormat;     // Count: "0" when empty; Sum: the column's format when empty
    Qt::Alignment alignment;  // empty: numbers to the right, check boxes centred, texts left
};

// The rows of a DataSet as a table, one model column per GridColumn.
// Follows the data set's reset, rowChanged, rowInserted and rowRemoved.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        ValueRole = Qt::UserRole + 1,  // the field's raw value
        DataSetRowRole,
        FieldRole,
        FilterTextRole,  // the text the column's filter list uses for this cell
        ButtonRole,      // true when the cell has a button
    };
    using RowPredicate = std::function<bool(const DataSet&, int row)>;
    using TextColor =
        std::function<QColor(const DataSet&, int row, const QString& field, bool selected)>;

    DataSetModel(DataSet* ds, QVector<GridColumn> columns, QObject* parent = nullptr);

    DataSet* dataSet() const { return ds_; }  // nullptr once the data set is gone
    const QVector<GridColumn>& columns() const { return columns_; }
    const GridColumn& column(int c) const { return columns_[c]; }
    int columnOf(const QString& field) const;  // -1 when there is no such column

    QString text(int row, int column) const;  // what the cell shows (ignores buttonOnly)
    QString filterText(int row, int column) const;
    QVariant value(int row, int column) const;

    void setStrikeOut(RowPredicate fn);
    void setTextColor(TextColor fn);
    QColor textColor(int row, int column, bool selected) const;  // invalid: the palette's

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void onReset();
    void onRowChanged(int row);
    void onRowInserted(int row);
    void onRowRemoved(int row);

    QPointer<DataSet> ds_;
    QVector<GridColumn> columns_;
    int rows_ = 0;  // kept apart from the data set so the begin/end signals agree
    RowPredicate strikeOut_;
    TextColor textColor_;
};
