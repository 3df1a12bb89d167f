// Single-point positions from code ranges made for a known receiver.
#include "quality/point_position.h"

#include <gtest/gtest.h>

#include <cmath>

#include "codec/gps_signal.h"
#include "quality/broadcast_ionosphere.h"
#include "quality/broadcast_orbit.h"
#include "quality/earth_frame.h"
#include "quality/look_angles.h"
#include "quality/troposphere.h"
#include "quality_fixture.h"

namespace zodadoz::testing {
namespace {

using quality::Vec3;

constexpr double kC = codec::kSpeedOfLight;
constexpr double kEpoch = 50400.0;

// The code range a receiver at `site` with clock offset `clock` (s) measures
// at `seconds` from the satellite: the flight time found by iteration, the
// earth turning under the signal, the satellite clock and group delay, the
// troposphere and the broadcast ionosphere (scaled on L2).
struct Measured {
  double p1;
  double p2;
};
Measured Measure(const KTR_EPH_PRN_REC& eph, const Vec3& site, double clock, double seconds,
                 const KTR_IONUTC& ionutc) {
  const double gamma = std::pow(codec::kL1Frequency / codec::kL2Frequency, 2);
  const double true_time = seconds - clock;
  double flight = 0.07;
  Vec3 p;
  quality::SatelliteState s;
  for (int i = 0; i < 10; ++i) {
    s = quality::EvaluateBroadcast(eph, 2408, true_time - flight);
    const double angle = codec::kEarthRotationRate * flight;
    p = {std::cos(angle) * s.position.x + std::sin(angle) * s.position.y,
         -std::sin(angle) * s.position.x + std::cos(angle) * s.position.y, s.position.z};
    flight = quality::Norm(p - site) / kC;
  }
  const quality::LocalFrame frame(site);
  const quality::LookAngles look = frame.Look(p);
  const double tropo = quality::TroposphereDelay(frame.geodetic(), look.elevation);
  const double iono = quality::BroadcastIonosphereDelay(ionutc, frame.geodetic(), look, seconds);
  const double base = flight * kC + kC * (clock - s.clock) + tropo;
  return {base + kC * eph.tgd + iono, base + kC * gamma * eph.tgd + gamma * iono};
}

class PointPositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ionutc_.ionutc_valid = 1;
    ionutc_.alpha[0] = 2e-8;
    ionutc_.beta[0] = 80000.0;
    site_ = quality::GeodeticToEcef({0.6, 2.4, 70.0});
    // Satellites well up in the site's sky at the test's epoch, from a grid
    // of orbits.
    const quality::LocalFrame frame(site_);
    for (int node = 0; node < 6 && ephemerides_.size() < 7; ++node) {
      for (int slot = 0; slot < 8 && ephemerides_.size() < 7; ++slot) {
        KTR_EPH_PRN_REC e = CircularEphemeris(0.96, node * M_PI / 3, slot * M_PI / 4 + node);
        e.af0 = 1e-5 * slot;
        e.tgd = -5e-9;
        const Vec3 p = quality::EvaluateBroadcast(e, 2408, kEpoch).position;
        if (frame.Look(p).elevation > 0.25) ephemerides_.push_back(e);
      }
    }
    ASSERT_GE(ephemerides_.size(), 5u);
  }
  std::vector<quality::CodeRange> Ranges(double seconds, bool dual) const {
    std::vector<quality::CodeRange> ranges;
    for (const KTR_EPH_PRN_REC& e : ephemerides_) {
      const Measured m = Measure(e, site_, 2e-4, seconds, ionutc_);
      ranges.push_back({&e, m.p1, dual ? m.p2 : std::nan("")});
    }
    return ranges;
  }
  KTR_IONUTC ionutc_{};
  Vec3 site_;
  std::vector<KTR_EPH_PRN_REC> ephemerides_;
};

TEST_F(PointPositionTest, DualAndSingleFrequencyFindTheReceiver) {
  for (const bool dual : {true, false}) {
    const auto fix =
        quality::SolvePosition(2408, kEpoch, Ranges(kEpoch, dual), ionutc_, Vec3{}, 0.0);
    ASSERT_TRUE(fix) << dual;
    EXPECT_LT(quality::Norm(fix->position - site_), 0.01) << dual;
    EXPECT_NEAR(fix->clock, 2e-4 * kC, 0.01) << dual;
    EXPECT_GT(fix->pdop, 1.0);
    EXPECT_GE(fix->satellites, 4);
  }
}

TEST_F(PointPositionTest, TooFewSatellitesAboveTheMaskGiveNoFix) {
  std::vector<quality::CodeRange> ranges = Ranges(kEpoch, true);
  ranges.resize(3);
  EXPECT_FALSE(quality::SolvePosition(2408, kEpoch, ranges, ionutc_, site_, 0.0));
  EXPECT_FALSE(quality::SolvePosition(2408, kEpoch, Ranges(kEpoch, true), ionutc_, site_, 89.0));
}

}  // namespace
}  // namespace zodadoz::testing
