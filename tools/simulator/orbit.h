// Satellite orbits as GPS broadcasts them: Keplerian elements with secular
// rates and harmonic corrections, evaluated by the user algorithm of the GPS
// interface document. The simulator keeps one such orbit per satellite as the
// truth; every broadcast ephemeris is the same orbit referred to a new epoch.
#pragma once

#include "simulator/geodesy.h"

namespace zodadoz::sim {

struct KeplerOrbit {
  double sqrt_a = 0.0;  // m^1/2
  double e = 0.0;
  double m0 = 0.0;         // rad, mean anomaly at the reference epoch
  double delta_n = 0.0;    // rad/s
  double omega = 0.0;      // rad, argument of perigee
  double cuc = 0.0;        // rad
  double cus = 0.0;        // rad
  double crc = 0.0;        // m
  double crs = 0.0;        // m
  double cic = 0.0;        // rad
  double cis = 0.0;        // rad
  double i0 = 0.0;         // rad
  double idot = 0.0;       // rad/s
  double omega0 = 0.0;     // rad, node longitude at the start of the reference week
  double omega_dot = 0.0;  // rad/s
  double toe = 0.0;        // s, seconds of week of the reference epoch
};

struct OrbitPoint {
  Vec3 position;                   // earth-fixed, m
  double eccentric_anomaly = 0.0;  // rad, for the relativistic clock term
};

// Position `tk` seconds after the orbit's reference epoch (tk may be any
// size: the truth orbit is evaluated over the whole simulation).
OrbitPoint EvaluateOrbit(const KeplerOrbit& orbit, double tk);

// Mean motion including its correction, rad/s.
double MeanMotion(const KeplerOrbit& orbit);

// The same orbit referred to an epoch `shift` seconds later whose seconds of
// week are `new_toe`, `week_change` weeks after the old reference week.
KeplerOrbit ShiftOrbitEpoch(const KeplerOrbit& orbit, double shift, double new_toe,
                            int week_change);

// An angle brought into [-pi, pi).
double WrapAngle(double angle);

}  // namespace zodadoz::sim
