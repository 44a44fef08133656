/*
 * Turns a left press and release over one cell's button into a single click, and ties a popup menu
 * to an item view. The press stores its cell in a persistent index, and the release takes that
 * index back and compares it with the cell now under the mouse.
 */
#include "widgets/cell_button_view.h"

#include <QMenu>
#include <QMouseEvent>

void CellButtonView::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    pressed = e->button() == Qt::LeftButton && buttonRect(index).contains(pos)
                  ? QPersistentModelIndex(index)
                  : QPersistentModelIndex();
    QTreeView::mousePressEvent(e);
    if (pressed.isValid()) viewport()->update();
}

void CellButtonView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    // Cleared before buttonClicked runs, so a handler that opens a dialog or changes the model
    // finds no button still held.
    const QPersistentModelIndex was = pressed;
    pressed = QPersistentModelIndex();
    if (!was.isValid()) return;
    viewport()->update();
    const QPoint pos = e->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index == was && buttonRect(index).contains(pos)) buttonClicked(index);
}

QMetaObject::Connection attachContextMenu(QWidget* host, QAbstractItemView* view, QMenu* menu,
                                          const QMetaObject::Connection& previous) {
    QObject::disconnect(previous);
    if (!menu) {
        view->setContextMenuPolicy(Qt::NoContextMenu);
        return {};
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    for (QAction* a : menu->actions()) {
        // Only actions with a shortcut need the host; the others are reached through the menu
        // alone.
        if (a->shortcut().isEmpty()) continue;
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        host->addAction(a);
    }
    return QObject::connect(
        view, &QWidget::customContextMenuRequested, menu,
        [view, menu](const QPoint& pos) { menu->popup(view->viewport()->mapToGlobal(pos)); });
}
