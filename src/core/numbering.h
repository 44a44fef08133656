#pragma once

#include <QtGlobal>

class Tdm;

// The numbered kinds; each counts per site and DOCTYPE.
enum class NumberSeries {
    Doc,  // purchases (DOCTYPE 0) and sales (1)
    Mps,  // vehicle certificates (2)
    Eeo,  // WEEE receptions (3)
    Kk,   // receipt (0) and expense (1) orders
};

// Number of the latest live document of a site and type (by date, then by
// ID), 0 when none. Errors raise. The proposals of getLatestNDoc & co.
qint64 latestNumber(Tdm& dm, NumberSeries series, int siteId, int docType);

// Takes the lock of a series until the current unit commits or rolls back,
// waiting a few seconds for another seat's save; errors raise. reserveNumber
// takes it itself; counts kept over every site take it with site 0.
void lockSeries(Tdm& dm, NumberSeries series, int siteId, int docType);

// Gives the number a document may be saved with: `proposed` when no live row
// of the series (not deleted, number not 0, not the row `ownId` itself)
// holds it, else the latest number + 1 (or the next free one after it).
// Call it inside the saving UnitOfWork just before the row is posted; the
// series stays locked for other seats until that unit commits.
// A proposed 0 (a purchase made from a vehicle certificate) is returned as is.
qint64 reserveNumber(Tdm& dm, NumberSeries series, int siteId, int docType, qint64 proposed,
                     qint64 ownId = 0);
