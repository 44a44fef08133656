#include "core/numbering.h"

#include <QDeadlineTimer>
#include <QThread>

#include "core/data_module.h"
#include "core/firebird/db_error.h"
#include "core/value_ranges.h"

/*
 * Why numbers cannot be shared.
 *
 * Each (series, site, type) has a row in NUMBERING. A seat that saves a
 * numbered row first updates that row inside its saving unit. The update
 * takes the row's lock, and the lock lasts until the unit commits (commit
 * retaining) or rolls back. A second seat saving in the same series fails
 * its update at once (the transaction does not wait), backs off for a few
 * milliseconds and tries again, for at most a few seconds.
 *
 * So at most one seat at a time is between "check the number" and "commit
 * the row", and when a seat gets the lock, every number taken before it is
 * committed and visible to its read-committed transaction. Under the lock
 * the proposed number is checked against the live rows; a taken number
 * becomes the latest + 1, moving on while that is taken too (back-dated
 * documents). Annulled rows keep their number; deleted rows and number 0 do
 * not count.
 *
 * The lock is held only for the save itself, never while a form is open.
 */

namespace {

struct SeriesTable {
    const char* name;
    bool skipZero;  // purchases made from a certificate carry 0
};

SeriesTable tableOf(NumberSeries series) {
    switch (series) {
        case NumberSeries::Doc:
            return {"DOC", true};
        case NumberSeries::Mps:
            return {"MPS", false};
        case NumberSeries::Eeo:
            return {"EEO", false};
        case NumberSeries::Kk:
            return {"KK", false};
    }
    return {"DOC", true};
}

constexpr int kPatienceMs = 5000;

bool isTaken(Tdm& dm, NumberSeries series, int siteId, int docType, qint64 number, qint64 ownId) {
    const QString sql = QStringLiteral(
                            "SELECT FIRST 1 ID FROM %1 WHERE SKLID=? AND DOCTYPE=? AND DOCNUM=? "
                            "AND DOCVOID=0 AND ID<>?")
                            .arg(QLatin1String(tableOf(series).name));
    return !dm.GetQueryResult(sql, false, {siteId, docType, number, ownId}).isNull();
}

}  // namespace

void lockSeries(Tdm& dm, NumberSeries series, int siteId, int docType) {
    const QVariantList key{int(series), siteId, docType};
    QDeadlineTimer deadline(kPatienceMs);
    for (int pause = 5;; pause = std::min(pause * 2, 200)) {
        try {
            if (dm.run("UPDATE NUMBERING SET LOCKED_AT=CURRENT_TIMESTAMP WHERE SERIES=? AND "
                       "SKLID=? AND DOCTYPE=?",
                       key) == 0)
                dm.run(
                    "INSERT INTO NUMBERING (SERIES, SKLID, DOCTYPE, LOCKED_AT) VALUES (?, ?, ?, "
                    "CURRENT_TIMESTAMP)",
                    key);
            return;
        } catch (const fb::DbError& e) {
            if (!e.isLockConflict()) throw;
            if (deadline.hasExpired())
                throw fb::DbError(QStringLiteral(
                    "Друго работно място записва документ от същия вид и не освобождава "
                    "номерацията. Опитайте отново след малко."));
        }
        QThread::msleep(pause);
    }
}

qint64 latestNumber(Tdm& dm, NumberSeries series, int siteId, int docType) {
    const SeriesTable t = tableOf(series);
    const QString sql = QStringLiteral(
                            "SELECT FIRST 1 DOCNUM FROM %1 WHERE (SKLID=?) AND (DOCTYPE=?) AND "
                            "(DOCVOID=0)%2 ORDER BY DOCDATE DESC,ID DESC")
                            .arg(QLatin1String(t.name), t.skipZero ? " AND (DOCNUM<>0)" : "");
    return dm.GetQueryResult(sql, false, {siteId, docType}).toLongLong();
}

qint64 reserveNumber(Tdm& dm, NumberSeries series, int siteId, int docType, qint64 proposed,
                     qint64 ownId) {
    Q_ASSERT_X(dm.unitDepth() > 0, "reserveNumber", "call it inside the saving UnitOfWork");
    if (proposed == 0) return 0;
    lockSeries(dm, series, siteId, docType);
    if (!isTaken(dm, series, siteId, docType, proposed, ownId)) return proposed;
    qint64 number = numberAfter(latestNumber(dm, series, siteId, docType));
    while (isTaken(dm, series, siteId, docType, number, ownId)) number = numberAfter(number);
    return number;
}
