/*
 * Column lists for the purchase, sale and document line grids.
 */
#pragma once

#include <QVector>

#include "widgets/grid_view.h"

QVector<GridColumn> purchaseColumns();
QVector<GridColumn> saleColumns();
QVector<GridColumn> lineColumns();
