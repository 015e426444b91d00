#pragma once

#include <optional>
#include <string>

namespace Varnek {

// A number as every message, reason and log line writes it: the shortest digits that read back to
// the same double, in plain form with at least one digit after the point for 0 and magnitudes from
// 0.001 up to but not including 10^7 (52.6, -3.0), otherwise as mantissa, "E" and exponent
// (1.0E7, 1.0E-4); "NaN", "Infinity", "-Infinity"; "null" for an absent number.
std::string numberText(double value);
std::string numberText(std::optional<double> value);

}  // namespace Varnek
