#pragma once

#include <QString>
#include <QVector>

#include "widgets/grid_columns.h"

class QTreeView;
class QWidget;

// Sizes the operator gives windows and columns, kept per seat in its settings
// file under the window's or view's name (nothing is kept without a name or a
// settings file).
namespace seatsizes {

// Each shown column as wide as its caption and the values shown, never
// narrower than designed and at most `widest`; a width the operator dragged
// and the seat kept comes back instead.
void fitColumns(QTreeView* view, const QString& name, const QVector<GridColumn>& columns,
                int extraPerCaption, int widest = 420);
// Keeps a width the operator dragged.
void keepColumnWidth(const QString& name, const QString& field, int width);
bool hasKeptWidth(const QString& name, const QString& field);

// The window opens with the size and place it had when it last closed here.
void keepWindowSize(QWidget* window, const QString& name);

}  // namespace seatsizes
