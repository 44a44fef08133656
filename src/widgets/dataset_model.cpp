/*
 * Presents the rows of a data set as a flat, read-only table whose columns are described by
 * GridColumn. Views ask data() for a role, which draws on value(), text(), filterText() and
 * textColor(); these use a column's own functions where it has them and the field's value
 * otherwise. The data set announces each reset, insertion and removal before and after it happens,
 * and the model passes both halves on to its views. The row count is cached between the two, so
 * the views see it change only at the moment Qt expects.
 */
#include "widgets/dataset_model.h"

#include <QFont>

#include "core/display_format.h"

DataSetModel::DataSetModel(DataSet* ds, QVector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), columns_(std::move(columns)) {
    rows_ = ds_->rowCount();
    // Begin and end must come in pairs: aboutToReset opens the reset that onReset closes, and the
    // insert and remove signals below work the same way.
    connect(ds_, &DataSet::aboutToReset, this, &DataSetModel::beginResetModel);
    connect(ds_, &DataSet::reset, this, &DataSetModel::onReset);
    connect(ds_, &DataSet::rowChanged, this, &DataSetModel::onRowChanged);
    connect(ds_, &DataSet::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(ds_, &DataSet::rowInserted, this, &DataSetModel::onRowInserted);
    connect(ds_, &DataSet::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(ds_, &DataSet::rowRemoved, this, &DataSetModel::onRowRemoved);
    // The guarded pointer is already null when destroyed() arrives, so this only empties the table
    // and does not touch the data set.
    connect(ds_, &QObject::destroyed, this, [this] {
        beginResetModel();
        rows_ = 0;
        endResetModel();
    });
}

int DataSetModel::columnOf(const QString& field) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant DataSetModel::value(int row, int column) const {
    if (!ds_) return QVariant();
    const GridColumn& col = columns_[column];
    return col.value ? col.value(*ds_, row) : ds_->valueAt(row, col.field);
}

QString DataSetModel::text(int row, int column) const {
    const GridColumn& col = columns_[column];
    if (!ds_) return QString();
    if (col.text) return col.text(*ds_, row);
    // The tick is drawn from the check state, so a check box column has no text unless it brings
    // its own function.
    if (col.checkBox) return QString();
    return displayText(value(row, column), col.format);
}

QString DataSetModel::filterText(int row, int column) const {
    const GridColumn& col = columns_[column];
    if (!ds_) return QString();
    // The column's own naming comes first, then yes or no for check boxes. Here a check box goes
    // before the text function, the reverse of text().
    if (col.filterText) return col.filterText(value(row, column));
    if (col.checkBox) return value(row, column).toInt() == 1 ? "да" : "не";
    if (col.text) return col.text(*ds_, row);
    return displayText(value(row, column), col.format);
}

void DataSetModel::setStrikeOut(RowPredicate fn) {
    strikeOut_ = std::move(fn);
    // Repaints the whole table, since the new rule may affect any row. An empty table has no
    // corner cells to name.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_.size() - 1));
}

void DataSetModel::setTextColor(TextColor fn) {
    textColor_ = std::move(fn);
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_.size() - 1));
}

QColor DataSetModel::textColor(int row, int column, bool selected) const {
    if (!ds_ || !textColor_ || row < 0 || row >= rows_) return QColor();
    return textColor_(*ds_, row, columns_[column].field, selected);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_.size();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    // The cached count and the data set's own can differ in the middle of a change. With 5 cached
    // rows and 4 left in the data set, row 4 gives an empty value instead of a read past the end.
    if (!ds_ || !index.isValid() || index.row() >= rows_ || index.row() >= ds_->rowCount())
        return QVariant();
    const int row = index.row();
    const GridColumn& col = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            // The text hidden here is still given to screen readers by the next role.
            return col.buttonOnly ? QString() : text(row, index.column());
        case Qt::AccessibleTextRole:
            return text(row, index.column());
        case Qt::CheckStateRole:
            if (!col.checkBox) return QVariant();
            // NULL converts to 0 and so shows as clear, as does any number other than 1.
            return int(value(row, index.column()).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        case Qt::TextAlignmentRole: {
            if (col.alignment) return int(col.alignment);
            if (col.checkBox) return int(Qt::AlignCenter);
            // A column with a text function goes to the left even when its value is a number,
            // because what it shows need not be one.
            const bool number = !col.text && isNumeric(value(row, index.column()));
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        case Qt::FontRole:
            if (strikeOut_ && strikeOut_(*ds_, row)) {
                QFont f;
                f.setStrikeOut(true);
                return f;
            }
            return QVariant();
        case Qt::ForegroundRole: {
            // A model is not told what is selected, so this gives the unselected colour. Code that
            // draws selected rows can call textColor() itself.
            const QColor c = textColor(row, index.column(), false);
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case ValueRole:
            return value(row, index.column());
        case DataSetRowRole:
            return row;
        case FieldRole:
            return col.field;
        case FilterTextRole:
            return filterText(row, index.column());
        case ButtonRole:
            return bool(col.onButton);
        default:
            return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QVariant();
    if (role != Qt::DisplayRole) return QVariant();
    const GridColumn& col = columns_[section];
    // Without the data set the fixed caption is used.
    if (col.captionOf && ds_) return col.captionOf(*ds_);
    return col.caption;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void DataSetModel::onReset() {
    // Read between the begin and end of the reset, when the data set already has its new rows.
    rows_ = ds_ ? ds_->rowCount() : 0;
    endResetModel();
}

void DataSetModel::onRowChanged(int row) {
    if (row < 0 || row >= rows_) return;
    emit dataChanged(index(row, 0), index(row, columns_.size() - 1));
}

void DataSetModel::onRowInserted(int) {
    // The position was given to beginInsertRows, so only the count changes here, and it must do so
    // before endInsertRows lets the views ask for it.
    ++rows_;
    endInsertRows();
}

void DataSetModel::onRowRemoved(int) {
    // Lowered before endRemoveRows for the same reason.
    --rows_;
    endRemoveRows();
}
