/*
 * Converts between earth-fixed Cartesian positions and WGS-84 latitude, longitude and height. Both
 * directions use the squared eccentricity derived from the flattening and the prime vertical
 * radius at a latitude.
 */
#include "quality/earth_frame.h"

#include <cmath>

#include "codec/gps_signal.h"

namespace zodadoz::quality {

namespace {

constexpr double kFlattening = 1.0 / codec::kWgs84InverseFlattening;
constexpr double kEccentricity2 = (2.0 - kFlattening) * kFlattening;

double PrimeVerticalRadius(double latitude) {
  const double s = std::sin(latitude);
  return codec::kWgs84SemiMajorAxis / std::sqrt(1.0 - kEccentricity2 * s * s);
}

}  // namespace

double Norm(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Geodetic EcefToGeodetic(const Vec3& p) {
  Geodetic g;
  const double horizontal = std::hypot(p.x, p.y);
  // On the polar axis the longitude is undefined and is set to 0.
  g.longitude = horizontal > 0.0 ? std::atan2(p.y, p.x) : 0.0;
  // Fixed-point iteration on the latitude: millimetres after a few rounds
  // anywhere near the earth's surface.
  double latitude = std::atan2(p.z, horizontal * (1.0 - kEccentricity2));
  for (int i = 0; i < 10; ++i) {
    const double n = PrimeVerticalRadius(latitude);
    const double next = std::atan2(p.z + kEccentricity2 * n * std::sin(latitude), horizontal);
    const bool settled = std::fabs(next - latitude) < 1e-14;
    latitude = next;
    if (settled) break;
  }
  const double n = PrimeVerticalRadius(latitude);
  g.latitude = latitude;
  const double c = std::cos(latitude);
  // Near a pole cos(latitude) tends to zero, so the height comes from z instead: h = |z| / |sin φ|
  // − N(1 − e²), taken from the z formula of GeodeticToEcef.
  g.height = std::fabs(c) > 1e-9
                 ? horizontal / c - n
                 : std::fabs(p.z) / std::fabs(std::sin(latitude)) - n * (1.0 - kEccentricity2);
  return g;
}

Vec3 GeodeticToEcef(const Geodetic& g) {
  const double n = PrimeVerticalRadius(g.latitude);
  return {(n + g.height) * std::cos(g.latitude) * std::cos(g.longitude),
          (n + g.height) * std::cos(g.latitude) * std::sin(g.longitude),
          ((1.0 - kEccentricity2) * n + g.height) * std::sin(g.latitude)};
}

}  // namespace zodadoz::quality
