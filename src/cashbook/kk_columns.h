#pragma once

#include <QColor>
#include <QVector>

#include "widgets/grid_view.h"

QVector<GridColumn> kkColumns();
QString kkKindText(const QVariant& docType);  // "ПКО" / "РКО"
// Receipts blue, expenses red, white on a selected cell.
QColor kkTextColor(const QVariant& docType, bool selected);
