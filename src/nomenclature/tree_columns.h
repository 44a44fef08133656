#pragma once

#include <QVector>

#include "widgets/grid_view.h"

// Columns of the nomenclature tree and of the article picker.
QVector<GridColumn> nomenclatureColumns();
