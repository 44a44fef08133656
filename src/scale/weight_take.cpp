#include "scale/weight_take.h"

#include <cmath>

#include "core/display_format.h"

namespace scale {

ArticleUnit articleUnit(const QString& mr) {
    QString u = mr.trimmed().toLower();
    while (u.endsWith('.')) u.chop(1);
    if (u == "кг" || u == "kg") return ArticleUnit::Kg;
    if (u == "т" || u == "тон" || u == "тона" || u == "t") return ArticleUnit::Tonne;
    return ArticleUnit::Other;
}

namespace {

// "1 234,5": thousands apart from four digits on (the locale groups only
// from five), a decimal comma.
QString groupedWeight(double weight, int decimals) {
    QString text = QString::number(std::abs(weight), 'f', decimals);
    const qsizetype point = text.indexOf('.');
    if (point >= 0) text[point] = ',';
    for (qsizetype at = point < 0 ? text.size() : point; at > 3; at -= 3) text.insert(at - 3, ' ');
    return weight < 0 ? '-' + text : text;
}

}  // namespace

QString liveText(const ScaleStatus& s) {
    if (!s.live) return "ВЕЗНА: " + s.problem;
    const Reading& r = s.reading;
    const QString weight = groupedWeight(r.weight, r.decimals);
    const QString state = r.overload ? "претоварване" : r.stable ? "стабилно" : "в движение";
    return QStringLiteral("ВЕЗНА: %1 %2%3 — %4")
        .arg(weight, unitText(r.unit), r.net ? " нето" : "", state);
}

Taken takeWeight(const ScaleStatus& s, ArticleUnit unit) {
    if (unit == ArticleUnit::Other)
        return {std::nullopt,
                "Артикулът не се мери в килограми или тонове: количеството "
                "се въвежда ръчно."};
    if (!s.live) return {std::nullopt, "Няма тегло от везната: " + s.problem};
    if (s.reading.overload)
        return {std::nullopt, "Везната е претоварена или извън обхвата си. Теглото не е взето."};
    if (!s.reading.stable)
        return {std::nullopt, "Везната е в движение. Изчакайте теглото да се успокои."};
    const double kg = toKg(s.reading.weight, s.reading.unit);
    if (kg <= 0) return {std::nullopt, "Теглото на везната не е положително."};
    // The quantity box holds three decimals: a gram, or a kilogram of tonnes.
    return {roundHalfAway(unit == ArticleUnit::Tonne ? kg / 1000 : kg, 3), {}};
}

Taken takeWholeKilograms(const ScaleStatus& s, int most) {
    Taken t = takeWeight(s, ArticleUnit::Kg);
    if (!t.quantity) return t;
    const double kg = std::round(*t.quantity);  // halves away from zero
    if (kg > most)
        return {std::nullopt, QStringLiteral("Теглото от везната %1 кг е над %2 кг, най-голямото, "
                                             "което полето побира. Теглото не е взето.")
                                  .arg(kg, 0, 'f', 0)
                                  .arg(most)};
    return {kg, {}};
}

}  // namespace scale
