/*
 * Orders, filters and groups the rows of a data set in two layers of models. GridFilterModel sits
 * on the DataSetModel, drops rows whose filter text differs and sorts the rest by group, chosen
 * column and original place. GridGroupModel sits on that and relies on a group's rows being
 * adjacent to put a header and a footer around them in one pass. Row numbers differ between the
 * layers, so they must be converted on the way: data set row, filtered row, view row. Changes
 * travel upwards as model signals, which the group model turns into resets, layout changes or
 * repaints of its own.
 */
#include "widgets/grid_rows.h"

#include <QDateTime>

#include "core/display_format.h"
#include "widgets/dataset_model.h"
#include "widgets/grid_view.h"

int compareValues(const QVariant& a, const QVariant& b) {
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Two empty values count as equal, so that the next sort key decides between them.
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    // Numbers are compared before the types are looked at, so an integer and a double can meet: 2
    // comes before 10.5, which as texts would be the other way round.
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == tb && ta == QMetaType::QDate) return a.toDate() < b.toDate() ? -1 : (a == b ? 0 : 1);
    if (ta == tb && ta == QMetaType::QTime) return a.toTime() < b.toTime() ? -1 : (a == b ? 0 : 1);
    // A plain date converts to its midnight, so it sorts before 08:00 of the same day.
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) &&
        (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::localeAwareCompare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- filter and order ------------------------------------------------------

GridFilterModel::GridFilterModel(DataSetModel* src, QObject* parent)
    : QSortFilterProxyModel(parent), src_(src) {
    setDynamicSortFilter(true);
    // Connected around Qt's own handlers, so that they run inside the bracket.
    const auto enter = [this] { ++sourceChanging_; };
    const auto leave = [this] { --sourceChanging_; };
    connect(src, &QAbstractItemModel::dataChanged, this, enter);
    connect(src, &QAbstractItemModel::rowsAboutToBeInserted, this, enter);
    connect(src, &QAbstractItemModel::rowsAboutToBeRemoved, this, enter);
    connect(src, &QAbstractItemModel::modelAboutToBeReset, this, enter);
    // Slots run in the order they were connected, so this call must stay between the two groups:
    // setSourceModel connects Qt's handlers after enter and before leave. dataChanged has both on
    // one signal and depends on this entirely.
    setSourceModel(src);
    connect(src, &QAbstractItemModel::dataChanged, this, leave);
    connect(src, &QAbstractItemModel::rowsInserted, this, leave);
    connect(src, &QAbstractItemModel::rowsRemoved, this, leave);
    connect(src, &QAbstractItemModel::modelReset, this, leave);
}

void GridFilterModel::setFilter(int column, std::optional<QString> text) {
    // Nothing to do if the same text is already set, or if no filter is wanted and none is there.
    // An empty text is a filter in its own right, matching blank cells; nullopt is what removes
    // one.
    if (text ? filters_.contains(column) && filters_.value(column) == *text
             : !filters_.contains(column))
        return;
    if (text)
        filters_.insert(column, *text);
    else
        filters_.remove(column);
    invalidateRowsFilter();
}

void GridFilterModel::clearFilters() {
    if (filters_.isEmpty()) return;
    filters_.clear();
    invalidateRowsFilter();
}

void GridFilterModel::setGroupColumn(int column) {
    if (column == groupColumn_) return;
    groupColumn_ = column;
    resort();
}

void GridFilterModel::sort(int column, Qt::SortOrder order) {
    if (column == sortColumn_ && order == sortOrder_) return;
    sortColumn_ = column;
    sortOrder_ = order;
    resort();
}

// Qt sorts by one column ascending; lessThan puts the group, the chosen
// column in its direction and the data set's order together.
void GridFilterModel::resort() {
    // Column 0 is just a handle here, as lessThan ignores which column Qt sorts by. Without group
    // and sort, -1 restores the source order. The first real sort calls sort(0); later ones would
    // find column 0 already sorted and Qt would return early, so invalidate forces the new
    // comparison.
    if (sortColumn_ < 0 && groupColumn_ < 0) {
        QSortFilterProxyModel::sort(-1);
    } else if (QSortFilterProxyModel::sortColumn() != 0) {
        QSortFilterProxyModel::sort(0, Qt::AscendingOrder);
    } else {
        invalidate();
    }
}

int GridFilterModel::dataSetRow(int row) const {
    return mapToSource(index(row, 0)).row();
}

int GridFilterModel::rowOf(int dataSetRow) const {
    if (dataSetRow < 0 || dataSetRow >= src_->rowCount()) return -1;
    return mapFromSource(src_->index(dataSetRow, 0)).row();
}

bool GridFilterModel::filterAcceptsRow(int row, const QModelIndex&) const {
    for (auto it = filters_.begin(); it != filters_.end(); ++it)
        if (src_->filterText(row, it.key()) != it.value()) return false;
    return true;
}

// The group is compared ascending whatever the chosen direction, and ties fall back to the source
// row, also ascending. For example, the values 5, 7, 5 in rows 0, 1, 2 sorted descending give the
// rows 1, 0, 2.
bool GridFilterModel::lessThan(const QModelIndex& a, const QModelIndex& b) const {
    if (groupColumn_ >= 0) {
        const int c =
            compareValues(src_->value(a.row(), groupColumn_), src_->value(b.row(), groupColumn_));
        if (c != 0) return c < 0;
    }
    if (sortColumn_ >= 0) {
        const int c =
            compareValues(src_->value(a.row(), sortColumn_), src_->value(b.row(), sortColumn_));
        if (c != 0) return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    return a.row() < b.row();
}

// --- groups ------------------------------------------------------------------

GridGroupModel::GridGroupModel(GridFilterModel* src, QObject* parent)
    : QAbstractItemModel(parent), src_(src) {
    connect(src, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(src, &QAbstractItemModel::modelReset, this, [this] {
        rebuild();
        endResetModel();
    });
    for (auto about :
         {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(src, about, this, &GridGroupModel::beginChange);
    for (auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(src, done, this, &GridGroupModel::endChange);
    connect(src, &QAbstractItemModel::rowsAboutToBeMoved, this, &GridGroupModel::beginChange);
    connect(src, &QAbstractItemModel::rowsMoved, this, &GridGroupModel::endChange);
    connect(src, &QAbstractItemModel::layoutAboutToBeChanged, this, &GridGroupModel::beginChange);
    connect(src, &QAbstractItemModel::layoutChanged, this, &GridGroupModel::endChange);
    connect(src, &QAbstractItemModel::dataChanged, this, &GridGroupModel::onDataChanged);
    rebuild();
}

QString GridGroupModel::keyOf(int sourceRow) const {
    const QModelIndex i = src_->index(sourceRow, src_->groupColumn());
    return i.data(Qt::DisplayRole).toString();
}

void GridGroupModel::rebuild() {
    entries_.clear();
    groups_.clear();
    viewOf_ = QVector<int>(src_->rowCount(), -1);
    if (src_->groupColumn() < 0) return;
    // For the group texts A, A, B the entries become header A, rows 0 and 1, footer A, header B,
    // row 2, footer B, and viewOf_ is 1, 2, 5. A footer is written when the next group starts, so
    // the last group gets its own after the loop.
    for (int r = 0; r < src_->rowCount(); ++r) {
        const QString key = keyOf(r);
        // The filter model keeps a group's rows together; equal texts of
        // different values (rare) still make one group.
        if (groups_.isEmpty() || groups_.last().key != key) {
            if (!groups_.isEmpty()) {
                groups_.last().footerRow = entries_.size();
                entries_ << Entry{GroupFooter, -1, int(groups_.size()) - 1};
            }
            groups_ << Group{key, {}, int(entries_.size()), -1, {}};
            entries_ << Entry{GroupHeader, -1, int(groups_.size()) - 1};
        }
        viewOf_[r] = entries_.size();
        entries_ << Entry{Data, r, int(groups_.size()) - 1};
        groups_.last().rows << src_->dataSetRow(r);
    }
    if (!groups_.isEmpty()) {
        groups_.last().footerRow = entries_.size();
        entries_ << Entry{GroupFooter, -1, int(groups_.size()) - 1};
    }
}

void GridGroupModel::beginChange() {
    // Changes can nest, and only the outermost pair announces and rebuilds; the inner ones just
    // count.
    if (changing_++ > 0) return;
    emit layoutAboutToBeChanged();
    // Taken after the signal, because views and selection models may create persistent indexes in
    // answer to it, and those must be carried over too.
    savedIndexes_ = persistentIndexList();
    saved_.clear();
    for (const QModelIndex& i : savedIndexes_) {
        const Entry e = entries_.value(i.row(), {Data, -1, -1});
        Saved s{e.kind, {}, {}, i.column()};
        if (e.kind == Data && e.row >= 0) s.source = src_->index(e.row, 0);
        if (e.group >= 0) s.group = groups_[e.group].key;
        saved_ << s;
    }
}

void GridGroupModel::endChange() {
    if (--changing_ > 0) return;
    rebuild();
    QHash<QString, int> groupOf;
    for (int g = 0; g < groups_.size(); ++g) groupOf.insert(groups_[g].key, g);
    QModelIndexList to;
    for (const Saved& s : saved_) {
        int vr = -1;
        if (s.kind == Data) {
            // A row that was removed or filtered out has lost its source index, so its own index
            // becomes invalid instead of sliding to a neighbour.
            vr = s.source.isValid() ? viewRow(s.source.row()) : -1;
        } else if (groupOf.contains(s.group)) {
            const Group& g = groups_[groupOf.value(s.group)];
            vr = s.kind == GroupHeader ? g.headerRow : g.footerRow;
        }
        to << (vr >= 0 ? index(vr, s.column) : QModelIndex());
    }
    changePersistentIndexList(savedIndexes_, to);
    savedIndexes_.clear();
    saved_.clear();
    emit layoutChanged();
}

void GridGroupModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    // Inside a bracket the entries are about to be rebuilt anyway, and the row numbers may no
    // longer match them.
    if (changing_ > 0 || entries_.isEmpty()) return;
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const int vr = viewRow(r);
        // The stored key is compared with the text read now. If the one row of group A becomes B
        // without moving, its header would still say A, so the whole model regroups through the
        // same bracket as a move.
        if (vr < 0 || groups_[entries_[vr].group].key != keyOf(r)) {
            // The row's group text changed where its place did not: regroup.
            beginChange();
            endChange();
            return;
        }
    }
    const int last = columnCount() - 1;
    const int first = viewRow(topLeft.row()), end = viewRow(bottomRight.row());
    emit dataChanged(index(first, 0), index(end, last));
    // The range may span several groups. Each one's cached footer texts are dropped before the
    // repaint is announced, otherwise data would hand out the old sums.
    for (int g = entries_[first].group; g <= entries_[end].group; ++g) {
        groups_[g].footers.clear();
        emit dataChanged(index(groups_[g].footerRow, 0), index(groups_[g].footerRow, last));
    }
}

int GridGroupModel::sourceRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= entries_.size()) return -1;
    return entries_[viewRow].kind == Data ? entries_[viewRow].row : -1;
}

int GridGroupModel::viewRow(int sourceRow) const {
    return viewOf_.value(sourceRow, -1);
}

QModelIndex GridGroupModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= entries_.size() || column < 0 ||
        column >= columnCount())
        return {};
    return createIndex(row, column);
}

int GridGroupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : entries_.size();
}

int GridGroupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : src_->columnCount();
}

bool GridGroupModel::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !entries_.isEmpty();
}

QVariant GridGroupModel::headerData(int section, Qt::Orientation o, int role) const {
    return src_->headerData(section, o, role);
}

Qt::ItemFlags GridGroupModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Entry& e = entries_[index.row()];
    if (e.kind == Data) return src_->flags(src_->index(e.row, index.column()));
    // Leaves out ItemIsSelectable, so headers and footers cannot join a selection.
    return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QVariant GridGroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const Entry& e = entries_[index.row()];
    if (role == KindRole) return int(e.kind);
    if (e.kind == Data) return src_->index(e.row, index.column()).data(role);
    const Group& g = groups_[e.group];
    if (e.kind == GroupHeader) {
        if (role != Qt::DisplayRole) return {};
        return src_->dataSetModel()->column(src_->groupColumn()).caption + ": " +
               (g.key.isEmpty() ? GridView::kBlankValue : g.key);
    }
    if (role == Qt::DisplayRole && footerText) {
        // Computed when first asked for and kept per column in the mutable hash, so repainting
        // does not add up the group again. rebuild and onDataChanged discard it.
        auto it = g.footers.find(index.column());
        if (it == g.footers.end())
            it = g.footers.insert(index.column(), footerText(index.column(), g.rows));
        return *it;
    }
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment a = src_->dataSetModel()->column(index.column()).alignment;
        return int(a ? a : (Qt::AlignRight | Qt::AlignVCenter));
    }
    return {};
}

void GridGroupModel::sort(int column, Qt::SortOrder order) {
    // The filter model reorders, and its layout signals come back through beginChange and
    // endChange to regroup.
    src_->sort(column, order);
}
