#include "widgets/tree_list.h"

#include "widgets/cell_button_view.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/display_format.h"
#include "widgets/grid_view.h"
#include "widgets/seat_sizes.h"

// Adds the node images, which depend on the focused node.
class TreeListModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    int treeColumn = 0;
    qint64 focused = 0;

    int image(const QModelIndex& index) const {
        const QModelIndex first = index.siblingAtColumn(0);
        const bool folder = !first.parent().isValid() || hasChildren(first);
        if (!folder) return 3;
        return first.data(TreeList::IdRole).toLongLong() == focused ? 1 : 0;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == TreeList::ImageRole && index.isValid()) return image(index);
        if (role == Qt::DecorationRole && index.isValid()) {
            if (index.column() != treeColumn) return {};
            return icon(image(index));
        }
        return QStandardItemModel::data(index, role);
    }

private:
    // The style reads an icon's files each time it is asked: once per image.
    const QIcon& icon(int image) const {
        static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_DirClosedIcon,
                                                         QStyle::SP_DirOpenIcon, QStyle::SP_DirIcon,
                                                         QStyle::SP_FileIcon};
        QIcon& icon = icons_[image];
        if (icon.isNull()) icon = QApplication::style()->standardIcon(pixmaps[image]);
        return icon;
    }
    mutable QIcon icons_[4];
};

class TreeListView : public CellButtonView {
public:
    explicit TreeListView(TreeList* tree) : CellButtonView(tree), tree_(tree) {}

    QRect buttonRect(const QModelIndex& index) const override {
        if (!index.isValid() || !tree_->columns_.value(index.column()).onButton) return {};
        const QRect cell = visualRect(index);
        if (cell.isEmpty()) return {};
        return cellbutton::rect(cell, tree_->columns_[index.column()].buttonOnly);
    }

protected:
    void buttonClicked(const QModelIndex& index) override {
        tree_->runButton(tree_->idOf(index), index.column());
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QPoint pos = e->position().toPoint();
        if (buttonRect(indexAt(pos)).contains(pos)) {
            e->accept();
            return;
        }
        QTreeView::mouseDoubleClickEvent(e);
    }

private:
    TreeList* tree_;
};

class TreeListDelegate : public QStyledItemDelegate {
public:
    explicit TreeListDelegate(TreeList* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const GridColumn col = tree_->columns_.value(index.column());
        if (!col.onButton) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        QStyleOptionViewItem background = option;
        background.state &= ~QStyle::State_HasFocus;
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, p, w);
        const QRect b = cellbutton::rect(option.rect, col.buttonOnly);
        if (!col.buttonOnly) {
            QStyleOptionViewItem rest = option;
            rest.rect.setRight(b.left() - 2);
            QStyledItemDelegate::paint(p, rest, index);
        }
        cellbutton::paint(p, b, w, tree_->view_->pressed == index);
    }

private:
    TreeList* tree_;
};

TreeList::TreeList(QWidget* parent) : QWidget(parent) {
    view_ = new TreeListView(this);
    model_ = new TreeListModel(this);
    view_->setModel(model_);
    view_->setItemDelegate(new TreeListDelegate(this));
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setAllColumnsShowFocus(true);
    view_->setExpandsOnDoubleClick(false);  // a double click adds the article
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionsMovable(false);

    footer_ = new FooterBar(
        view_, [this](int column) { return footerCell(column); },
        [this](int column) -> Qt::Alignment {
            const Qt::Alignment a = columns_.value(column).alignment;
            return a ? (a & Qt::AlignHorizontal_Mask) : Qt::AlignRight;
        },
        this);
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TreeList::onCurrentChanged);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit doubleClicked();
    });
    connect(view_->header(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(view_->header(), &QHeaderView::sectionResized, this, [this](int c, int, int width) {
        // Only a width the operator dragged is kept for the seat.
        if (!fitting_ && width > 0 && (QApplication::mouseButtons() & Qt::LeftButton))
            seatsizes::keepColumnWidth(objectName(), columns_.value(c).field, width);
    });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
}

TreeList::~TreeList() {
    for (const auto& c : dsConnections_) disconnect(c);
    disconnect(view_->selectionModel(), nullptr, this, nullptr);
}

QTreeView* TreeList::view() const {
    return view_;
}

void TreeList::setColumns(QVector<GridColumn> columns) {
    columns_ = std::move(columns);
    model_->setColumnCount(columns_.size());
    QStringList captions;
    for (const GridColumn& c : columns_) captions << c.caption;
    model_->setHorizontalHeaderLabels(captions);
    applyColumns();
    rebuild();
}

void TreeList::applyColumns() {
    bool footer = false;
    for (int c = 0; c < columns_.size(); ++c) {
        view_->header()->resizeSection(c, columns_[c].width);
        view_->setColumnHidden(c, !columns_[c].visible);
        footer = footer || columns_[c].footer != GridColumn::Footer::None;
    }
    footer_->setVisible(footer);
    setColumnVisible(QString(), true);  // places the tree on the first visible column
    fitColumns();
}

void TreeList::fitColumns() {
    const QScopedValueRollback guard(fitting_, true);
    seatsizes::fitColumns(view_, objectName(), columns_, 0);
    QHeaderView* header = view_->header();
    int first = -1, used = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c)) continue;
        if (first < 0) first = c;
        used += header->sectionSize(c);
    }
    if (first < 0 || seatsizes::hasKeptWidth(objectName(), columns_.value(first).field)) return;
    const int rest = view_->viewport()->width() - used;
    if (rest > 0) header->resizeSection(first, header->sectionSize(first) + rest);
}

void TreeList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fitColumns();
}

void TreeList::setDataSet(DataSet* ds, const QString& keyField, const QString& parentField) {
    for (const auto& c : dsConnections_) disconnect(c);
    dsConnections_.clear();
    ds_ = ds;
    keyField_ = keyField;
    parentField_ = parentField;
    if (ds_) {
        dsConnections_ << connect(ds_, &DataSet::reset, this, &TreeList::rebuild)
                       << connect(ds_, &DataSet::rowChanged, this, &TreeList::rebuild)
                       << connect(ds_, &DataSet::rowInserted, this, &TreeList::rebuild)
                       << connect(ds_, &DataSet::rowRemoved, this, &TreeList::rebuild)
                       << connect(ds_, &DataSet::currentChanged, this,
                                  &TreeList::onDataSetCurrentChanged)
                       << connect(ds_, &QObject::destroyed, this, [this] {
                              ds_ = nullptr;
                              rebuild();
                          });
    }
    rebuild();
    if (ds_) onDataSetCurrentChanged(ds_->currentRow());
}

void TreeList::setSortKeys(const QStringList& fields) {
    sortKeys_ = fields;
    rebuild();
}

int TreeList::columnIndex(const QString& field) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

void TreeList::setColumnVisible(const QString& field, bool visible) {
    const int c = columnIndex(field);
    if (c >= 0) view_->setColumnHidden(c, !visible);
    // The branches and images go to the first visible column.
    const QHeaderView* h = view_->header();
    int first = 0;
    for (int v = 0; v < h->count(); ++v) {
        if (!h->isSectionHidden(h->logicalIndex(v))) {
            first = h->logicalIndex(v);
            break;
        }
    }
    view_->setTreePosition(first);
    model_->treeColumn = first;
    view_->viewport()->update();
}

bool TreeList::isColumnVisible(const QString& field) const {
    const int c = columnIndex(field);
    return c >= 0 && !view_->isColumnHidden(c);
}

void TreeList::sortRows(QVector<int>& rows) const {
    if (sortKeys_.isEmpty()) return;
    std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
        for (const QString& key : sortKeys_) {
            const int c = compareValues(ds_->valueAt(a, key), ds_->valueAt(b, key));
            if (c != 0) return c < 0;
        }
        return false;
    });
}

void TreeList::rebuild() {
    // A reopen closes the data set first: remember what was open and focused
    // from the last tree that had nodes.
    if (!items_.isEmpty()) {
        keepFocused_ = focusedId();
        keepExpanded_.clear();
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (view_->isExpanded(it.value()->index())) keepExpanded_.insert(it.key());
    }

    {
        const QScopedValueRollback guard(syncing_, true);
        const QScopedValueRollback quiet(rebuilding_, true);
        items_.clear();
        model_->removeRows(0, model_->rowCount());
        if (ds_ && ds_->isActive() && !columns_.isEmpty()) {
            QHash<qint64, int> rowOf;
            for (int r = 0; r < ds_->rowCount(); ++r)
                rowOf.insert(ds_->valueAt(r, keyField_).toLongLong(), r);
            QVector<int> top;
            QHash<qint64, QVector<int>> children;
            for (int r = 0; r < ds_->rowCount(); ++r) {
                const qint64 id = ds_->valueAt(r, keyField_).toLongLong();
                const QVariant pid = ds_->valueAt(r, parentField_);
                if (!pid.isNull() && pid.toLongLong() != id && rowOf.contains(pid.toLongLong()))
                    children[pid.toLongLong()] << r;
                else
                    top << r;
            }
            QSet<qint64> placed;
            addNodes(model_->invisibleRootItem(), top, children, placed);
        }
        for (qint64 id : std::as_const(keepExpanded_))
            if (items_.contains(id)) view_->expand(items_[id]->index());
        if (items_.contains(keepFocused_)) focusId(keepFocused_);
    }
    fitColumns();
    footer_->update();
    // Tells once whether the focused node is gone.
    const QScopedValueRollback guard(syncing_, true);
    onCurrentChanged();
}

void TreeList::addNodes(QStandardItem* parent, const QVector<int>& rows,
                        const QHash<qint64, QVector<int>>& children, QSet<qint64>& placed) {
    QVector<int> sorted = rows;
    sortRows(sorted);
    for (int r : sorted) {
        const qint64 id = ds_->valueAt(r, keyField_).toLongLong();
        if (placed.contains(id)) continue;  // a key twice, or a loop of parents
        placed.insert(id);
        QList<QStandardItem*> cells;
        for (const GridColumn& col : columns_) {
            const QVariant v = ds_->valueAt(r, col.field);
            auto* item =
                new QStandardItem(col.text ? col.text(*ds_, r) : displayText(v, col.format));
            item->setEditable(false);
            Qt::Alignment a = col.alignment;
            if (!a) a = (!col.text && isNumeric(v)) ? Qt::AlignRight : Qt::AlignLeft;
            item->setData(int(a | Qt::AlignVCenter), Qt::TextAlignmentRole);
            cells << item;
        }
        cells[0]->setData(id, IdRole);
        cells[0]->setData(r, DataSetRowRole);
        parent->appendRow(cells);
        items_.insert(id, cells[0]);
        const auto kids = children.find(id);
        if (kids != children.end()) addNodes(cells[0], *kids, children, placed);
    }
}

qint64 TreeList::idOf(const QModelIndex& index) const {
    return index.isValid() ? index.siblingAtColumn(0).data(IdRole).toLongLong() : 0;
}

QModelIndex TreeList::indexOf(qint64 id, int column) const {
    const auto it = items_.find(id);
    return it == items_.end() ? QModelIndex() : (*it)->index().siblingAtColumn(column);
}

qint64 TreeList::focusedId() const {
    return idOf(view_->currentIndex());
}

bool TreeList::focusedHasChildren() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() && model_->hasChildren(current.siblingAtColumn(0));
}

bool TreeList::focusedIsTopLevel() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() && !current.parent().isValid();
}

bool TreeList::focusId(qint64 id) {
    const QModelIndex index = indexOf(id, model_->treeColumn);
    if (!index.isValid()) return false;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) view_->expand(p);
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
    return true;
}

qint64 TreeList::idAbove() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? idOf(view_->indexAbove(current)) : 0;
}

void TreeList::focusFirst() {
    if (model_->rowCount() > 0) focusId(idOf(model_->index(0, 0)));
}

void TreeList::expandFocused() {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) view_->expand(current.siblingAtColumn(0));
}

int TreeList::nodeCount() const {
    return items_.size();
}

QList<qint64> TreeList::childIds(qint64 id) const {
    const QModelIndex parent = id == 0 ? QModelIndex() : indexOf(id);
    if (id != 0 && !parent.isValid()) return {};
    QList<qint64> ids;
    for (int r = 0; r < model_->rowCount(parent); ++r) ids << idOf(model_->index(r, 0, parent));
    return ids;
}

int TreeList::imageIndex(qint64 id) const {
    const QModelIndex index = indexOf(id);
    return index.isValid() ? model_->image(index) : -1;
}

QString TreeList::nodeText(qint64 id, const QString& field) const {
    const int c = columnIndex(field);
    return c < 0 ? QString() : indexOf(id, c).data(Qt::DisplayRole).toString();
}

std::optional<QString> TreeList::footerCell(int column) const {
    const GridColumn& col = columns_.value(column);
    if (col.footer == GridColumn::Footer::Count)
        return formatNumber(nodeCount(), col.footerFormat.isEmpty() ? "0" : col.footerFormat);
    if (col.footer != GridColumn::Footer::Sum || !ds_) return std::nullopt;
    double sum = 0;
    for (QStandardItem* item : items_) {
        const QVariant v = ds_->valueAt(item->data(DataSetRowRole).toInt(), col.field);
        if (v.isValid() && !v.isNull()) sum += v.toDouble();
    }
    return displayText(sum, col.footerFormat.isEmpty() ? col.format : col.footerFormat);
}

QString TreeList::footerText(const QString& field) const {
    return footerCell(columnIndex(field)).value_or(QString());
}

QRect TreeList::cellButtonRect(qint64 id, const QString& field) const {
    return view_->buttonRect(indexOf(id, columnIndex(field)));
}

void TreeList::onCurrentChanged() {
    if (rebuilding_) return;
    const qint64 id = focusedId();
    const qint64 before = model_->focused;
    model_->focused = id;
    for (qint64 changed : {before, id}) {
        const QModelIndex index = indexOf(changed, model_->treeColumn);
        if (index.isValid()) emit model_->dataChanged(index, index, {Qt::DecorationRole});
    }
    if (!syncing_ && ds_ && id != 0) {
        const int row = indexOf(id).data(DataSetRowRole).toInt();
        if (ds_->currentRow() != row) {
            const QScopedValueRollback guard(syncing_, true);
            ds_->setCurrentRow(row);
        }
    }
    if (id != lastFocused_) {
        lastFocused_ = id;
        emit focusedChanged(id);
    }
}

void TreeList::onDataSetCurrentChanged(int row) {
    if (syncing_ || !ds_ || row < 0) return;
    const qint64 id = ds_->valueAt(row, keyField_).toLongLong();
    if (id == focusedId()) return;
    const QScopedValueRollback guard(syncing_, true);
    focusId(id);
}

void TreeList::runButton(qint64 id, int column) {
    const std::function<void()> fn = columns_.value(column).onButton;
    if (!fn || !id) return;
    if (focusedId() != id) focusId(id);
    fn();
}

void TreeList::setContextMenu(QMenu* menu) {
    menuConnection_ = attachContextMenu(this, view_, menu, menuConnection_);
}

void TreeList::setWorkAreaColor(const QColor& color) {
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, color);
    view_->setPalette(p);
}
