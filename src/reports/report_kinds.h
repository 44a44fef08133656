#pragma once

#include <functional>
#include <map>

class DataSet;
class ReportParams;
class TformText;

// What a report kind may bind: the main window's site and data sets as the
// caller has positioned them. Later kinds add their own sources here.
struct ReportSources {
    int siteId = 0;
    DataSet* doc = nullptr;          // tblDoc: the current document
    DataSet* items = nullptr;        // tblItem: its lines
    ReportParams* params = nullptr;  // the open report dialog of a period report
    DataSet* eeo = nullptr;          // tblEEO: the current WEEE reception
    DataSet* cash = nullptr;         // tblKK: the current cash order
};

// The bindings and variables one report kind adds to the common ones.
using KindBinding = std::function<void(TformText&)>;

// By the absolute value of the kind; a kind not listed keeps the defaults
// (master tblDoc's current row, detail tblItem).
const std::map<int, KindBinding>& kindBindings();
