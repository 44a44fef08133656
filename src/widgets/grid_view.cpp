/*
 * Shows the rows of a DataSet in a tree view dressed as a flat table, with filter menus in the
 * header, optional groups, a preview line under the rows, buttons in cells and a footer bar. Rows
 * pass from DataSetModel through GridFilterModel and, when grouped, GridGroupModel to the view;
 * dataSetRow() and viewRow() translate between the view's numbering and the data set's. The view,
 * delegate and header classes hold a pointer back to the grid and read its state while painting.
 * The data set's current row and the view's focus follow one another, with syncing_ stopping the
 * echo. Looks and grouping set before setDataSet() are kept and applied when the models are built.
 */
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
#include <utility>

#include "core/display_format.h"
#include "widgets/seat_sizes.h"

const QString GridView::kEmptyText = QStringLiteral("< Няма данни >");
// This label and the next double as commands: setFilterValue() compares the chosen text with them,
// so the menu and that method must use the same constants.
const QString GridView::kAllValues = QStringLiteral("(Всички)");
const QString GridView::kBlankValue = QStringLiteral("(Празни)");

namespace {
const QColor kGridLine(0xc8, 0xc8, 0xc8);
const QColor kPreviewText(0x60, 0x60, 0x60);
const QColor kGroupRow(0xe2, 0xe2, 0xe2);
const QColor kFilterActive(0x30, 0x60, 0xc0);
constexpr int kPreviewIndent = 16;

// What a value adds to a footer sum: nothing when empty.
double summand(const QVariant& v) {
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}
}  // namespace

namespace cellbutton {

// Painting and hit testing both come here, so the button drawn and the area that reacts agree. The
// cell must be passed without its preview line. A cell at 0,0 of 100 by 24 gives h = 20 and w =
// 18, with the right edge at 98 and the top at 2, so the button covers x 81 to 98; with buttonOnly
// it is 24 wide and centred.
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
    // Replaces the state that initFrom() took from the widget, so the button looks enabled and
    // shows no focus or hover, whatever the widget's own state.
    opt.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    style->drawControl(QStyle::CE_PushButtonBevel, &opt, p, widget);
    p->save();
    p->setPen(opt.palette.color(QPalette::ButtonText));
    p->setBrush(opt.palette.color(QPalette::ButtonText));
    const QPoint c = rect.center() + (pressed ? QPoint(1, 1) : QPoint());
    // Three dots, 4 pixels apart. A 1 by 1 rectangle drawn with a pen covers 2 by 2 pixels.
    for (int dx : {-4, 0, 4}) p->drawRect(c.x() + dx - 1, c.y() + 2, 1, 1);
    p->restore();
}

}  // namespace cellbutton

// ---------------------------------------------------------------------------

FooterBar::FooterBar(QTreeView* view, TextFn text, AlignFn align, QWidget* parent)
    : QWidget(parent), view_(view), text_(std::move(text)), align_(std::move(align)) {
    // The fixed vertical policy holds the bar at the height from sizeHint(), so spare height in
    // the layout goes to the view.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A font 16 pixels high gives a bar of 24; paintEvent() takes 2 pixels off above and below, which
// leaves boxes of 20.
QSize FooterBar::sizeHint() const {
    return QSize(100, fontMetrics().height() + 8);
}

// Draws one box under each visible column for which text_ returns a value. An empty string still
// gets its box, while nullopt leaves the place bare.
void FooterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QWidget* vp = view_->viewport();
    // The left edge of the view's viewport in the bar's own coordinates, found through the common
    // parent. mapTo() needs that parent to be an ancestor of the viewport, so the bar and the view
    // must stay inside the same widget.
    const int x0 = vp->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    // Columns scrolled partly out of sight would otherwise paint beside the viewport, for example
    // under the vertical scroll bar.
    p.setClipRect(QRect(x0, 0, vp->width(), height()));
    const QHeaderView* h = view_->header();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (h->isSectionHidden(logical)) continue;
        // Asked again at each paint for each visible column, so the callback has to be cheap;
        // GridView answers from a cache where it can.
        const std::optional<QString> text = text_(logical);
        if (!text) continue;
        // The section position already has the scroll offset taken off, which is why the bar must
        // be repainted when the view scrolls sideways.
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

class GridTreeView : public CellButtonView {
public:
    explicit GridTreeView(GridView* grid) : CellButtonView(grid), grid_(grid) {}

    // An empty rectangle means no button here: a group row, a column without onButton, or a cell
    // that is not laid out. The preview height is taken off first, exactly as
    // GridDelegate::paint() does, or clicks would land beside the button drawn.
    QRect buttonRect(const QModelIndex& index) const override {
        if (!index.isValid() || !grid_->model_ ||
            index.data(GridGroupModel::KindRole).toInt() != GridGroupModel::Data)
            return {};
        const GridColumn& col = grid_->model_->column(index.column());
        if (!col.onButton) return {};
        QRect cell = visualRect(index);
        if (cell.isEmpty()) return {};
        cell.setHeight(cell.height() - grid_->previewHeight());
        return cellbutton::rect(cell, col.buttonOnly);
    }

protected:
    // The index counts view rows, group rows included, while runButton() expects a data set row
    // and ignores -1.
    void buttonClicked(const QModelIndex& index) override {
        grid_->runButton(grid_->dataSetRow(index.row()), index.column());
    }

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // The base class goes first. The grid then reads the new focus back from the view through
        // focusedRow() instead of taking these arguments.
        QTreeView::currentChanged(current, previous);
        grid_->onViewCurrentChanged();
    }

    // Data rows are painted by the base class and the delegate, then get their preview text and
    // lines on top. Group rows bypass the delegate and are painted here as one band across the
    // columns.
    void drawRow(QPainter* p, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
        const int kind = index.data(GridGroupModel::KindRole).toInt();
        const QHeaderView* h = header();
        // Spans the full header length rather than the visible part, so the band and preview
        // scroll with the columns: with columns 400 wide in total and scrolled by 50, the row runs
        // from x = -50 for 400 pixels.
        const QRect row(-h->offset(), option.rect.top(), h->length(), option.rect.height());
        if (kind == GridGroupModel::Data) {
            QTreeView::drawRow(p, option, index);
            // Must follow the base class, whose cell backgrounds cover the preview area as well.
            // The grid lines come last for the same reason.
            drawPreview(p, row, index);
            drawGridLines(p, row);
            return;
        }
        p->save();
        p->fillRect(row, kGroupRow);
        p->setPen(kGridLine);
        p->drawLine(row.bottomLeft(), row.bottomRight());
        p->setPen(palette().color(QPalette::Text));
        if (kind == GridGroupModel::GroupHeader) {
            QFont f = font();
            f.setBold(true);
            p->setFont(f);
            p->drawText(row.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        index.data(Qt::DisplayRole).toString());
        } else {
            for (int v = 0; v < h->count(); ++v) {
                const int logical = h->logicalIndex(v);
                if (h->isSectionHidden(logical)) continue;
                // The same test as in the footerText callback set by attachRows(), which gives
                // other columns an empty string; the two must agree or empty boxes appear.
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
        // Covers a view without a model as well as a filter that leaves no row. The painter is
        // opened after the base class has finished, since a widget takes one active painter at a
        // time.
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

    void changeEvent(QEvent* e) override {
        // The cached heights are dropped before the base class handles the change, so that a
        // layout it triggers measures with the new font.
        if (e->type() == QEvent::FontChange) grid_->fontChanged();
        CellButtonView::changeEvent(e);
    }

    // Enter reports the focused data set row through activated(). The key is accepted even on a
    // group row or with no focus, where nothing is emitted, so it does not travel on to a parent
    // such as a dialog with a default button.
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
        // The vertical lines stop above the preview so that its text runs across the columns
        // undisturbed. For a row from 0 to 35 with a preview of 14 they end at 21, and the preview
        // rectangle in drawPreview() covers 22 to 34, leaving 35 for the bottom line.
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
        // simplified() turns line breaks and runs of spaces into single spaces, so a note of
        // several lines fits on one and a note of blanks counts as empty.
        const QString text =
            displayText(grid_->dataSet()->valueAt(dsRow, grid_->previewField_)).simplified();
        if (text.isEmpty()) return;
        const int ph = grid_->previewHeight();
        const QRect r(row.left() + kPreviewIndent, row.bottom() - ph + 1,
                      row.width() - kPreviewIndent - 4, ph - 1);
        // The preview lies on the same highlighted background as the cells, so its grey has to
        // give way on a selected row.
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

    // Gives data rows the line height plus the preview and group rows the line height alone: with
    // 22 and 14 that is 36 against 22. Group rows report a fixed width, so a long group title does
    // not widen a column being fitted.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool data = index.data(GridGroupModel::KindRole).toInt() == GridGroupModel::Data;
        // As wide as the value shown, so that a column can be fitted to its values.
        const int width = data ? QStyledItemDelegate::sizeHint(option, index).width() + 24 : 40;
        return QSize(width, grid_->lineHeight() + (data ? grid_->previewHeight() : 0));
    }

    // Paints cells of data rows, since drawRow() keeps group rows away from the delegate; that is
    // why the preview height can be taken off without asking for the row kind.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();

        // A copy stripped of text, features and focus draws just the panel. It keeps the full
        // rectangle, so the selection colour also fills the preview area under the cell.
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
            // The text ends 2 pixels before the button. In a cell from 0 to 99 with an ordinary
            // button starting at 81 it is elided at 79 instead of running underneath.
            textRect.setRight(b.left() - 2);
        }
        // initStyleOption() has filled checkState from the model. Anything but Checked is drawn as
        // off, and the early return means such a column shows no text.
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
        // The colour callback works on data set rows, not view rows. An invalid colour from it
        // means no opinion, and the palette decides by selection and window activity.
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

    // The range test has to come before column(): logicalIndexAt() returns -1 where the header has
    // no section.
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
        // Keeps pen, brush and font changes made by the base class out of the button drawing
        // below.
        p->save();
        QHeaderView::paintSection(p, rect, logical);
        p->restore();
        if (!hasButton(logical)) return;
        const QRect b = buttonIn(rect);
        const bool active = grid_->filter_ && grid_->filter_->filters().contains(logical);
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

    // A left press on the filter button opens the menu and stops here. Passed on to the base
    // class, it could also start a sort or a column resize.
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
    // The one place for the button's geometry, shared by painting and clicking. A section from 0
    // to 99 and 24 high gives s = 13, placed at x 84 to 96 and y 5 to 17; the 3 pixels left at the
    // right edge stay free for dragging the column width.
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
    header->setResizeContentsPrecision(200);  // fitting a column reads this many rows at most
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // These settings hide the tree: no branch marks, no indentation and no folding. Group titles
    // and sums are told apart by their KindRole, not by depth.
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

    // The first callback decides whether a column has a box: it needs a footer kind of its own or
    // a function from setFooterText(). The second uses model_ without a test, which holds because
    // FooterBar asks for the alignment after the first has returned a text, and that requires a
    // model.
    footer_ = new FooterBar(
        view_,
        [this](int column) -> std::optional<QString> {
            if (!model_) return std::nullopt;
            const GridColumn& col = model_->column(column);
            if (col.footer == GridColumn::Footer::None && !footerFns_.contains(col.field.toUpper()))
                return std::nullopt;
            return cachedFooterCell(column);
        },
        [this](int column) -> Qt::Alignment {
            const Qt::Alignment a = model_->column(column).alignment;
            if (a) return a & Qt::AlignHorizontal_Mask;
            return model_->column(column).footer == GridColumn::Footer::Sum ? Qt::AlignRight
                                                                            : Qt::AlignLeft;
        },
        this);
    // Stays hidden until applyColumns() finds something to show in it.
    footer_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);

    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click on a group row gives -1 and is not reported.
        const int row = dataSetRow(index.row());
        if (row >= 0) emit doubleClicked(row);
    });
    // The bar keeps no column positions of its own, so whatever moves or resizes sections has to
    // trigger its repaint: widths, header geometry and sideways scrolling.
    connect(header, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { columnResized(column, width); });
    connect(header, &QHeaderView::geometriesChanged, footer_, qOverload<>(&QWidget::update));
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            qOverload<>(&QWidget::update));
}

GridView::~GridView() {
    // The view outlives this object's members while QWidget deletes the children.
    for (const auto& c : dsConnections_) disconnect(c);
    // The signals are cut before the model is taken off, so setModel() cannot run handlers that
    // refresh the footer or emit selectionChanged() in the middle of destruction.
    if (view_->selectionModel()) disconnect(view_->selectionModel(), nullptr, this, nullptr);
    if (view_->model()) disconnect(view_->model(), nullptr, this, nullptr);
    view_->setModel(nullptr);
}

// May be called again to switch data; ds must not be null. The old chain is taken down from the
// view inwards, groups before filter before model, so that no proxy is left on top of a deleted
// source. Filters chosen so far go with the old filter model, while strike-out, text colour and
// group field are applied again.
void GridView::setDataSet(DataSet* ds, QVector<GridColumn> columns) {
    for (const auto& c : dsConnections_) disconnect(c);
    dsConnections_.clear();
    if (view_->model()) disconnect(view_->model(), nullptr, this, nullptr);
    view_->setModel(nullptr);
    delete groups_;
    groups_ = nullptr;
    delete filter_;
    delete model_;

    model_ = new DataSetModel(ds, std::move(columns), this);
    if (strikeOut_) model_->setStrikeOut(strikeOut_);
    if (textColor_) model_->setTextColor(textColor_);
    filter_ = new GridFilterModel(model_, this);
    // Has to be set before attachRows(), which reads it to choose between plain and grouped rows.
    // With no group field, columnIndex() gives -1, meaning ungrouped.
    filter_->setGroupColumn(columnIndex(groupField_));
    attachRows();
    dsConnections_ << connect(ds, &DataSet::currentChanged, this, &GridView::syncFromDataSet);
    dsConnections_ << connect(ds, &DataSet::reset, this, &GridView::fitColumns);

    // Comes after attachRows(), because hiding and fitting work on header sections, which exist
    // once the view has a model. The focus is synchronised last, when the rows can be found.
    applyColumns();
    updateFooter();
    syncFromDataSet(ds->currentRow());
}

// The view shows the filter model, or the group rows over it when grouped.
void GridView::attachRows() {
    // Changing from one group field to another keeps the same GridGroupModel and ends at the early
    // return below. Just the step between grouped and plain rows swaps the view's model and renews
    // the connections.
    const bool grouped = filter_->groupColumn() >= 0;
    if (grouped && !groups_) {
        groups_ = new GridGroupModel(filter_, this);
        groups_->footerText = [this](int column, const QVector<int>& rows) {
            return model_->column(column).footer == GridColumn::Footer::Sum
                       ? footerCell(column, rows)
                       : QString();
        };
    }
    QAbstractItemModel* rows = grouped ? static_cast<QAbstractItemModel*>(groups_) : filter_;
    if (view_->model() == rows) return;
    // Rows of one height are laid out without asking each row its height;
    // group rows are lower than data rows with a preview line.
    view_->setUniformRowHeights(!grouped);
    if (view_->model()) disconnect(view_->model(), nullptr, this, nullptr);
    // setModel() gives the view a new selection model and does not delete the old one, so its
    // connections must be cut here and made again below.
    if (view_->selectionModel()) disconnect(view_->selectionModel(), nullptr, this, nullptr);
    view_->setModel(rows);
    // Deleted after the view has moved to the filter model, since the view must not be left
    // holding a deleted model.
    if (!grouped) {
        delete groups_;
        groups_ = nullptr;
    }
    if (sortingAllowed_) setSortingAllowed(true);

    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int selected = selectedCount();
        // One row selected or none: the footers cover every row shown, as before.
        if (selected > 1 || lastSelected_ > 1) updateFooter();
        // Remembers the count for the next change: going from 3 rows to 1 recomputes the footers,
        // because they return to covering the rows shown, while going from one single row to
        // another does not.
        lastSelected_ = selected;
        emit selectionChanged();
    });
    // A reset drops the selection without a word; those who follow it must hear.
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        updateFooter();
        if (lastSelected_ == 0) return;
        lastSelected_ = 0;
        emit selectionChanged();
    });
    // Connected after setModel(), and slots run in order of connection, so the view and its
    // selection model have dealt with a change by the time afterLayout() looks at them.
    connect(rows, &QAbstractItemModel::layoutChanged, this, &GridView::afterLayout);
    for (auto moved : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, moved, this, &GridView::afterLayout);
    connect(rows, &QAbstractItemModel::dataChanged, this, &GridView::footerRowsChanged);
}

void GridView::setEmptyText(const QString& text) {
    emptyText_ = text;
    view_->viewport()->update();
}

DataSet* GridView::dataSet() const {
    return model_ ? model_->dataSet() : nullptr;
}

// Returns -1 without a model or for an empty name; callers take a negative number as no such
// column and back out.
int GridView::columnIndex(const QString& field) const {
    return model_ && !field.isEmpty() ? model_->columnOf(field) : -1;
}

// The pointer refers to the model's own column and is good until setDataSet() replaces the model.
const GridColumn* GridView::column(const QString& field) const {
    const int c = columnIndex(field);
    return c < 0 ? nullptr : &model_->column(c);
}

// Sets visibility back to what the column definitions say, which undoes an earlier
// setColumnVisible(); setFooterText() comes through here as well. The bar is shown when at least
// one column has a footer kind or the caller has registered a footer function.
void GridView::applyColumns() {
    bool footer = !footerFns_.isEmpty();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn& col = model_->column(c);
        view_->setColumnHidden(c, !col.visible);
        footer = footer || col.footer != GridColumn::Footer::None;
    }
    footer_->setVisible(footer);
    fitColumns();
}

void GridView::fitColumns() {
    if (!model_) return;
    // While this is set, columnResized() ignores the widths applied here, so fitted widths are not
    // stored as the operator's choice.
    const QScopedValueRollback guard(fitting_, true);
    QVector<GridColumn> columns;
    for (int c = 0; c < model_->columnCount(); ++c) columns << model_->column(c);
    seatsizes::fitColumns(view_, objectName(), columns, filteringAllowed_ ? 18 : 0);
}

// The header also reports a width of 0 when a section is hidden, which must not be stored. A held
// left mouse button is the sign of a drag as opposed to a resize made by code.
void GridView::columnResized(int column, int width) {
    // Only a width the operator dragged is kept for the seat.
    if (fitting_ || width <= 0 || !model_ || !(QApplication::mouseButtons() & Qt::LeftButton))
        return;
    seatsizes::keepColumnWidth(objectName(), model_->column(column).field, width);
}

void GridView::setColumnVisible(const QString& field, bool visible) {
    const int c = columnIndex(field);
    if (c >= 0) view_->setColumnHidden(c, !visible);
}

bool GridView::isColumnVisible(const QString& field) const {
    const int c = columnIndex(field);
    return c >= 0 && !view_->isColumnHidden(c);
}

// Supplies the column for the indexes that code makes current. Falls back to 0 when every column
// is hidden.
int GridView::firstVisibleColumn() const {
    const QHeaderView* h = view_->header();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) return h->logicalIndex(v);
    return 0;
}

// Measured once and kept, because the delegate asks for it with each size hint; a negative value
// means measure again.
int GridView::lineHeight() const {
    if (lineHeight_ < 0) lineHeight_ = view_->fontMetrics().height() + 6;
    return lineHeight_;
}

void GridView::fontChanged() {
    lineHeight_ = previewHeight_ = -1;
}

QFont GridView::previewFont() const {
    QFont f = view_->font();
    // A view font of 10 points gives a preview of 8.5.
    f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

// Returns 0 without a preview field, so painting and layout can add or subtract it without
// checking whether a preview exists.
int GridView::previewHeight() const {
    if (previewField_.isEmpty()) return 0;
    if (previewHeight_ < 0) previewHeight_ = QFontMetrics(previewFont()).height() + 4;
    return previewHeight_;
}

// --- selection and focus ---------------------------------------------------

QList<int> GridView::selectedRows() const {
    if (!filter_) return {};
    QSet<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        for (int vr = range.top(); vr <= range.bottom(); ++vr) {
            const int r = dataSetRow(vr);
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

// Adds the row to the selection and leaves the focus where it is. A row that is filtered out has
// no view row and is skipped.
void GridView::selectRow(int row) {
    const int vr = viewRow(row);
    if (vr < 0) return;
    view_->selectionModel()->select(view_->model()->index(vr, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int GridView::focusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? dataSetRow(current.row()) : -1;
}

// Goes to the last row shown, which need not be the last of the data set. syncing_ is left alone
// here, so onViewCurrentChanged() moves the data set's current row along.
void GridView::focusLastRow() {
    if (!filter_ || filter_->rowCount() == 0) return;
    const int last = filter_->rowCount() - 1;
    const QModelIndex index =
        view_->model()->index(groups_ ? groups_->viewRow(last) : last, firstVisibleColumn());
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

// Carries the current row from the data set to the view. A row hidden by a filter leaves the focus
// where it was, and a row already in focus returns early, which preserves a selection of several
// rows.
void GridView::syncFromDataSet(int row) {
    if (syncing_ || !filter_) return;
    const int vr = viewRow(row);
    if (vr < 0) return;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && current.row() == vr) return;
    // setCurrentIndex() calls back into onViewCurrentChanged(), which must not write to the data
    // set while this runs.
    const QScopedValueRollback guard(syncing_, true);
    const QModelIndex index = view_->model()->index(vr, firstVisibleColumn());
    view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

// The way back, from the view to the data set. When the operator clicks row 5, setCurrentRow(5)
// makes the data set emit currentChanged, and syncFromDataSet() returns at once because syncing_
// is set.
void GridView::onViewCurrentChanged() {
    footer_->update();  // footers the caller computes may follow the current row
    DataSet* ds = dataSet();
    if (syncing_ || !ds) return;
    // While the source is changing, the focus moves because rows shift, not by choice. Writing
    // that to the data set would move its current row, so the move is noted for afterLayout().
    if (filter_->sourceChanging()) {
        focusMovedByData_ = true;  // put back once the change is through
        return;
    }
    const int row = focusedRow();
    // Focus on a group row leaves the data set on the row it had.
    if (row < 0 || ds->currentRow() == row) return;
    const QScopedValueRollback guard(syncing_, true);
    ds->setCurrentRow(row);
}

void GridView::afterLayout() {
    updateFooter();
    view_->header()->viewport()->update();
    // The focus goes back to the data set's current row when the change took
    // it away (none when that row is hidden now) or it came back into view,
    // keeping what the operator selected.
    DataSet* ds = dataSet();
    // Reads the flag and clears it in one step, so one change in the data is answered once.
    const bool moved = std::exchange(focusMovedByData_, false);
    if (!ds || (!moved && view_->currentIndex().isValid())) return;
    if (focusedRow() == ds->currentRow()) return;
    const int vr = viewRow(ds->currentRow());
    if (vr < 0 && !moved) return;
    const QScopedValueRollback guard(syncing_, true);
    const bool none = !view_->selectionModel()->hasSelection();
    // Three outcomes. A shown row with nothing selected becomes current and selected; with rows
    // selected it becomes current and the selection stays; a hidden row, reached when the data
    // moved the focus, gives an invalid index that clears the focus and leaves the selection
    // alone.
    view_->selectionModel()->setCurrentIndex(
        vr < 0 ? QModelIndex() : view_->model()->index(vr, firstVisibleColumn()),
        none && vr >= 0 ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                        : QItemSelectionModel::NoUpdate);
}

// --- footer ----------------------------------------------------------------

QVector<int> GridView::footerRows() const {
    // Chooses the data set rows a footer covers: with 2 of 10 rows selected those 2, with one or
    // none selected the 10 shown.
    if (!filter_) return {};
    const QList<int> selected = selectedRows();
    if (selected.size() > 1) return QVector<int>(selected.begin(), selected.end());
    QVector<int> shown(filter_->rowCount());
    for (int r = 0; r < shown.size(); ++r) shown[r] = filter_->dataSetRow(r);
    return shown;
}

// A function from setFooterText() wins over the column's own footer and takes no notice of the
// rows. Its key is the field name in upper case, so lookups do not depend on case.
QString GridView::footerCell(int column, const QVector<int>& rows) const {
    const GridColumn& col = model_->column(column);
    const auto fn = footerFns_.find(col.field.toUpper());
    if (fn != footerFns_.end()) return (*fn)();
    if (col.footer == GridColumn::Footer::Count)
        return formatNumber(int(rows.size()), col.footerFormat.isEmpty() ? "0" : col.footerFormat);
    if (col.footer != GridColumn::Footer::Sum) return QString();
    QVector<double> values(rows.size());
    for (int i = 0; i < rows.size(); ++i) values[i] = summandAt(rows[i], column);
    return sumText(column, values);
}

double GridView::summandAt(int row, int column) const {
    const GridColumn& col = model_->column(column);
    // A column's own summand function gets the whole data set and the row, so its result may
    // depend on other fields than the one shown.
    if (col.summand && model_->dataSet()) return col.summand(*model_->dataSet(), row);
    return summand(model_->value(row, column));
}

// Adds the values up afresh at each call, past the cache, and works for a column whose footer is
// not a sum. An unknown field gives 0.
double GridView::footerSum(const QString& field) const {
    const int c = columnIndex(field);
    double sum = 0;
    if (c >= 0)
        for (int row : footerRows()) sum += summandAt(row, c);
    return sum;
}

QString GridView::sumText(int column, const QVector<double>& values) const {
    double sum = 0;
    for (double v : values) sum += v;
    const GridColumn& col = model_->column(column);
    return displayText(sum, col.footerFormat.isEmpty() ? col.format : col.footerFormat);
}

// Sums and counts are computed once after each change of the rows or of a
// selection of several; the caller's own footers are asked at every paint.
QString GridView::cachedFooterCell(int column) const {
    if (footerFns_.contains(model_->column(column).field.toUpper())) return footerCell(column, {});
    auto it = footerCache_.find(column);
    if (it != footerCache_.end()) return *it;
    // The rows are gathered for the first column asked and shared by the others. footerPlace_ is
    // the reverse lookup, from data set row to position: with 5 rows in the model and footerRows_
    // = {4, 1} it holds {-1, 1, -1, -1, 0}.
    if (!footerRows_) {
        footerRows_ = footerRows();
        footerPlace_ = QVector<int>(model_->rowCount(), -1);
        for (int i = 0; i < footerRows_->size(); ++i) footerPlace_[(*footerRows_)[i]] = i;
    }
    if (model_->column(column).footer != GridColumn::Footer::Sum)
        return *footerCache_.insert(column, footerCell(column, *footerRows_));
    // The single addends are kept, not just the total, so that footerRowsChanged() can replace one
    // of them without reading the other rows.
    QVector<double>& values = footerValues_[column];
    values.resize(footerRows_->size());
    for (int i = 0; i < values.size(); ++i) values[i] = summandAt((*footerRows_)[i], column);
    return *footerCache_.insert(column, sumText(column, values));
}

// Rows that changed in place leave the rows covered as they were: the sums
// read those rows again, the counts stay.
void GridView::footerRowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    // Without gathered rows there is nothing to correct; the next paint computes from scratch.
    if (footerRows_) {
        for (int vr = topLeft.row(); vr <= bottomRight.row(); ++vr) {
            const int row = dataSetRow(vr);
            // value() also returns -1 for a negative index, so group rows are skipped along with
            // rows outside the selection.
            const int place = footerPlace_.value(row, -1);
            if (place < 0) continue;
            // Refreshes the sum columns whichever column changed, because a summand function may
            // read other fields. If the addends were {2, 5, 3} and the second becomes 8, the total
            // is added up again as 13.
            for (auto it = footerValues_.begin(); it != footerValues_.end(); ++it)
                (*it)[place] = summandAt(row, it.key());
        }
        for (auto it = footerValues_.cbegin(); it != footerValues_.cend(); ++it)
            footerCache_.insert(it.key(), sumText(it.key(), *it));
    }
    footer_->update();
}

QString GridView::footerText(const QString& field) const {
    const int c = columnIndex(field);
    // A name that matches no column can still have a function of the caller's; failing that the
    // text is empty.
    if (c < 0) return footerFns_.contains(field.toUpper()) ? footerFns_[field.toUpper()]() : "";
    return cachedFooterCell(c);
}

// An empty function removes the entry. applyColumns() follows because the bar may have to appear
// or vanish with it.
void GridView::setFooterText(const QString& field, std::function<QString()> fn) {
    if (fn)
        footerFns_.insert(field.toUpper(), std::move(fn));
    else
        footerFns_.remove(field.toUpper());
    if (model_) applyColumns();
    updateFooter();
}

// The four caches are cleared together: footerValues_ and footerPlace_ hold positions within
// footerRows_ and mean nothing without it. The work itself waits until a footer is next asked for.
void GridView::updateFooter() {
    footerCache_.clear();
    footerRows_.reset();
    footerValues_.clear();
    footerPlace_.clear();
    footer_->update();
}

void GridView::setPreviewField(const QString& field) {
    previewField_ = field;
    previewHeight_ = -1;
    // Row heights depend on the preview, so the view has to ask the delegate for its size hints
    // again.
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
    // Goes through the model, not the filter, so values hidden by the current filters are still
    // offered.
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString text = model_->filterText(r, c);
        if (seen.contains(text)) continue;
        seen.insert(text);
        values << Value{text, model_->value(r, c)};
    }
    // Orders by the underlying values and falls back to the text when they compare equal. Where
    // several rows share a text, the first one supplies the value.
    std::stable_sort(values.begin(), values.end(), [](const Value& a, const Value& b) {
        const int cmp = compareValues(a.value, b.value);
        return cmp != 0 ? cmp < 0 : a.text < b.text;
    });
    QStringList list;
    for (const Value& v : values) list << (v.text.isEmpty() ? kBlankValue : v.text);
    return list;
}

// Nothing or the label for all values removes the filter. The blank label filters on an empty
// string, which differs from nullopt, meaning no filter. filterChanged() goes out even when the
// same value is set again.
void GridView::setFilterValue(const QString& field, const QString& text) {
    const int c = columnIndex(field);
    if (c < 0) return;
    if (text.isEmpty() || text == kAllValues)
        filter_->setFilter(c, std::nullopt);
    else
        filter_->setFilter(c, text == kBlankValue ? QString("") : text);
    view_->header()->viewport()->update();
    emit filterChanged();
}

// Gives back what setFilterValue() accepts: a null string without a filter, the blank label for a
// filter on empty text, otherwise the text.
QString GridView::filterValue(const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || !filter_->filters().contains(c)) return QString();
    const QString text = filter_->filters().value(c);
    return text.isEmpty() ? kBlankValue : text;
}

void GridView::clearFilters() {
    if (!filter_ || filter_->filters().isEmpty()) return;
    filter_->clearFilters();
    view_->header()->viewport()->update();
    emit filterChanged();
}

bool GridView::hasActiveFilter() const {
    return filter_ && !filter_->filters().isEmpty();
}

void GridView::setFilteringAllowed(bool allowed) {
    filteringAllowed_ = allowed;
    // The filters go too, since without header buttons the operator would have no way to lift
    // them.
    if (!allowed) clearFilters();
    view_->header()->viewport()->update();
}

// popup() returns before a choice is made, so the actions capture field and text by value, and the
// menu deletes itself on closing. The field is looked up by name again when an action fires.
void GridView::showFilterMenu(int column, const QPoint& globalPos) {
    const QString field = model_->column(column).field;
    const QString current = filterValue(field);
    auto* menu = new QMenu(this);
    menu->setObjectName("filterMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text) {
        // A single & would be taken as a shortcut mark, so it is doubled: A & B is passed as A &&
        // B and shown as A & B. The unaltered text is kept as the action's data.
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
    // The cast holds as long as the constructor installs a GridHeader.
    auto* header = static_cast<GridHeader*>(view_->header());
    if (c < 0 || !header->hasButton(c) || view_->isColumnHidden(c)) return {};
    return header->buttonRect(c);
}

// --- looks and behaviour -----------------------------------------------------

void GridView::setStrikeOut(DataSetModel::RowPredicate fn) {
    // Kept in the grid as well as in the model, so that setDataSet() can hand it to the next
    // model.
    strikeOut_ = std::move(fn);
    if (model_) model_->setStrikeOut(strikeOut_);
}

void GridView::setTextColor(DataSetModel::TextColor fn) {
    textColor_ = std::move(fn);
    if (model_) model_->setTextColor(textColor_);
}

// Before setDataSet() the name is just remembered. An empty or unknown field ungroups, since its
// column index is negative.
void GridView::setGroupBy(const QString& field) {
    groupField_ = field;
    if (!filter_) return;
    filter_->setGroupColumn(columnIndex(field));
    attachRows();
}

void GridView::setSortingAllowed(bool allowed) {
    sortingAllowed_ = allowed;
    QHeaderView* h = view_->header();
    // setSortingEnabled(true) sorts at once by the indicator's column. Clearing the indicator
    // first keeps the rows in the order of the source until a header is clicked.
    if (allowed) h->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(allowed);
    h->setSectionsClickable(allowed);
    // Takes back a sort made earlier, which would otherwise stay with no way to change it.
    if (!allowed && filter_) filter_->sort(-1, Qt::AscendingOrder);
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
    // A copy, because the handler may replace the data set and with it the column that owns the
    // function being run.
    const std::function<void()> fn = model_->column(column).onButton;
    if (!fn) return;
    // The clicked row becomes current before the handler runs, so that a handler reading the
    // current row works on the right one.
    if (ds->currentRow() != row) ds->setCurrentRow(row);
    fn();
}

// --- rows as shown ---------------------------------------------------------

QTreeView* GridView::view() const {
    return view_;
}

// Counts group titles and sums too, so it can exceed the number of data rows shown.
int GridView::viewRowCount() const {
    return view_->model() ? view_->model()->rowCount() : 0;
}

// Goes from view row to filter row to data set row. With a group title on top, view row 1 is
// filter row 0, and if the filter maps that to row 4 the result is 4. The range test turns rows
// without data behind them into -1.
int GridView::dataSetRow(int viewRow) const {
    if (!filter_) return -1;
    const int row = groups_ ? groups_->sourceRow(viewRow) : viewRow;
    return row >= 0 && row < filter_->rowCount() ? filter_->dataSetRow(row) : -1;
}

// The reverse of dataSetRow(). A row that is filtered out gives a negative number, which is
// returned before the group model is asked.
int GridView::viewRow(int row) const {
    const int shown = filter_ ? filter_->rowOf(row) : -1;
    return shown >= 0 && groups_ ? groups_->viewRow(shown) : shown;
}

// Takes a view row, so it can read group rows as well, unlike cellButtonRect(), which takes a data
// set row.
QString GridView::viewText(int viewRow, const QString& field) const {
    const int c = columnIndex(field);
    if (c < 0 || !filter_) return QString();
    return view_->model()->index(viewRow, c).data(Qt::DisplayRole).toString();
}

QRect GridView::cellButtonRect(int row, const QString& field) const {
    const int c = columnIndex(field);
    const int vr = viewRow(row);
    if (c < 0 || vr < 0) return {};
    return view_->buttonRect(view_->model()->index(vr, c));
}
