#pragma once

#include <optional>

namespace scale {

class ScaleReader;

// This seat's scale, made from the settings file at first use and reading
// from then on; null when the seat has none.
ScaleReader* seatScale();
// The stable weight of this seat's scale in kilograms; nullopt after the
// operator was told why there is none.
std::optional<double> seatStableKg();
// The settings changed: the port is let go and the next use reads them again.
void forgetSeatScale();

}  // namespace scale
