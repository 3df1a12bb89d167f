/*
 * Evaluates broadcast-style Kepler orbits. Mean motion, Kepler's equation, the harmonic
 * corrections and the node's motion against the rotating earth give an earth-fixed position tk
 * seconds from toe. ShiftOrbitEpoch moves an orbit's reference epoch.
 */
#include "simulator/orbit.h"

#include <cmath>

namespace zodadoz::sim {

// Maps any angle into [-π, π): 3π/2 becomes -π/2.
double WrapAngle(double angle) {
  const double wrapped = std::fmod(angle + M_PI, 2.0 * M_PI);
  return (wrapped < 0.0 ? wrapped + 2.0 * M_PI : wrapped) - M_PI;
}

double MeanMotion(const KeplerOrbit& o) {
  const double a = o.sqrt_a * o.sqrt_a;
  return std::sqrt(kEarthGravity / (a * a * a)) + o.delta_n;
}

OrbitPoint EvaluateOrbit(const KeplerOrbit& o, double tk) {
  const double a = o.sqrt_a * o.sqrt_a;
  const double mk = o.m0 + MeanMotion(o) * tk;
  double ek = mk;
  // Fixed-point iteration of E = M + e sin E, at most 30 steps, stopping once a step changes E by
  // less than 1e-15.
  for (int i = 0; i < 30; ++i) {
    const double next = mk + o.e * std::sin(ek);
    const bool settled = std::fabs(next - ek) < 1e-15;
    ek = next;
    if (settled) break;
  }
  const double nu = std::atan2(std::sqrt(1.0 - o.e * o.e) * std::sin(ek), std::cos(ek) - o.e);
  const double phi = nu + o.omega;
  const double s2 = std::sin(2.0 * phi);
  const double c2 = std::cos(2.0 * phi);
  const double u = phi + o.cus * s2 + o.cuc * c2;
  const double r = a * (1.0 - o.e * std::cos(ek)) + o.crs * s2 + o.crc * c2;
  const double i = o.i0 + o.cis * s2 + o.cic * c2 + o.idot * tk;
  const double xp = r * std::cos(u);
  const double yp = r * std::sin(u);
  // Node longitude in the earth-fixed frame; the earth's turning since the start of the week
  // enters through toe.
  const double node =
      o.omega0 + (o.omega_dot - kEarthRotationRate) * tk - kEarthRotationRate * o.toe;
  OrbitPoint point;
  point.position = {xp * std::cos(node) - yp * std::cos(i) * std::sin(node),
                    xp * std::sin(node) + yp * std::cos(i) * std::cos(node), yp * std::sin(i)};
  point.eccentric_anomaly = ek;
  return point;
}

KeplerOrbit ShiftOrbitEpoch(const KeplerOrbit& o, double shift, double new_toe, int week_change) {
  KeplerOrbit shifted = o;
  // Only m0, i0, omega0 and toe move with the epoch; every other term is kept.
  shifted.m0 = WrapAngle(o.m0 + MeanMotion(o) * shift);
  shifted.i0 = o.i0 + o.idot * shift;
  // The node longitude is counted from Greenwich at the start of the
  // reference week; a later week starts with the earth turned further.
  shifted.omega0 =
      WrapAngle(o.omega0 + o.omega_dot * shift - kEarthRotationRate * 604800.0 * week_change);
  shifted.toe = new_toe;
  return shifted;
}

}  // namespace zodadoz::sim
