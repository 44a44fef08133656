#include "widgets/grid_view.h"

#include "widgets/cell_button_view.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/display_format.h"

const QString GridView::kEmptyText = QStringLiteral("< Няма данни >");
const QString GridView::kAllValues = QStringLiteral("(Всички)");
const QString GridView::kBlankValue = QStringLiteral("(Празни)");

namespace {
const QColor kGridLine(0xc8, 0xc8, 0xc8);
const QColor kPreviewText(0x60, 0x60, 0x60);
const QColor kGroupRow(0xe2, 0xe2, 0xe2);
const QColor kFilterActive(0x30, 0x60, 0xc0);
constexpr int kPreviewIndent = 16;
}  // namespace

int compareValues(const QVariant& a, const QVariant& b) {
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == tb && ta == QMetaType::QDate) return a.toDate() < b.toDate() ? -1 : (a == b ? 0 : 1);
    if (ta == tb && ta == QMetaType::QTime) return a.toTime() < b.toTime() ? -1 : (a == b ? 0 : 1);
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) &&
        (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::localeAwareCompare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace cellbutton {

QRect rect(const QRect& cell, bool buttonOnly) {
    const int h = std::min(cell.height() - 2, 20);
    const int w = buttonOnly ? std::min(cell.width() - 2, 24) : std::min(cell.width() - 2, 18);
    QRect r(0, 0, w, h);
    if (buttonOnly)
        r.moveCenter(cell.center());
    else
        r.moveTopRight(QPoint(cell.right() - 1, cell.top() + (cell.height() - h) / 2));
    return r;
}

void paint(QPainter* p, const QRect& rect, const QWidget* widget, bool pressed) {
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton opt;
    if (widget) opt.initFrom(widget);
    opt.rect = rect;
    opt.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    style->drawControl(QStyle::CE_PushButtonBevel, &opt, p, widget);
    p->save();
    p->setPen(opt.palette.color(QPalette::ButtonText));
    p->setBrush(opt.palette.color(QPalette::ButtonText));
    const QPoint c = rect.center() + (pressed ? QPoint(1, 1) : QPoint());
    for (int dx : {-4, 0, 4}) p->drawRect(c.x() + dx - 1, c.y() + 2, 1, 1);
    p->restore();
}

}  // namespace cellbutton

// ---------------------------------------------------------------------------

FooterBar::FooterBar(QTreeView* view, TextFn text, AlignFn align, QWidget* parent)
    : QWidget(parent), view_(view), text_(std::move(text)), align_(std::move(align)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FooterBar::sizeHint() const {
    return QSize(100, fontMetrics().height() + 8);
}

void FooterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QWidget* vp = view_->viewport();
    const int x0 = vp->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    p.setClipRect(QRect(x0, 0, vp->width(), height()));
    const QHeaderView* h = view_->header();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (h->isSectionHidden(logical)) continue;
        const std::optional<QString> text = text_(logical);
        if (!text) continue;
        const QRect cell(x0 + h->sectionViewportPosition(logical) + 1, 2,
                         h->sectionSize(logical) - 2, height() - 4);
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Text));
        const QRect inner = cell.adjusted(3, 0, -3, 0);
        p.drawText(inner, align_(logical) | Qt::AlignVCenter,
                   fontMetrics().elidedText(*text, Qt::ElideRight, inner.width()));
    }
}

// ---------------------------------------------------------------------------
// The rows as shown: the data set's rows that pass the filters, in the
// chosen order, with a header and a footer row around every group.

class GridRowsModel : public QAbstractItemModel {
public:
    enum Kind { Data, GroupHeader, GroupFooter };
    static constexpr int KindRole = Qt::UserRole + 100;

    struct Entry {
        Kind kind;
        int row;  // the DataSet row of a data entry
        int group;
        bool operator==(const Entry&) const = default;
    };
    struct Group {
        QString key;  // the grouping column's text
        QVariant value;
        QVector<int> rows;
        int headerRow = -1, footerRow = -1;
    };

    explicit GridRowsModel(DataSetModel* src, QObject* parent)
        : QAbstractItemModel(parent), src_(src) {
        connect(src, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(src, &QAbstractItemModel::modelReset, this, [this] {
            rebuild();
            endResetModel();
        });
        connect(src, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { beginChange(); });
        connect(src, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    const int n = last - first + 1;
                    endChange([=](int r) { return r >= first ? r + n : r; });
                });
        connect(src, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { beginChange(); });
        connect(src, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    const int n = last - first + 1;
                    endChange([=](int r) { return r < first ? r : (r > last ? r - n : -1); });
                });
        connect(src, &QAbstractItemModel::dataChanged, this, &GridRowsModel::onDataChanged);
        rebuild();
    }

    // The text of a group footer cell from the rows of the group.
    std::function<QString(int column, const QVector<int>& rows)> footerText;

    const QHash<int, QString>& filters() const { return filters_; }
    void setFilter(int column, std::optional<QString> text) {
        if (text ? filters_.value(column, QString()) == *text && filters_.contains(column)
                 : !filters_.contains(column))
            return;
        change([&] {
            if (text)
                filters_.insert(column, *text);
            else
                filters_.remove(column);
        });
    }
    void clearFilters() {
        if (!filters_.isEmpty()) change([&] { filters_.clear(); });
    }
    void setGroupColumn(int column) {
        if (column != groupColumn_) change([&] { groupColumn_ = column; });
    }
    int groupColumn() const { return groupColumn_; }
    void sort(int column, Qt::SortOrder order) override {
        if (column == sortColumn_ && order == sortOrder_) return;
        change([&] {
            sortColumn_ = column;
            sortOrder_ = order;
        });
    }

    Kind kind(int viewRow) const { return entries_.value(viewRow, {Data, -1, -1}).kind; }
    int dataSetRow(int viewRow) const {
        if (viewRow < 0 || viewRow >= entries_.size()) return -1;
        return entries_[viewRow].kind == Data ? entries_[viewRow].row : -1;
    }
    int viewRow(int row) const { return viewOf_.value(row, -1); }
    const QVector<int>& shown() const { return shown_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (parent.isValid() || row < 0 || row >= entries_.size() || column < 0 ||
            column >= src_->columnCount())
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : entries_.size();
    }
    int columnCount(const QModelIndex& = {}) const override { return src_->columnCount(); }
    bool hasChildren(const QModelIndex& parent = {}) const override {
        return !parent.isValid() && !entries_.isEmpty();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        return src_->headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        const Entry& e = entries_[index.row()];
        if (e.kind == Data) return src_->flags(src_->index(e.row, index.column()));
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= entries_.size()) return {};
        const Entry& e = entries_[index.row()];
        if (role == KindRole) return int(e.kind);
        if (e.kind == Data) return src_->data(src_->index(e.row, index.column()), role);
        const Group& g = groups_[e.group];
        if (e.kind == GroupHeader) {
            if (role == Qt::DisplayRole)
                return src_->column(groupColumn_).caption + ": " +
                       (g.key.isEmpty() ? GridView::kBlankValue : g.key);
            return {};
        }
        if (role == Qt::DisplayRole && footerText) return footerText(index.column(), g.rows);
        if (role == Qt::TextAlignmentRole) {
            const Qt::Alignment a = src_->column(index.column()).alignment;
            return int(a ? a : (Qt::AlignRight | Qt::AlignVCenter));
        }
        return {};
    }

private:
    bool active() const { return !filters_.isEmpty() || sortColumn_ >= 0 || groupColumn_ >= 0; }

    void build(QVector<Entry>& entries, QVector<Group>& groups) const {
        QVector<int> rows;
        for (int r = 0; r < src_->rowCount(); ++r) {
            bool pass = true;
            for (auto it = filters_.begin(); pass && it != filters_.end(); ++it)
                pass = src_->filterText(r, it.key()) == it.value();
            if (pass) rows << r;
        }
        if (sortColumn_ >= 0) {
            std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
                const int c =
                    compareValues(src_->value(a, sortColumn_), src_->value(b, sortColumn_));
                return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
            });
        }
        entries.clear();
        groups.clear();
        if (groupColumn_ < 0) {
            for (int r : rows) entries << Entry{Data, r, -1};
            return;
        }
        QHash<QString, int> byKey;
        for (int r : rows) {
            const QString key = src_->text(r, groupColumn_);
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, groups.size());
                groups << Group{key, src_->value(r, groupColumn_), {}};
            }
            groups[*it].rows << r;
        }
        std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
            return compareValues(a.value, b.value) < 0;
        });
        for (int g = 0; g < groups.size(); ++g) {
            groups[g].headerRow = entries.size();
            entries << Entry{GroupHeader, -1, g};
            for (int r : groups[g].rows) entries << Entry{Data, r, g};
            groups[g].footerRow = entries.size();
            entries << Entry{GroupFooter, -1, g};
        }
    }

    void rebuild() {
        build(entries_, groups_);
        viewOf_ = QVector<int>(src_->rowCount(), -1);
        shown_.clear();
        groupOf_.clear();
        for (int i = 0; i < entries_.size(); ++i) {
            if (entries_[i].kind != Data) continue;
            if (entries_[i].row < viewOf_.size()) viewOf_[entries_[i].row] = i;
            shown_ << entries_[i].row;
        }
        for (int g = 0; g < groups_.size(); ++g) groupOf_.insert(groups_[g].key, g);
    }

    // A change of the row layout that keeps selection and focus on the same
    // rows: persistent indexes are remembered by DataSet row or group.
    struct Saved {
        Kind kind;
        int row;
        QString group;
        int column;
    };
    void beginChange() {
        emit layoutAboutToBeChanged();
        savedIndexes_ = persistentIndexList();
        saved_.clear();
        for (const QModelIndex& i : savedIndexes_) {
            const Entry e = entries_.value(i.row(), {Data, -1, -1});
            saved_ << Saved{e.kind, e.row, e.group >= 0 ? groups_[e.group].key : QString(),
                            i.column()};
        }
    }
    void endChange(const std::function<int(int)>& shift) {
        rebuild();
        QModelIndexList to;
        for (const Saved& s : saved_) {
            int vr = -1;
            if (s.kind == Data) {
                const int r = s.row >= 0 ? shift(s.row) : -1;
                vr = r >= 0 ? viewRow(r) : -1;
            } else if (groupOf_.contains(s.group)) {
                const Group& g = groups_[groupOf_.value(s.group)];
                vr = s.kind == GroupHeader ? g.headerRow : g.footerRow;
            }
            to << (vr >= 0 ? index(vr, s.column) : QModelIndex());
        }
        changePersistentIndexList(savedIndexes_, to);
        savedIndexes_.clear();
        saved_.clear();
        emit layoutChanged();
    }
    template <typename F>
    void change(F&& f) {
        beginChange();
        f();
        endChange([](int r) { return r; });
    }

    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
        if (entries_.isEmpty()) return;
        if (!active()) {
            emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            return;
        }
        QVector<Entry> entries;
        QVector<Group> groups;
        build(entries, groups);
        bool same = entries == entries_ && groups.size() == groups_.size();
        for (int g = 0; same && g < groups.size(); ++g) same = groups[g].key == groups_[g].key;
        if (same)
            emit dataChanged(index(0, 0), index(entries_.size() - 1, columnCount() - 1));
        else
            change([] {});
    }

    DataSetModel* src_;
    QHash<int, QString> filters_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int groupColumn_ = -1;
    QVector<Entry> entries_;
    QVector<Group> groups_;
    QHash<QString, int> groupOf_;
    QVector<int> viewOf_;
    QVector<int> shown_;
    QModelIndexList savedIndexes_;
    QVector<Saved> saved_;
};

// ---------------------------------------------------------------------------

class GridTreeView : public CellButtonView {
public:
    explicit GridTreeView(GridView* grid) : CellButtonView(grid), grid_(grid) {}

    QRect buttonRect(const QModelIndex& index) const override {
        if (!index.isValid() || !grid_->model_ ||
            index.data(GridRowsModel::KindRole).toInt() != GridRowsModel::Data)
            return {};
        const GridColumn& col = grid_->model_->column(index.column());
        if (!col.onButton) return {};
        QRect cell = visualRect(index);
        if (cell.isEmpty()) return {};
        cell.setHeight(cell.height() - grid_->previewHeight());
        return cellbutton::rect(cell, col.buttonOnly);
    }

protected:
    void buttonClicked(const QModelIndex& index) override {
        grid_->runButton(grid_->dataSetRow(index.row()), index.column());
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTreeView::currentChanged(current, previous);
        grid_->onViewCurrentChanged();
    }

    void drawRow(QPainter* p, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
        const int kind = index.data(GridRowsModel::KindRole).toInt();
        const QHeaderView* h = header();
        const QRect row(-h->offset(), option.rect.top(), h->length(), option.rect.height());
        if (kind == GridRowsModel::Data) {
            QTreeView::drawRow(p, option, index);
            drawPreview(p, row, index);
            drawGridLines(p, row);
            return;
        }
        p->save();
        p->fillRect(row, kGroupRow);
        p->setPen(kGridLine);
        p->drawLine(row.bottomLeft(), row.bottomRight());
        p->setPen(palette().color(QPalette::Text));
        if (kind == GridRowsModel::GroupHeader) {
            QFont f = font();
            f.setBold(true);
            p->setFont(f);
            p->drawText(row.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        index.data(Qt::DisplayRole).toString());
        } else {
            for (int v = 0; v < h->count(); ++v) {
                const int logical = h->logicalIndex(v);
                if (h->isSectionHidden(logical)) continue;
                if (grid_->model_->column(logical).footer != GridColumn::Footer::Sum) continue;
                const QModelIndex cellIndex = index.siblingAtColumn(logical);
                const QString text = cellIndex.data(Qt::DisplayRole).toString();
                const QRect cell(h->sectionViewportPosition(logical) + 1, row.top() + 1,
                                 h->sectionSize(logical) - 2, row.height() - 3);
                p->setPen(palette().color(QPalette::Mid));
                p->setBrush(Qt::NoBrush);
                p->drawRect(cell.adjusted(0, 0, -1, -1));
                p->setPen(palette().color(QPalette::Text));
                const auto align =
                    Qt::Alignment(cellIndex.data(Qt::TextAlignmentRole).toInt()) | Qt::AlignVCenter;
                p->drawText(cell.adjusted(3, 0, -3, 0), align, text);
            }
        }
        p->restore();
    }

    void paintEvent(QPaintEvent* e) override {
        QTreeView::paintEvent(e);
        if (model() && model()->rowCount() > 0) return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::Text));
        p.drawText(viewport()->rect(), Qt::AlignCenter, grid_->emptyText_);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QPoint pos = e->position().toPoint();
        if (buttonRect(indexAt(pos)).contains(pos)) {
            e->accept();  // a quick second click on a button is not a double click on the row
            return;
        }
        QTreeView::mouseDoubleClickEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            const int row = grid_->focusedRow();
            if (row >= 0) emit grid_->activated(row);
            e->accept();
            return;
        }
        QTreeView::keyPressEvent(e);
    }

private:
    void drawGridLines(QPainter* p, const QRect& row) const {
        const QHeaderView* h = header();
        p->save();
        p->setPen(kGridLine);
        p->drawLine(row.bottomLeft(), row.bottomRight());
        const int bottom = row.bottom() - grid_->previewHeight();
        for (int v = 0; v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            if (h->isSectionHidden(logical)) continue;
            const int x = h->sectionViewportPosition(logical) + h->sectionSize(logical) - 1;
            p->drawLine(x, row.top(), x, bottom);
        }
        p->restore();
    }

    void drawPreview(QPainter* p, const QRect& row, const QModelIndex& index) const {
        if (grid_->previewField_.isEmpty() || !grid_->dataSet()) return;
        const int dsRow = grid_->dataSetRow(index.row());
        const QString text =
            displayText(grid_->dataSet()->valueAt(dsRow, grid_->previewField_)).simplified();
        if (text.isEmpty()) return;
        const int ph = grid_->previewHeight();
        const QRect r(row.left() + kPreviewIndent, row.bottom() - ph + 1,
                      row.width() - kPreviewIndent - 4, ph - 1);
        const bool selected = selectionModel() && selectionModel()->isSelected(index);
        p->save();
        p->setFont(grid_->previewFont());
        p->setPen(selected ? palette().color(QPalette::HighlightedText) : kPreviewText);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(p->font()).elidedText(text, Qt::ElideRight, r.width()));
        p->restore();
    }

    GridView* grid_;
};

// ---------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(GridView* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const bool data = index.data(GridRowsModel::KindRole).toInt() == GridRowsModel::Data;
        return QSize(40, grid_->lineHeight() + (data ? grid_->previewHeight() : 0));
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();

        QStyleOptionViewItem background = opt;
        background.text.clear();
        background.features = QStyleOptionViewItem::None;
        background.state &= ~QStyle::State_HasFocus;
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, p, w);

        const GridColumn& col = grid_->model_->column(index.column());
        QRect cell = opt.rect;
        cell.setHeight(cell.height() - grid_->previewHeight());
        QRect textRect = cell.adjusted(3, 0, -3, 0);
        if (col.onButton) {
            const QRect b = cellbutton::rect(cell, col.buttonOnly);
            cellbutton::paint(p, b, w, grid_->view_->pressed == index);
            textRect.setRight(b.left() - 2);
        }
        if (col.checkBox) {
            QStyleOptionButton box;
            const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
            box.rect = QRect(0, 0, size, size);
            box.rect.moveCenter(cell.center());
            box.palette = opt.palette;
            box.state = QStyle::State_Enabled |
                        (opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, w);
            return;
        }
        if (col.buttonOnly || opt.text.isEmpty()) return;

        const bool selected = opt.state & QStyle::State_Selected;
        const int row = index.data(DataSetModel::DataSetRowRole).toInt();
        QColor color = grid_->model_->textColor(row, index.column(), selected);
        if (!color.isValid()) {
            const QPalette::ColorGroup cg =
                (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
            color = opt.palette.color(cg, selected ? QPalette::HighlightedText : QPalette::Text);
        }
        p->save();
        p->setFont(opt.font);
        p->setPen(color);
        p->drawText(textRect, opt.displayAlignment,
                    QFontMetrics(opt.font).elidedText(opt.text, Qt::ElideRight, textRect.width()));
        p->restore();
    }

private:
    GridView* grid_;
};

// ---------------------------------------------------------------------------

class GridHeader : public QHeaderView {
public:
    GridHeader(GridView* grid, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), grid_(grid) {}

    bool hasButton(int logical) const {
        return grid_->filteringAllowed_ && grid_->model_ && logical >= 0 &&
               logical < grid_->model_->columnCount() && grid_->model_->column(logical).filterable;
    }
    QRect buttonRect(int logical) const {
        const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), height());
        return buttonIn(section);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override {
        p->save();
        QHeaderView::paintSection(p, rect, logical);
        p->restore();
        if (!hasButton(logical)) return;
        const QRect b = buttonIn(rect);
        const bool active = grid_->rows_ && grid_->rows_->filters().contains(logical);
        p->save();
        p->fillRect(b, active ? kFilterActive : palette().color(QPalette::Button));
        p->setPen(palette().color(QPalette::Mid));
        p->drawRect(b.adjusted(0, 0, -1, -1));
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = b.adjusted(2, 2, -2, -2);
        if (active) arrow.palette.setColor(QPalette::ButtonText, Qt::white);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, p, this);
        p->restore();
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPoint pos = e->position().toPoint();
        const int logical = logicalIndexAt(pos);
        if (e->button() == Qt::LeftButton && hasButton(logical) &&
            buttonRect(logical).contains(pos)) {
            e->accept();
            grid_->showFilterMenu(logical,
                                  viewport()->mapToGlobal(buttonRect(logical).bottomLeft()));
            return;
        }
        QHeaderView::mousePressEvent(e);
    }

private:
    static QRect buttonIn(const QRect& section) {
        const int s = std::min(13, section.height() - 4);
        return QRect(section.right() - s - 2, section.top() + (section.height() - s) / 2, s, s);
    }

    GridView* grid_;
};

// ---------------------------------------------------------------------------

GridView::GridView(QWidget* parent) : QWidget(parent) {
    view_ = new GridTreeView(this);
    auto* header = new GridHeader(this, view_);
    view_->setHeader(header);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setIndentation(0);
    view_->setUniformRowHeights(false);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAllColumnsShowFocus(true);
    view_->setItemDelegate(new GridDelegate(this));
    view_->setContextMenuPolicy(Qt::NoContextMenu);

    footer_ = new FooterBar(
        view_,
        [this](int column) -> std::optional<QString> {
            if (!model_) return std::nullopt;
            const GridColumn& col = model_->column(column);
            if (col.footer == GridColumn::Footer::None && !footerFns_.contains(col.field.toUpper()))
                return std::nullopt;
            return footerCell(column, footerRows());
        },
        [this](int column) -> Qt::Alignment {
            const Qt::Alignment a = model_->column(column).alignment;
            if (a) return a & Qt::AlignHorizontal_Mask;
            return model_->column(column).footer == GridColumn::Footer::Sum ? Qt::AlignRight
                                                                            : Qt::AlignLeft;
        },
        this);
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = dataSetRow(index.row());
        if (row >= 0) emit doubleClicked(row);
    });
    connect(header, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
}

GridView::~GridView() {
    // The view outlives this object's members while QWidget deletes the children.
    for (const auto& c : dsConnections_) disconnect(c);
    if (view_->selectionModel()) disconnect(view_->selectionModel(), nullptr, this, nullptr);
    if (rows_) disconnect(rows_, nullptr, this, nullptr);
    view_->setModel(nullptr);
}

void GridView::setDataSet(DataSet* ds, QVector<GridColumn> columns) {
    for (const auto& c : dsConnections_) disconnect(c);
    dsConnections_.clear();
    view_->setModel(nullptr);
    delete rows_;
    delete model_;

    model_ = new DataSetModel(ds, std::move(columns), this);
    if (strikeOut_) model_->setStrikeOut(strikeOut_);
    if (textColor_) model_->setTextColor(textColor_);
    rows_ = new GridRowsModel(model_, this);
    rows_->footerText = [this](int column, const QVector<int>& rows) {
        return model_->column(column).footer == GridColumn::Footer::Sum ? footerCell(column, rows)
                                                                        : QString();
    };
    rows_->setGroupColumn(columnIndex(groupField_));
    view_->setModel(rows_);
    if (sortingAllowed_) setSortingAllowed(true);

    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        lastSelected_ = selectedCount();
        updateFooter();
        emit selectionChanged();
    });
    // A reset drops the selection without a word; those who follow it must hear.
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        updateFooter();
        if (lastSelected_ == 0) return;
        lastSelected_ = 0;
        emit selectionChanged();
    });
    connect(rows_, &QAbstractItemModel::layoutChanged, this, &GridView::afterLayout);
    connect(rows_, &QAbstractItemModel::dataChanged, this, &GridView::updateFooter);
    dsConnections_ << connect(ds, &DataSet::currentChanged, this, &GridView::syncFromDataSet);

    applyColumns();
    updateFooter();
    syncFromDataSet(ds->currentRow());
}

void GridView::setEmptyText(const QString& text) {
    emptyText_ = text;
    view_->viewport()->update();
}

DataSet* GridView::dataSet() const {
    return model_ ? model_->dataSet() : nullptr;
}

int GridView::columnIndex(const QString& field) const {
    return model_ && !field.isEmpty() ? model_->columnOf(field) : -1;
}

const GridColumn* GridView::column(const QString& field) const {
    const int c = columnIndex(field);
    return c < 0 ? nullptr : &model_->column(c);
}

void GridView::applyColumns() {
    bool footer = !footerFns_.isEmpty();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn& col = model_->column(c);
        view_->header()->resizeSection(c, col.width);
        view_->setColumnHidden(c, !col.visible);
        footer = footer || col.footer != GridColumn::Footer::None;
    }
    footer_->setVisible(footer);
}

void GridView::setColumnVisible(const QString& field, bool visible) {
    const int c = columnIndex(field);
    if (c >= 0) view_->setColumnHidden(c, !visible);
}

bool GridView::isColumnVisible(const QString& field) const {
    const int c = columnIndex(field);
    return c >= 0 && !view_->isColumnHidden(c);
}

int GridView::firstVisibleColumn() const {
    const QHeaderView* h = view_->header();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) return h->logicalIndex(v);
    return 0;
}

int GridView::lineHeight() const {
    return view_->fontMetrics().height() + 6;
}

QFont GridView::previewFont() const {
    QFont f = view_->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

int GridView::previewHeight() const {
    return previewField_.isEmpty() ? 0 : QFontMetrics(previewFont()).height() + 4;
}

// --- selection and focus ---------------------------------------------------

QList<int> GridView::selectedRows() const {
    if (!rows_) return {};
    QSet<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        for (int vr = range.top(); vr <= range.bottom(); ++vr) {
            const int r = rows_->dataSetRow(vr);
            if (r >= 0) rows.insert(r);
        }
    }
    QList<int> list(rows.begin(), rows.end());
    std::sort(list.begin(), list.end());
    return list;
}

int GridView::selectedCount() const {
    return selectedRows().size();
}

void GridView::clearSelection() {
    view_->clearSelection();
}

void GridView::selectRow(int row) {
    const int vr = viewRow(row);
    if (vr < 0) return;
    view_->selectionModel()->select(rows_->index(vr, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int GridView::focusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? dataSetRow(current.row()) : -1;
}

void GridView::focusLastRow() {
    if (!rows_ || rows_->shown().isEmpty()) return;
    const QModelIndex index = rows_->index(viewRow(rows_->shown().last()), firstVisibleColumn());
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void GridView::syncFromDataSet(int row) {
    if (syncing_ || !rows_) return;
    const int vr = viewRow(row);
    if (vr < 0) return;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && current.row() == vr) return;
    const QScopedValueRollback guard(syncing_, true);
    const QModelIndex index = rows_->index(vr, firstVisibleColumn());
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void GridView::onViewCurrentChanged() {
    updateFooter();
    DataSet* ds = dataSet();
    if (syncing_ || !ds) return;
    const int row = focusedRow();
    if (row < 0 || ds->currentRow() == row) return;
    const QScopedValueRollback guard(syncing_, true);
    ds->setCurrentRow(row);
}

void GridView::afterLayout() {
    updateFooter();
    view_->header()->viewport()->update();
    // The focused row came back into view (or left it): focus the data set's
    // current row again, keeping what the operator selected.
    if (view_->currentIndex().isValid() || !dataSet()) return;
    const int vr = viewRow(dataSet()->currentRow());
    if (vr < 0) return;
    const QScopedValueRollback guard(syncing_, true);
    const bool none = !view_->selectionModel()->hasSelection();
    view_->selectionModel()->setCurrentIndex(
        rows_->index(vr, firstVisibleColumn()),
        none ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
             : QItemSelectionModel::NoUpdate);
}

// --- footer ----------------------------------------------------------------

QVector<int> GridView::footerRows() const {
    if (!rows_) return {};
    const QList<int> selected = selectedRows();
    return selected.size() > 1 ? QVector<int>(selected.begin(), selected.end()) : rows_->shown();
}

QString GridView::footerCell(int column, const QVector<int>& rows) const {
    const GridColumn& col = model_->column(column);
    const auto fn = footerFns_.find(col.field.toUpper());
    if (fn != footerFns_.end()) return (*fn)();
    if (col.footer == GridColumn::Footer::Count)
        return formatNumber(int(rows.size()), col.footerFormat.isEmpty() ? "0" : col.footerFormat);
    if (col.footer != GridColumn::Footer::Sum) return QString();
    double sum = 0;
    for (int r : rows) {
        const QVariant v = model_->value(r, column);
        if (v.isValid() && !v.isNull()) sum += v.toDouble();
    }
    const QString format = col.footerFormat.isEmpty() ? col.format : col.footerFormat;
    return displayText(sum, format);
}

QString GridView::footerText(const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0) return footerFns_.contains(field.toUpper()) ? footerFns_[field.toUpper()]() : "";
    return footerCell(c, footerRows());
}

void GridView::setFooterText(const QString& field, std::function<QString()> fn) {
    if (fn)
        footerFns_.insert(field.toUpper(), std::move(fn));
    else
        footerFns_.remove(field.toUpper());
    if (model_) applyColumns();
    updateFooter();
}

void GridView::updateFooter() {
    footer_->update();
}

void GridView::setPreviewField(const QString& field) {
    previewField_ = field;
    view_->doItemsLayout();
}

// --- filters ---------------------------------------------------------------

QStringList GridView::filterValues(const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0) return {};
    struct Value {
        QString text;
        QVariant value;
    };
    QVector<Value> values;
    QSet<QString> seen;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString text = model_->filterText(r, c);
        if (seen.contains(text)) continue;
        seen.insert(text);
        values << Value{text, model_->value(r, c)};
    }
    std::stable_sort(values.begin(), values.end(), [](const Value& a, const Value& b) {
        const int cmp = compareValues(a.value, b.value);
        return cmp != 0 ? cmp < 0 : a.text < b.text;
    });
    QStringList list;
    for (const Value& v : values) list << (v.text.isEmpty() ? kBlankValue : v.text);
    return list;
}

void GridView::setFilterValue(const QString& field, const QString& text) {
    const int c = columnIndex(field);
    if (c < 0) return;
    if (text.isEmpty() || text == kAllValues)
        rows_->setFilter(c, std::nullopt);
    else
        rows_->setFilter(c, text == kBlankValue ? QString("") : text);
    view_->header()->viewport()->update();
    emit filterChanged();
}

QString GridView::filterValue(const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || !rows_->filters().contains(c)) return QString();
    const QString text = rows_->filters().value(c);
    return text.isEmpty() ? kBlankValue : text;
}

void GridView::clearFilters() {
    if (!rows_ || rows_->filters().isEmpty()) return;
    rows_->clearFilters();
    view_->header()->viewport()->update();
    emit filterChanged();
}

bool GridView::hasActiveFilter() const {
    return rows_ && !rows_->filters().isEmpty();
}

void GridView::setFilteringAllowed(bool allowed) {
    filteringAllowed_ = allowed;
    if (!allowed) clearFilters();
    view_->header()->viewport()->update();
}

void GridView::showFilterMenu(int column, const QPoint& globalPos) {
    const QString field = model_->column(column).field;
    const QString current = filterValue(field);
    auto* menu = new QMenu(this);
    menu->setObjectName("filterMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text) {
        QAction* a = menu->addAction(QString(text).replace('&', "&&"));
        a->setData(text);
        a->setCheckable(true);
        a->setChecked(text == current || (text == kAllValues && current.isEmpty()));
        connect(a, &QAction::triggered, this, [this, field, text] { setFilterValue(field, text); });
    };
    add(kAllValues);
    for (const QString& text : filterValues(field)) add(text);
    menu->popup(globalPos);
}

QRect GridView::filterButtonRect(const QString& field) const {
    const int c = columnIndex(field);
    auto* header = static_cast<GridHeader*>(view_->header());
    if (c < 0 || !header->hasButton(c) || view_->isColumnHidden(c)) return {};
    return header->buttonRect(c);
}

// --- looks and behaviour -----------------------------------------------------

void GridView::setStrikeOut(DataSetModel::RowPredicate fn) {
    strikeOut_ = std::move(fn);
    if (model_) model_->setStrikeOut(strikeOut_);
}

void GridView::setTextColor(DataSetModel::TextColor fn) {
    textColor_ = std::move(fn);
    if (model_) model_->setTextColor(textColor_);
}

void GridView::setGroupBy(const QString& field) {
    groupField_ = field;
    if (rows_) rows_->setGroupColumn(columnIndex(field));
}

void GridView::setSortingAllowed(bool allowed) {
    sortingAllowed_ = allowed;
    QHeaderView* h = view_->header();
    if (allowed) h->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(allowed);
    h->setSectionsClickable(allowed);
    if (!allowed && rows_) rows_->sort(-1, Qt::AscendingOrder);
}

void GridView::setWorkAreaColor(const QColor& color) {
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, color);
    view_->setPalette(p);
}

void GridView::setContextMenu(QMenu* menu) {
    menuConnection_ = attachContextMenu(this, view_, menu, menuConnection_);
}

void GridView::runButton(int row, int column) {
    DataSet* ds = dataSet();
    if (!ds || row < 0) return;
    const std::function<void()> fn = model_->column(column).onButton;
    if (!fn) return;
    if (ds->currentRow() != row) ds->setCurrentRow(row);
    fn();
}

// --- rows as shown ---------------------------------------------------------

QTreeView* GridView::view() const {
    return view_;
}

int GridView::viewRowCount() const {
    return rows_ ? rows_->rowCount() : 0;
}

int GridView::dataSetRow(int viewRow) const {
    return rows_ ? rows_->dataSetRow(viewRow) : -1;
}

int GridView::viewRow(int row) const {
    return rows_ ? rows_->viewRow(row) : -1;
}

QString GridView::viewText(int viewRow, const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || !rows_) return QString();
    return rows_->index(viewRow, c).data(Qt::DisplayRole).toString();
}

QRect GridView::cellButtonRect(int row, const QString& field) const {
    const int c = columnIndex(field);
    const int vr = viewRow(row);
    if (c < 0 || vr < 0) return {};
    return view_->buttonRect(rows_->index(vr, c));
}
