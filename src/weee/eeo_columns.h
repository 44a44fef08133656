/*
 * Declares the column list builder that eeoInfo() hands to the document kind.
 */
#pragma once

#include <QVector>

#include "widgets/grid_view.h"

QVector<GridColumn> eeoColumns();
