// Positions in the earth-centred, earth-fixed frame and on the WGS-84
// ellipsoid.
#pragma once

namespace zodadoz::quality {

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(double k, const Vec3& a) { return {k * a.x, k * a.y, k * a.z}; }
double Norm(const Vec3& v);

struct Geodetic {
  double latitude = 0.0;   // rad
  double longitude = 0.0;  // rad
  double height = 0.0;     // m above the ellipsoid
};

Geodetic EcefToGeodetic(const Vec3& position);
Vec3 GeodeticToEcef(const Geodetic& position);

}  // namespace zodadoz::quality
