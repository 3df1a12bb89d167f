/*
 * Estimates the troposphere's delay from a standard atmosphere at the site's height with fixed
 * half-saturated air: a hydrostatic part from pressure and latitude plus a wet part from vapour
 * pressure, then stretched by an elevation factor.
 */
#include "quality/troposphere.h"

#include <algorithm>
#include <cmath>

namespace zodadoz::quality {

double TroposphereZenithDelay(const Geodetic& site) {
  // Standard atmosphere at the site's height, half saturated.
  const double height = std::clamp(site.height, -500.0, 9000.0);
  // The height was clamped so the base of this power stays positive.
  const double pressure = 1013.25 * std::pow(1.0 - 2.2557e-5 * height, 5.2568);  // hPa
  const double temperature = 15.0 - 6.5e-3 * height + 273.16;                    // K
  const double humidity = 0.5;
  const double vapour =
      6.108 * humidity * std::exp((17.15 * temperature - 4684.0) / (temperature - 38.45));  // hPa
  const double hydrostatic =
      0.0022768 * pressure /
      (1.0 - 0.00266 * std::cos(2.0 * site.latitude) - 0.00028 * height / 1e3);
  const double wet = 0.002277 * (1255.0 / temperature + 0.05) * vapour;
  return hydrostatic + wet;
}

double TroposphereMapping(double elevation) {
  // 1/sin(elevation), kept finite near the horizon.
  const double s = std::sin(std::max(elevation, 0.0));
  // At the zenith s is 1 and the factor is exactly 1; at or below the horizon it stays near 22.4.
  return 1.001 / std::sqrt(0.002001 + s * s);
}

}  // namespace zodadoz::quality
