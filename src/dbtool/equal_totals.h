#pragma once

#include <QString>
#include <QStringList>
#include <map>

class Tdm;

// Figures an upgrade, a backup or a restore must leave unchanged, read by
// fixed statements over the base tables (none through a procedure that the
// upgrade replaces), per site and year.
struct EqualTotals {
    struct Row {
        qint64 documents = 0;  // live documents of every kind
        double purchases = 0;  // the sum of their live lines
        double sales = 0;
        double stock = 0;  // quantity in stock at the year's end, all articles
        double cash = 0;   // cash balance at the year's end
    };
    std::map<std::pair<int, int>, Row> rows;  // by site and year
    // Every figure compared, by name: documents of each kind, lines of each
    // type, the stock of each article at each year's end, the cash.
    std::map<QString, double> figures;
};

EqualTotals readEqualTotals(Tdm& dm);

// The figures that differ, one line each; empty when they are equal.
QStringList totalsDifferences(const EqualTotals& before, const EqualTotals& after);

// The table of both, side by side, for the operator.
QString totalsTable(const EqualTotals& before, const EqualTotals& after);
