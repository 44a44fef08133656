#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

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
