#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <optional>

#include "widgets/dataset_model.h"

class QMenu;
class QStandardItem;
class QTreeView;
class FooterBar;
class TreeListModel;
class TreeListView;

// A read-only tree over a DataSet, built from its key and parent columns:
// a row whose parent is not found is on the top level. Siblings are ordered
// by the sort keys. Rebuilt whenever the data set changes; the focused node
// follows the data set's current row and moves it.
// Images: top-level nodes and nodes with children show image 0 (1 while
// focused), leaves image 3.
class TreeList : public QWidget {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,  // on the first column's item
        DataSetRowRole,
        ImageRole,
    };

    explicit TreeList(QWidget* parent = nullptr);
    ~TreeList() override;

    // Columns as in a grid: caption, width, visible, format, text, onButton,
    // footer (Count counts the nodes).
    void setColumns(QVector<GridColumn> columns);
    void setDataSet(DataSet* ds, const QString& keyField, const QString& parentField);
    DataSet* dataSet() const { return ds_; }
    void setSortKeys(const QStringList& fields);  // ascending, the first one first
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;

    qint64 focusedId() const;  // 0 when no node is focused
    bool focusedHasChildren() const;
    bool focusedIsTopLevel() const;
    bool focusId(qint64 id);  // selects, expands the parents, scrolls; false when not found
    qint64 idAbove() const;   // the node shown above the focused one; 0 when none
    void focusFirst();
    void expandFocused();
    int nodeCount() const;

    QList<qint64> childIds(qint64 id) const;  // in the order shown; 0 gives the top level
    int imageIndex(qint64 id) const;          // -1 when there is no such node
    QString nodeText(qint64 id, const QString& field) const;
    QString footerText(const QString& field) const;
    QRect cellButtonRect(qint64 id, const QString& field) const;  // in the view's viewport

    void setContextMenu(QMenu* menu);  // its actions' shortcuts work while the tree has the focus
    void setWorkAreaColor(const QColor& color);
    QTreeView* view() const;

signals:
    void focusedChanged(qint64 id);
    void doubleClicked();

private:
    friend class TreeListView;
    friend class TreeListDelegate;

    void rebuild();
    void addNodes(QStandardItem* parent, const QVector<int>& rows,
                  const QHash<qint64, QVector<int>>& children, QSet<qint64>& placed);
    void sortRows(QVector<int>& rows) const;
    int columnIndex(const QString& field) const;
    void applyColumns();
    // Fitted as a grid's; the first shown column takes what is left of the panel.
    void fitColumns();
    void onCurrentChanged();
    void onDataSetCurrentChanged(int row);
    void runButton(qint64 id, int column);
    std::optional<QString> footerCell(int column) const;
    qint64 idOf(const QModelIndex& index) const;
    QModelIndex indexOf(qint64 id, int column = 0) const;

    TreeListView* view_;
    TreeListModel* model_;
    FooterBar* footer_;
    DataSet* ds_ = nullptr;
    QVector<QMetaObject::Connection> dsConnections_;
    QMetaObject::Connection menuConnection_;
    QVector<GridColumn> columns_;
    QString keyField_, parentField_;
    QStringList sortKeys_;
    QHash<qint64, QStandardItem*> items_;  // the first column's item of each node
    qint64 lastFocused_ = 0;
    qint64 keepFocused_ = 0;
    QSet<qint64> keepExpanded_;
    bool syncing_ = false;
    bool rebuilding_ = false;
    bool fitting_ = false;

protected:
    void resizeEvent(QResizeEvent* e) override;
};
