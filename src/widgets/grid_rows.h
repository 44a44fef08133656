#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <QVector>
#include <functional>
#include <optional>

class DataSetModel;

// Three-way comparison of two field values for sorting: NULL first, numbers
// by value, dates and times in time order, texts by the locale.
int compareValues(const QVariant& a, const QVariant& b);

// The rows of a grid that pass its column filters, in the chosen order. With
// a group column the rows of one group come together, groups in value order.
// Qt keeps the order as rows change: a changed row moves alone.
class GridFilterModel : public QSortFilterProxyModel {
public:
    GridFilterModel(DataSetModel* src, QObject* parent);

    const QHash<int, QString>& filters() const { return filters_; }
    void setFilter(int column, std::optional<QString> text);  // nullopt: every value
    void clearFilters();
    void setGroupColumn(int column);  // -1: none
    int groupColumn() const { return groupColumn_; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;  // -1: as read

    DataSetModel* dataSetModel() const { return src_; }
    // True while a change that came from the data set is passed on: the view
    // moves its focus then, and that must not move the data set's current row.
    bool sourceChanging() const { return sourceChanging_ > 0; }
    int dataSetRow(int row) const;    // of a row of this model
    int rowOf(int dataSetRow) const;  // -1 when filtered out

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

private:
    void resort();

    DataSetModel* src_;
    QHash<int, QString> filters_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int groupColumn_ = -1;
    int sourceChanging_ = 0;
};

// The rows of a GridFilterModel with a header row before and a footer row
// after each group. Rebuilt (one pass, no sort) when rows come, go or move;
// a changed row that stays in its group is only repainted, with its footer.
class GridGroupModel : public QAbstractItemModel {
public:
    enum Kind { Data, GroupHeader, GroupFooter };
    static constexpr int KindRole = Qt::UserRole + 100;

    GridGroupModel(GridFilterModel* src, QObject* parent);

    // The text of a group footer cell from the data set rows of the group.
    std::function<QString(int column, const QVector<int>& rows)> footerText;

    int sourceRow(int viewRow) const;  // -1 for a header or footer
    int viewRow(int sourceRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Entry {
        Kind kind;
        int row;  // the source row of a data entry
        int group;
    };
    struct Group {
        QString key;        // the grouping column's text
        QVector<int> rows;  // data set rows
        int headerRow = -1, footerRow = -1;
        mutable QHash<int, QString> footers;  // by column, until a row of the group changes
    };
    // A persistent index of ours while the rows are rebuilt: a data row by
    // the source's own persistent index, a group row by its key.
    struct Saved {
        Kind kind;
        QPersistentModelIndex source;
        QString group;
        int column;
    };

    QString keyOf(int sourceRow) const;
    void rebuild();
    void beginChange();
    void endChange();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    GridFilterModel* src_;
    QVector<Entry> entries_;
    QVector<Group> groups_;
    QVector<int> viewOf_;  // by source row
    QModelIndexList savedIndexes_;
    QVector<Saved> saved_;
    int changing_ = 0;
};
