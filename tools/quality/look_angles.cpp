/*
 * Builds a site's east, north and up unit vectors once from its geodetic latitude and longitude,
 * then projects each satellite's offset onto them to get elevation and azimuth.
 */
#include "quality/look_angles.h"

#include <cmath>

namespace zodadoz::quality {

namespace {
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

LocalFrame::LocalFrame(const Vec3& site) : site_(site), geodetic_(EcefToGeodetic(site)) {
  const double sl = std::sin(geodetic_.latitude);
  const double cl = std::cos(geodetic_.latitude);
  const double so = std::sin(geodetic_.longitude);
  const double co = std::cos(geodetic_.longitude);
  east_ = {-so, co, 0.0};
  north_ = {-sl * co, -sl * so, cl};
  up_ = {cl * co, cl * so, sl};
}

LookAngles LocalFrame::Look(const Vec3& satellite) const {
  const Vec3 d = satellite - site_;
  const double e = Dot(d, east_);
  const double n = Dot(d, north_);
  const double u = Dot(d, up_);
  LookAngles look;
  look.elevation = std::atan2(u, std::hypot(e, n));
  look.azimuth = std::atan2(e, n);
  // atan2 gives (−π, π]; a westward direction of −π/2 becomes 3π/2.
  if (look.azimuth < 0.0) look.azimuth += 2.0 * M_PI;
  return look;
}

}  // namespace zodadoz::quality
