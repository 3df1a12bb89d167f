// Elevation and azimuth of a satellite seen from a site.
#pragma once

#include "quality/earth_frame.h"

namespace zodadoz::quality {

struct LookAngles {
  double elevation = 0.0;  // rad
  double azimuth = 0.0;    // rad, clockwise from north, [0, 2π)
};

// The site's local frame, worked out once for many satellites.
class LocalFrame {
 public:
  explicit LocalFrame(const Vec3& site);
  const Vec3& site() const { return site_; }
  const Geodetic& geodetic() const { return geodetic_; }
  LookAngles Look(const Vec3& satellite) const;

 private:
  Vec3 site_;
  Geodetic geodetic_;
  Vec3 east_;
  Vec3 north_;
  Vec3 up_;
};

}  // namespace zodadoz::quality
