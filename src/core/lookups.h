#pragma once

#include <QDate>

#include "core/data_module.h"

// Reference lookups: the sites, the exchange rates, an article's selling price.
// Errors raise; Tdm's get_… operations turn them into their documented defaults.
namespace lookups {

ListEntries sites(Tdm& dm);
// An article's selling prices as kept: P1 in leva, P2 in euro, P3 in dollars (0 when none).
struct ArticlePrices {
    double p1 = 0, p2 = 0, p3 = 0;
};
ArticlePrices articlePrices(Tdm& dm, qint64 articleId);
// The rate in force on the date ("RUSD", "REUR"); 0 for an invalid date or none.
double ratio(Tdm& dm, const char* column, const QDate& date);
// The first of the prices kept, in leva at today's rate, to five decimals.
// A rate that cannot be read counts as 0, as Tdm's rate operations give it.
double sellPriceBgl(Tdm& dm, qint64 articleId);

}  // namespace lookups
