#include <gtest/gtest.h>

#include "scale/weight_take.h"

using namespace scale;

namespace {

ScaleStatus live(double weight, Unit unit, int decimals, bool stable = true, bool net = false,
                 bool overload = false) {
    return {true, {weight, unit, decimals, stable, net, overload}, {}, {}};
}

}  // namespace

TEST(WeightTake, StableWeightInTheArticlesUnit) {
    const struct {
        ScaleStatus status;
        ArticleUnit unit;
        std::optional<double> quantity;
    } cases[] = {
        {live(1234.5, Unit::Kg, 1), ArticleUnit::Kg, 1234.5},
        {live(12345, Unit::Kg, 0), ArticleUnit::Tonne, 12.345},
        {live(1234.5, Unit::Kg, 1), ArticleUnit::Tonne, 1.235},  // to the kilogram of tonnes
        {live(2000, Unit::Lb, 0), ArticleUnit::Kg, 907.185},     // 2000 × 0.45359237
        {live(12.34, Unit::Tonne, 2), ArticleUnit::Kg, 12340},
        {live(1500, Unit::Gram, 0), ArticleUnit::Kg, 1.5},
        {live(100, Unit::Kg, 0), ArticleUnit::Other, std::nullopt},
        {live(100, Unit::Kg, 0, false), ArticleUnit::Kg, std::nullopt},
        {live(100, Unit::Kg, 0, true, false, true), ArticleUnit::Kg, std::nullopt},
        {live(-5, Unit::Kg, 0), ArticleUnit::Kg, std::nullopt},
        {live(0, Unit::Kg, 0), ArticleUnit::Kg, std::nullopt},
        {ScaleStatus{false, {100, Unit::Kg, 0, true, false, false}, "Няма данни", {}},
         ArticleUnit::Kg, std::nullopt},
    };
    for (const auto& c : cases) {
        const Taken t = takeWeight(c.status, c.unit);
        SCOPED_TRACE(liveText(c.status).toStdString());
        EXPECT_EQ(t.quantity, c.quantity);
        EXPECT_EQ(t.refusal.isEmpty(), c.quantity.has_value());
    }
}

TEST(WeightTake, UnitsOfArticlesAndTheLiveLine) {
    for (const char* mr : {"кг", "КГ", "кг.", " Кг "}) EXPECT_EQ(articleUnit(mr), ArticleUnit::Kg);
    for (const char* mr : {"т", "Т", "т.", "тон", "ТОНА"})
        EXPECT_EQ(articleUnit(mr), ArticleUnit::Tonne);
    for (const char* mr : {"БР", "бр.", "м", ""}) EXPECT_EQ(articleUnit(mr), ArticleUnit::Other);

    EXPECT_EQ(liveText(live(1234.5, Unit::Kg, 1)), "ВЕЗНА: 1 234,5 кг — стабилно");
    EXPECT_EQ(liveText(live(1234567, Unit::Kg, 0, false, true)),
              "ВЕЗНА: 1 234 567 кг нето — в движение");
    EXPECT_EQ(liveText(live(-80, Unit::Lb, 0)), "ВЕЗНА: -80 lb — стабилно");
    EXPECT_EQ(liveText(live(999, Unit::Tonne, 2, true, false, true)),
              "ВЕЗНА: 999,00 т — претоварване");
    EXPECT_EQ(liveText({false, {}, "Няма данни от везната", {}}), "ВЕЗНА: Няма данни от везната");
}
