/*
 * Gives signal delays in metres: the ionosphere by the eight-coefficient broadcast model,
 * evaluated at the pierce point and its local time, and the troposphere from the site height and
 * an elevation mapping.
 */
#include "simulator/atmosphere.h"

#include <cmath>

#include "codec/gps_signal.h"

namespace zodadoz::sim {

IonosphereModel TypicalIonosphere() {
  IonosphereModel model;
  model.alpha = {1.1176e-08, 7.4506e-09, -5.9605e-08, -5.9605e-08};
  model.beta = {9.0112e+04, 4.9152e+04, -1.3107e+05, -3.2768e+05};
  return model;
}

double IonosphereDelayL1(const IonosphereModel& model, const Geodetic& site, const LookAngles& look,
                         double seconds_of_week) {
  // The broadcast model works in semicircles.
  const double e = look.elevation / M_PI;
  // Earth-centred angle to the pierce point in semicircles; at the zenith, e = 0.5, it is about
  // 0.00046.
  const double psi = 0.0137 / (e + 0.11) - 0.022;
  double lat = site.latitude_deg / 180.0 + psi * std::cos(look.azimuth);
  lat = std::fmax(-0.416, std::fmin(0.416, lat));
  const double lon =
      site.longitude_deg / 180.0 + psi * std::sin(look.azimuth) / std::cos(lat * M_PI);
  const double geomagnetic_lat = lat + 0.064 * std::cos((lon - 1.617) * M_PI);
  // 4.32e4 seconds per semicircle of longitude turn the pierce point's longitude into local time.
  double local_time = std::fmod(4.32e4 * lon + seconds_of_week, 86400.0);
  if (local_time < 0.0) local_time += 86400.0;
  const double slant = 1.0 + 16.0 * std::pow(0.53 - e, 3.0);
  double amplitude = 0.0;
  double period = 0.0;
  for (int n = 0; n < 4; ++n) {
    amplitude += model.alpha[n] * std::pow(geomagnetic_lat, n);
    period += model.beta[n] * std::pow(geomagnetic_lat, n);
  }
  amplitude = std::fmax(amplitude, 0.0);
  period = std::fmax(period, 72000.0);
  const double x = 2.0 * M_PI * (local_time - 50400.0) / period;
  double delay = 5e-9;
  // The cosine series is used only for |x| < 1.57; outside it only the 5 ns night value remains.
  if (std::fabs(x) < 1.57) delay += amplitude * (1.0 - x * x / 2.0 + x * x * x * x / 24.0);
  return slant * delay * codec::kSpeedOfLight;
}

double TroposphereDelay(const Geodetic& site, double elevation) {
  // At 71.4567 m the zenith delay is about 2.381 m; at the zenith the mapping 1.001 /
  // sqrt(1.002001) is 1.
  const double zenith = 2.3 * std::exp(-0.000116 * site.height_m) + 0.1;
  const double s = std::sin(elevation);
  return zenith * 1.001 / std::sqrt(0.002001 + s * s);
}

}  // namespace zodadoz::sim
