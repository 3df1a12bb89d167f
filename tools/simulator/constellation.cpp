/*
 * Builds a seeded constellation: the PRNs are shuffled and handed out slot by slot across the six
 * planes, and each slot gets an orbit and clock drawn from the same Random, rounded to broadcast
 * steps. Because all draws share one generator in a fixed order, adding or reordering a draw
 * changes every later value for the same seed.
 */
#include "simulator/constellation.h"

#include <algorithm>
#include <cmath>

#include "codec/gps_signal.h"
#include "codec/message_encoder.h"

namespace zodadoz::sim {

namespace {

constexpr int kPlaneCount = 6;
// 5 + 5 + 5 + 5 + 5 + 6 = 31 slots, one fewer than the PRNs.
constexpr int kSlotsPerPlane[kPlaneCount] = {5, 5, 5, 5, 5, 6};
constexpr double kPlaneInclinationDeg[kPlaneCount] = {55.2, 54.6, 55.9, 56.3, 54.1, 55.5};
constexpr double kFirstNodeDeg = 17.3;
constexpr double kDegToRad = M_PI / 180.0;

// The nominal orbit: 26 560 km semi-major axis, close to two revolutions a
// sidereal day.
constexpr double kNominalSqrtA = 5153.65;

KeplerOrbit MakeOrbit(Random* random, int plane, int slot, int slots, double toe) {
  KeplerOrbit o;
  o.sqrt_a = Quantize(kNominalSqrtA + 0.4 * random->Normal(), 0x1p-19);
  o.e = Quantize(random->Uniform(0.001, 0.018), 0x1p-33);
  o.omega = QuantizeSemicircles(random->Uniform(-M_PI, M_PI), 0x1p-31);
  // Slot phase plus a 13-degree step per plane and up to 6 degrees of jitter: plane 2, slot 1 of 5
  // lands near 72 + 26 = 98 degrees.
  const double argument_of_latitude =
      (360.0 * slot / slots + 13.0 * plane + random->Uniform(-6.0, 6.0)) * kDegToRad;
  // The mean anomaly comes from the argument of latitude less the argument of perigee.
  o.m0 = WrapAngle(argument_of_latitude - o.omega);
  o.delta_n = QuantizeSemicircles(random->Uniform(3.8e-9, 5.2e-9), 0x1p-43);
  o.i0 = (kPlaneInclinationDeg[plane] + random->Uniform(-0.3, 0.3)) * kDegToRad;
  o.idot = QuantizeSemicircles(random->Uniform(-4e-10, 4e-10), 0x1p-43);
  // Nodes 60 degrees apart starting at 17.3 degrees, wrapped into [-π, π).
  o.omega0 = WrapAngle((kFirstNodeDeg + 60.0 * plane + random->Uniform(-0.5, 0.5)) * kDegToRad);
  o.omega_dot = QuantizeSemicircles(-8.0e-9 + random->Uniform(-3e-10, 3e-10), 0x1p-43);
  o.crs = Quantize(random->Uniform(-120.0, 120.0), 0x1p-5);
  o.crc = Quantize(random->Uniform(150.0, 320.0), 0x1p-5);
  o.cuc = Quantize(random->Uniform(-8e-6, 8e-6), 0x1p-29);
  o.cus = Quantize(random->Uniform(-8e-6, 8e-6), 0x1p-29);
  o.cic = Quantize(random->Uniform(-2e-7, 2e-7), 0x1p-29);
  o.cis = Quantize(random->Uniform(-2e-7, 2e-7), 0x1p-29);
  o.toe = toe;
  return o;
}

}  // namespace

// Rounds to the nearest step: Quantize(0.3, 0.25) = nearbyint(1.2) * 0.25 = 0.25.
double Quantize(double value, double step) { return std::nearbyint(value / step) * step; }

double QuantizeSemicircles(double radians, double step) {
  // Both conversions use the library's kGpsPi, so the result is a whole number of steps in
  // semicircles.
  return std::nearbyint(radians / codec::kGpsPi / step) * step * codec::kGpsPi;
}

std::vector<SimSatellite> MakeConstellation(Random* random, double start_seconds_of_week) {
  // 31 of the 32 PRNs fly; which one is missing and the order in which the
  // others fill the slots follow from the seed.
  std::vector<std::uint8_t> prns;
  for (int prn = 1; prn <= codec::kMaxGpsPrn; ++prn) prns.push_back(static_cast<std::uint8_t>(prn));
  // Fisher–Yates shuffle, from the last position down.
  for (std::size_t i = prns.size() - 1; i > 0; --i) {
    std::swap(prns[i], prns[static_cast<std::size_t>(random->Integer(0, static_cast<int>(i)))]);
  }
  std::vector<SimSatellite> satellites;
  std::size_t next_prn = 0;
  for (int plane = 0; plane < kPlaneCount; ++plane) {
    for (int slot = 0; slot < kSlotsPerPlane[plane]; ++slot) {
      SimSatellite s;
      // The 31 slots take prns[0] to prns[30]; the last shuffled PRN is the one left out.
      s.prn = prns[next_prn++];
      s.orbit = MakeOrbit(random, plane, slot, kSlotsPerPlane[plane], start_seconds_of_week);
      s.clock_offset = random->Uniform(-4e-4, 4e-4);
      s.clock_drift = Quantize(random->Uniform(-6e-12, 6e-12), 0x1p-43);
      s.tgd = Quantize(random->Uniform(-1.2e-8, 1.2e-8), 0x1p-31);
      s.ura_index = static_cast<std::uint8_t>(random->Uniform() < 0.8 ? 0 : random->Integer(1, 2));
      s.iodc_offset = static_cast<std::uint16_t>(random->Integer(0, 1023));
      satellites.push_back(s);
    }
  }
  // One satellite announces itself unhealthy, as one usually does.
  satellites[static_cast<std::size_t>(random->Integer(0, static_cast<int>(satellites.size()) - 1))]
      .sv_health = 0x3F;
  // The sort comes after every draw, including the pick of the unhealthy satellite, so the draw
  // order stays that of the slots.
  std::sort(satellites.begin(), satellites.end(),
            [](const SimSatellite& a, const SimSatellite& b) { return a.prn < b.prn; });
  return satellites;
}

}  // namespace zodadoz::sim
