#include "core/currency_periods.h"

#include "core/data_module.h"
#include "core/dataset.h"
#include "core/display_format.h"

namespace currency {

QString conversionNote() {
    return QStringLiteral(
               "Сумите в лева са превалутирани в евро по фиксирания курс %1, закръглени до "
               "цент за всеки документ.")
        .arg(QStringLiteral("1 %1 = %2 %3")
                 .arg(Currency::euro().sign(), formatNumber(kLevaPerEuro, "0.00000"),
                      Currency::leva().sign()));
}

double PeriodTotal::add(double amount, const QDate& date) {
    const double shown = account_.convert(amount, date, currency_);
    if (account_.on(date) != currency_) converted_ = true;
    total_ += shown;
    return shown;
}

namespace {

double cashBalance(Tdm& dm, int siteId, const QDate& day, const QString& note) {
    return dm.GetQueryResult("SELECT SUMM FROM CALC_SALDO(?, ?, ?)", false, {siteId, day, note})
        .toDouble();
}

// The cash rows of from..to as the cash book shows them, each converted to euro.
double cashMovementInEuro(Tdm& dm, int siteId, const QDate& from, const QDate& to,
                          const QString& note) {
    QString pattern = "%" + note + "%";
    pattern.replace(QStringLiteral("%%"), QStringLiteral("%"));
    DataSet rows(dm);
    rows.setSelectSql(
        "SELECT CASHDT, CASHKT FROM KASA(:PDATE1, :PDATE2, :PSKLID, :PFILTER) "
        "WHERE PAYWAY = 'В БРОЙ'");
    rows.setParam("PDATE1", from);
    rows.setParam("PDATE2", to);
    rows.setParam("PSKLID", siteId);
    rows.setParam("PFILTER", pattern);
    rows.open();
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        sum += levaToEuro(rows.valueAt(r, "CASHDT").toDouble()) -
               levaToEuro(rows.valueAt(r, "CASHKT").toDouble());
    return sum;
}

}  // namespace

CashBookMoney cashBookMoney(Tdm& dm, int siteId, const QDate& from, const QDate& to,
                            const QString& note) {
    const Account& acc = account(dm);
    CashBookMoney m;
    m.currency = acc.ofPeriod(from, to);
    const QDate before = from.addDays(-1);
    if (!m.currency.isEuro()) {
        m.opening = cashBalance(dm, siteId, before, note);
        return m;
    }
    const QDate lastLevaDay = acc.euroFrom().addDays(-1);
    const double levaAtSwitch = levaToEuro(cashBalance(dm, siteId, lastLevaDay, note));
    if (before >= lastLevaDay) {
        // The converted leva balance, then the euro orders since the switch.
        const double euroSince =
            cashBalance(dm, siteId, before, note) - cashBalance(dm, siteId, lastLevaDay, note);
        m.opening = roundToCent(levaAtSwitch + euroSince);
        return m;
    }
    m.opening = levaToEuro(cashBalance(dm, siteId, before, note));
    m.switchDay = acc.euroFrom();
    const double shown = m.opening + cashMovementInEuro(dm, siteId, from, lastLevaDay, note);
    m.switchAdjustment = roundToCent(levaAtSwitch - shown);
    return m;
}

StockValues::StockValues(Tdm& dm, int siteId, const QDate& from, const QDate& to) {
    const Account& acc = account(dm);
    currency_ = acc.ofPeriod(from, to);

    DataSet articles(dm);
    articles.setSelectSql("SELECT ID, P1, P2, P3 FROM PL");
    articles.open();
    const double usd = dm.get_usd_ratio(to), eur = dm.get_eur_ratio(to);
    for (int r = 0; r < articles.rowCount(); ++r) {
        auto p = [&](const char* f) { return articles.valueAt(r, f).toDouble(); };
        prices_[articles.valueAt(r, "ID").toLongLong()] =
            articlePrice(p("P1"), p("P2"), p("P3"), usd, eur, currency_);
    }

    // Each document's lines of an article, as NAL counts them.
    DataSet lines(dm);
    lines.setSelectSql(
        "SELECT I.PLID, D.DOCTYPE, D.DOCDATE, SUM(COALESCE(I.TOT, 0)) AS TOT "
        "FROM DOC D JOIN ITEM I ON I.DOCID = D.ID "
        "WHERE D.DOCDATE BETWEEN :PDATE1 AND :PDATE2 AND D.DOCTYPE IN (0, 1) "
        "AND D.DOCVOID = 0 AND (D.ANUL IS NULL OR D.ANUL = 0) AND I.VOID = 0 "
        "AND (:PSKLID = 0 OR D.SKLID = :PSKLID) "
        "GROUP BY D.ID, I.PLID, D.DOCTYPE, D.DOCDATE");
    lines.setParam("PDATE1", from);
    lines.setParam("PDATE2", to);
    lines.setParam("PSKLID", siteId);
    lines.open();
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QDate date = lines.valueAt(r, "DOCDATE").toDate();
        if (acc.on(date) != currency_) converted_ = true;
        const double tot = acc.convert(lines.valueAt(r, "TOT").toDouble(), date, currency_);
        auto& sums = lines.valueAt(r, "DOCTYPE").toInt() == 0 ? incoming_ : outgoing_;
        sums[lines.valueAt(r, "PLID").toLongLong()] += tot;
    }
}

}  // namespace currency
