/*
 * Converts a geodetic site to earth-fixed coordinates on the WGS84 ellipsoid. It finds a
 * satellite's elevation and azimuth by rotating the site-to-satellite vector into local east,
 * north and up, and it corrects a position for the earth's rotation during signal travel.
 */
#include "simulator/geodesy.h"

#include <cmath>

namespace zodadoz::sim {

namespace {
constexpr double kDegToRad = M_PI / 180.0;
}

double Norm(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec3 GeodeticToEcef(const Geodetic& p) {
  const double f = 1.0 / codec::kWgs84InverseFlattening;
  // First eccentricity squared, 2f - f^2.
  const double e2 = (2.0 - f) * f;
  const double lat = p.latitude_deg * kDegToRad;
  const double lon = p.longitude_deg * kDegToRad;
  // Prime-vertical radius of curvature; it equals the semi-major axis at the equator and grows
  // toward the poles.
  const double n = codec::kWgs84SemiMajorAxis / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
  return {(n + p.height_m) * std::cos(lat) * std::cos(lon),
          (n + p.height_m) * std::cos(lat) * std::sin(lon),
          ((1.0 - e2) * n + p.height_m) * std::sin(lat)};
}

LookAngles LookAnglesFrom(const Geodetic& site, const Vec3& site_ecef, const Vec3& satellite) {
  const double lat = site.latitude_deg * kDegToRad;
  const double lon = site.longitude_deg * kDegToRad;
  const Vec3 d = satellite - site_ecef;
  const double east = -std::sin(lon) * d.x + std::cos(lon) * d.y;
  const double north = -std::sin(lat) * std::cos(lon) * d.x - std::sin(lat) * std::sin(lon) * d.y +
                       std::cos(lat) * d.z;
  const double up = std::cos(lat) * std::cos(lon) * d.x + std::cos(lat) * std::sin(lon) * d.y +
                    std::sin(lat) * d.z;
  LookAngles angles;
  angles.elevation = std::atan2(up, std::hypot(east, north));
  angles.azimuth = std::atan2(east, north);
  // atan2 gives (-π, π]; a satellite due west, at -π/2, becomes 3π/2.
  if (angles.azimuth < 0.0) angles.azimuth += 2.0 * M_PI;
  return angles;
}

Vec3 RotateForTravelTime(const Vec3& position, double travel_time) {
  const double angle = kEarthRotationRate * travel_time;
  // Rotation about the z axis by the angle the earth turned; z is unchanged.
  return {std::cos(angle) * position.x + std::sin(angle) * position.y,
          -std::sin(angle) * position.x + std::cos(angle) * position.y, position.z};
}

}  // namespace zodadoz::sim
