#include "core/firebird/db_error.h"

#include <firebird/Interface.h>  // ibase.h: the isc_ error codes

namespace fb {

bool DbError::isLockConflict() const {
    for (long code : {isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_no_dup,
                      isc_unique_key_violation})
        if (has(code)) return true;
    return false;
}

ConcurrentChange::ConcurrentChange()
    : DbError(QStringLiteral(
          "Документът е променен от друго работно място, след като го заредихте тук. "
          "Вашите промени не са записани: презаредете списъка и опитайте отново.")) {}

const QString& ConnectionLost::headline() {
    static const QString text = QStringLiteral("Връзката с базата данни е прекъсната.");
    return text;
}

ConnectionLost::ConnectionLost(const QString& reason, QVector<long> codes)
    : DbError(
          headline() + QStringLiteral("\nНезаписаните промени са отменени. Опитайте отново, когато "
                                      "сървърът е достъпен."),
          std::move(codes)),
      reason_(reason) {}

}  // namespace fb
