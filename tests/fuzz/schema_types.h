#pragma once

#include "core/value_ranges.h"

// The column types of the exchanged tables as db/schema.sql declares them,
// bounded as loadColumnTypes bounds a database's: the fuzz targets run with
// no database behind them.
ColumnTypes schemaColumnTypes();
