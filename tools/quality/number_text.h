// Numbers as the quality reports print them: fixed decimals in the C
// locale's form, never "-0.0", and "null" for a figure that cannot be
// computed; times as GPS calendar text.
#pragma once

#include <optional>
#include <string>

namespace zodadoz::quality {

std::string Fixed(double value, int decimals);
std::string FixedOrNull(const std::optional<double>& value, int decimals);
// "2026-03-01 00:00:00.000" for seconds since the start of GPS week 0.
std::string GpsTimeText(double seconds);

}  // namespace zodadoz::quality
