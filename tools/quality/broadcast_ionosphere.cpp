/*
 * Computes the broadcast ionospheric delay for one line of sight. It places the pierce point from
 * the site and look angles, then finds its geomagnetic latitude and local time. The four alpha and
 * four beta coefficients are summed as cubic polynomials in that latitude. A cosine-shaped daytime
 * term is added to a constant night delay and scaled by an obliquity factor.
 */
#include "quality/broadcast_ionosphere.h"

#include <cmath>

#include "codec/gps_signal.h"

namespace zodadoz::quality {

double BroadcastIonosphereDelay(const KTR_IONUTC& ionutc, const Geodetic& site,
                                const LookAngles& look, double seconds) {
  // The model works in semicircles.
  const double pi = codec::kGpsPi;
  const double e = look.elevation / pi;
  const double psi = 0.0137 / (e + 0.11) - 0.022;
  double lat = site.latitude / pi + psi * std::cos(look.azimuth);
  // The pierce-point latitude is clamped to ±0.416 semicircles before the longitude uses it.
  lat = std::fmax(-0.416, std::fmin(0.416, lat));
  const double lon = site.longitude / pi + psi * std::sin(look.azimuth) / std::cos(lat * pi);
  const double geomagnetic = lat + 0.064 * std::cos((lon - 1.617) * pi);
  double local_time = std::fmod(4.32e4 * lon + seconds, 86400.0);
  // fmod keeps the sign of its argument, so a negative local time is moved into 0 to 86400 s.
  if (local_time < 0.0) local_time += 86400.0;
  const double slant = 1.0 + 16.0 * std::pow(0.53 - e, 3.0);
  double amplitude = 0.0;
  double period = 0.0;
  double power = 1.0;
  for (int n = 0; n < 4; ++n) {
    amplitude += ionutc.alpha[n] * power;
    period += ionutc.beta[n] * power;
    power *= geomagnetic;
  }
  amplitude = std::fmax(amplitude, 0.0);
  period = std::fmax(period, 72000.0);
  const double x = 2.0 * pi * (local_time - 50400.0) / period;
  double delay = 5e-9;
  // Only while |x| < 1.57 is the truncated cosine series added; otherwise just the 5 ns night
  // value remains.
  if (std::fabs(x) < 1.57) delay += amplitude * (1.0 - x * x / 2.0 + x * x * x * x / 24.0);
  return slant * delay * codec::kSpeedOfLight;
}

}  // namespace zodadoz::quality
