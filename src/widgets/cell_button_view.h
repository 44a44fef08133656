#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

class QMenu;

// A view whose cells may carry a small button: a press and a release on the
// same cell's button make a click; the button looks sunk while it is held.
class CellButtonView : public QTreeView {
public:
    using QTreeView::QTreeView;

    QPersistentModelIndex pressed;  // the cell whose button is held down

    virtual QRect buttonRect(const QModelIndex& index) const = 0;

protected:
    virtual void buttonClicked(const QModelIndex& index) = 0;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// Shows the menu on a right click in the view and makes its shortcuts work
// while the host (the grid or tree around the view) has the focus. Gives the
// new connection; the previous one is dropped.
QMetaObject::Connection attachContextMenu(QWidget* host, QAbstractItemView* view, QMenu* menu,
                                          const QMetaObject::Connection& previous);
