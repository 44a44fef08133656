#include "core/lookups.h"

namespace lookups {

ListEntries sites(Tdm& dm) {
    return dm.GetQueryResultSLWithIds("SELECT ID,NAM FROM SKL ORDER BY 1");
}

double ratio(Tdm& dm, const char* column, const QDate& date) {
    if (!date.isValid()) return 0;
    return dm
        .GetQueryResult(QStringLiteral("SELECT FIRST 1 %1 FROM RATIO WHERE RDATE <= ? "
                                       "ORDER BY RDATE DESC")
                            .arg(QLatin1String(column)),
                        false, {date})
        .toDouble();
}

ArticlePrices articlePrices(Tdm& dm, qint64 articleId) {
    auto price = [&](const char* column) {
        return dm
            .GetQueryResult(
                QStringLiteral("SELECT FIRST 1 %1 FROM PL WHERE ID=?").arg(QLatin1String(column)),
                true, {articleId})
            .toDouble();
    };
    ArticlePrices prices;
    prices.p1 = price("P1");
    prices.p2 = price("P2");
    prices.p3 = price("P3");
    return prices;
}

double sellPriceBgl(Tdm& dm, qint64 articleId) {
    const auto [p1, p2, p3] = articlePrices(dm, articleId);
    const QDate today = QDate::currentDate();
    double result = 0;
    if (p1 != 0)
        result = p1;
    else if (p2 != 0)
        result = p2 * dm.get_eur_ratio(today);
    else if (p3 != 0)
        result = p3 * dm.get_usd_ratio(today);
    return roundPrice5(result);
}

}  // namespace lookups
