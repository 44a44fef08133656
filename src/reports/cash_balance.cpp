#include "reports/cash_balance.h"

#include "core/firebird/statement.h"

void CashBalance::start(const currency::Account& a, double amount, currency::Currency c) {
    account = a;
    opening = balance = amount;
    openingCurrency = current = c;
}

void CashBalance::step(const QDate& day, double receipts, double expenses) {
    const currency::Currency own = account.on(day);
    converted = QVariant();
    if (own != current) {
        converted = balance;
        balance = account.convert(balance, account.euroFrom().addDays(-1), own);
        current = own;
    }
    before = balance;
    balance = currency::roundToCent(balance + receipts - expenses);
}

double CashBalance::closing(const QDate& lastDay) const {
    const currency::Currency end = account.on(lastDay);
    return end == current ? balance : account.convert(balance, account.euroFrom().addDays(-1), end);
}

QString sqlTextList(const QStringList& texts) {
    QStringList quoted;
    for (const QString& t : texts) quoted << "'" + t + "'";
    return quoted.join(", ");
}

QString cashCountedAmount(const QString& amount) {
    return QStringLiteral(
               "CASE WHEN DOCDATE >= :PEURO AND UPPER(TRIM(PAYCUR)) IN (%2) THEN "
               "ROUND(%1 / %4, 2) "
               "WHEN DOCDATE < :PEURO AND UPPER(TRIM(PAYCUR)) IN (%3) THEN ROUND(%1 * %4, 2) "
               "ELSE %1 END")
        .arg(amount, sqlTextList(currency::levaMarks()), sqlTextList(currency::euroMarks()),
             QString::number(currency::kLevaPerEuro, 'f', 5));
}

QDate cashEuroDay(const currency::Account& account) {
    return account.euroFrom().isValid() ? account.euroFrom() : QDate(9999, 12, 31);
}

double cashOpening(fb::Transaction& tr, const currency::Account& account, qint64 site,
                   const QDate& from, const QString& note) {
    // CALC_SALDO adds the amounts as written; the orders in the other currency
    // than their day's are counted as the book counts them.
    const QString recount = QStringLiteral(
                                "SELECT SUM(IIF(DOCTYPE = 0, 1, -1) * (%1 - PAYSUM)) FROM KK "
                                "WHERE DOCVOID = 0 AND COALESCE(ANUL, 0) = 0 AND PAYWAY = 'В БРОЙ' "
                                "AND DOCDATE <= :PDAY AND (:PSKLID = 0 OR SKLID = :PSKLID) "
                                "AND COALESCE(NOTE, '') LIKE :PPAT AND UPPER(TRIM(PAYCUR)) IN (%2)")
                                .arg(cashCountedAmount("PAYSUM"),
                                     sqlTextList(currency::levaMarks() + currency::euroMarks()));
    auto saldo = [&](const QDate& day) {
        if (!day.isValid()) return 0.0;
        fb::Statement written(tr, "SELECT SUMM FROM CALC_SALDO(?, ?, ?)");
        written.bindAll({site, day, note});
        written.open();
        double sum = written.fetch() ? written.value(0).toDouble() : 0.0;
        fb::Statement correction(tr, recount);
        correction.bind("PEURO", cashEuroDay(account));
        correction.bind("PDAY", day);
        correction.bind("PSKLID", site);
        correction.bind("PPAT", "%" + note + "%");
        correction.open();
        if (correction.fetch()) sum += correction.value(0).toDouble();
        return sum;
    };
    const QDate dayBefore = from.isValid() ? from.addDays(-1) : QDate();
    if (!account.on(from).isEuro() || !account.euroFrom().isValid())
        return currency::roundToCent(saldo(dayBefore));
    const double leva = saldo(account.euroFrom().addDays(-1));
    return currency::roundToCent(currency::levaToEuro(leva) + (saldo(dayBefore) - leva));
}
