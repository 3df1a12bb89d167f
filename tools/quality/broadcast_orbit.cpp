/*
 * Turns a broadcast ephemeris record into an earth-fixed satellite position and clock offset.
 * SecondsFromReference gives the signed time from the record's reference week and toe, across week
 * changes. EvaluateBroadcast propagates the orbital elements with their harmonic corrections from
 * that time, then rotates the orbit into the earth-fixed frame.
 */
#include "quality/broadcast_orbit.h"

#include <cmath>

#include "codec/gps_signal.h"
#include "time/gps_time.h"

namespace zodadoz::quality {

double SecondsFromReference(const KTR_EPH_PRN_REC& eph, std::uint32_t week, double seconds) {
  // Both weeks are widened to signed 64-bit before subtracting, so an earlier week gives a
  // negative count. For example, week 2001 at 100 s against ref_week 2000 and toe 604700 gives
  // 604800 + (100 − 604700) = 200 s.
  const double weeks = static_cast<double>(static_cast<std::int64_t>(week) -
                                           static_cast<std::int64_t>(eph.ref_week));
  return weeks * kSecondsPerWeek + (seconds - static_cast<double>(eph.toe));
}

SatelliteState EvaluateBroadcast(const KTR_EPH_PRN_REC& eph, std::uint32_t week, double seconds) {
  using codec::kEarthGravity;
  using codec::kEarthRotationRate;
  const double tk = SecondsFromReference(eph, week, seconds);
  const double a = eph.sqrt_a * eph.sqrt_a;
  const double n = std::sqrt(kEarthGravity / (a * a * a)) + eph.delta_n;
  const double mk = eph.m0 + n * tk;
  double ek = mk;
  // Solves E = M + e sin E by fixed-point iteration for at most 20 rounds, stopping after the
  // round that moves E by under 1e-14 rad.
  for (int i = 0; i < 20; ++i) {
    const double next = mk + eph.e * std::sin(ek);
    const bool settled = std::fabs(next - ek) < 1e-14;
    ek = next;
    if (settled) break;
  }
  const double sin_e = std::sin(ek);
  const double cos_e = std::cos(ek);
  const double nu = std::atan2(std::sqrt(1.0 - eph.e * eph.e) * sin_e, cos_e - eph.e);
  const double phi = nu + eph.omega;
  const double s2 = std::sin(2.0 * phi);
  const double c2 = std::cos(2.0 * phi);
  const double u = phi + eph.cus * s2 + eph.cuc * c2;
  const double r = a * (1.0 - eph.e * cos_e) + eph.crs * s2 + eph.crc * c2;
  const double i = eph.i0 + eph.cis * s2 + eph.cic * c2 + eph.idot * tk;
  const double xp = r * std::cos(u);
  const double yp = r * std::sin(u);
  // The node is corrected for the earth's rotation during tk and since the start of the week (the
  // toe term), which makes the position earth-fixed.
  const double node = eph.omega0 + (eph.omega_dot - kEarthRotationRate) * tk -
                      kEarthRotationRate * static_cast<double>(eph.toe);
  const double cos_node = std::cos(node);
  const double sin_node = std::sin(node);
  const double cos_i = std::cos(i);
  SatelliteState state;
  state.position = {xp * cos_node - yp * cos_i * sin_node, xp * sin_node + yp * cos_i * cos_node,
                    yp * std::sin(i)};
  // The clock's reference time lies in the week of the orbit's.
  const double dt = tk + static_cast<double>(eph.toe) - static_cast<double>(eph.toc);
  state.clock = eph.af0 + eph.af1 * dt + eph.af2 * dt * dt +
                codec::kRelativityConstant * eph.e * eph.sqrt_a * sin_e;
  return state;
}

}  // namespace zodadoz::quality
