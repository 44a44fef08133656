#pragma once

class DataSet;
class Report;

// What a report dialog hands to the report host: its open query and the
// variables of its kind (the texts of its controls, the report name).
class ReportParams {
public:
    virtual ~ReportParams() = default;
    virtual DataSet& query() = 0;  // reportRows, open
    virtual void fillReport(Report& report) = 0;
};
