#pragma once

#include "core/dataset.h"

class Tdm;

// The data sets of the main window, kept apart from its widgets: built
// before them, freed after them, and reachable by commands and tests
// without a window. Each is defined here once.
class MainData {
public:
    explicit MainData(Tdm& dm);
    MainData(const MainData&) = delete;
    MainData& operator=(const MainData&) = delete;

    Tdm& dm;
    DataSet tblDoc;            // purchases and sales
    DataSet tblItem;           // the lines pane
    DataSet tblMPS;            // vehicle certificates
    DataSet tblMPSDET;         // the dismantling protocol of the current certificate
    DataSet tblEEO;            // WEEE receptions
    DataSet tblKK;             // cash orders
    DataSet nomenclatureTree;  // the nomenclature tree
};
