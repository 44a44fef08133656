#pragma once

#include <QString>
#include <optional>

#include "scale/scale_reader.h"

namespace scale {

// The unit an article is counted in, as far as a scale is concerned.
enum class ArticleUnit { Kg, Tonne, Other };
ArticleUnit articleUnit(const QString& mr);  // "кг", "КГ", "т", "тон."…

// The line under the quantity: "ВЕЗНА: 1 234,5 кг — стабилно".
QString liveText(const ScaleStatus& status);

// A stable weight as a quantity in the article's unit, or why not.
struct Taken {
    std::optional<double> quantity;
    QString refusal;
};
Taken takeWeight(const ScaleStatus& status, ArticleUnit unit);
// Whole kilograms for a column that holds no more than `most`.
Taken takeWholeKilograms(const ScaleStatus& status, int most);

}  // namespace scale
