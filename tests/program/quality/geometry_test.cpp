// Satellite positions from broadcast ephemerides, the earth frame and look
// angles.
#include <gtest/gtest.h>

#include <cmath>

#include "codec/gps_signal.h"
#include "quality/broadcast_ionosphere.h"
#include "quality/broadcast_orbit.h"
#include "quality/earth_frame.h"
#include "quality/look_angles.h"
#include "quality_fixture.h"

namespace zodadoz::testing {
namespace {

using quality::Vec3;

TEST(BroadcastOrbitTest, CircularOrbitRunsAtItsMeanMotionUnderTheTurningEarth) {
  const KTR_EPH_PRN_REC eph = CircularEphemeris(0.0, 0.0, 0.0);
  const double a = eph.sqrt_a * eph.sqrt_a;
  const double n = std::sqrt(codec::kEarthGravity / (a * a * a));
  // At the reference time the satellite sits on the node, on the x axis.
  const quality::SatelliteState at_reference = quality::EvaluateBroadcast(eph, 2408, 0.0);
  EXPECT_NEAR(at_reference.position.x, a, 1e-6);
  EXPECT_NEAR(at_reference.position.y, 0.0, 1e-6);
  // A quarter of an orbit later it has turned 90° in space, and the earth
  // beneath it ωe·t the other way.
  const double t = (M_PI / 2) / n;
  const Vec3 p = quality::EvaluateBroadcast(eph, 2408, t).position;
  const double angle = M_PI / 2 - codec::kEarthRotationRate * t;
  EXPECT_NEAR(p.x, a * std::cos(angle), 1e-4);
  EXPECT_NEAR(p.y, a * std::sin(angle), 1e-4);
  EXPECT_NEAR(p.z, 0.0, 1e-6);
  // The same instant named from the week before.
  const Vec3 q = quality::EvaluateBroadcast(eph, 2407, t + 604800.0).position;
  EXPECT_NEAR(quality::Norm(q - p), 0.0, 1e-6);
}

TEST(BroadcastOrbitTest, ClockPolynomialRunsFromItsOwnReferenceTime) {
  KTR_EPH_PRN_REC eph = CircularEphemeris(0.9, 1.0, 2.0);
  eph.af0 = 1e-4;
  eph.af1 = 1e-9;
  eph.af2 = 1e-15;
  eph.toc = 100;
  const double dt = 1000.0 - 100.0;
  EXPECT_DOUBLE_EQ(quality::EvaluateBroadcast(eph, 2408, 1000.0).clock,
                   1e-4 + 1e-9 * dt + 1e-15 * dt * dt);
}

TEST(EarthFrameTest, GeodeticAndCartesianAgreeBothWays) {
  for (const quality::Geodetic g :
       {quality::Geodetic{0.63, 2.44, 71.4}, quality::Geodetic{-1.2, -0.3, -20.0},
        quality::Geodetic{1.5707, 0.0, 3000.0}}) {
    const quality::Geodetic back = quality::EcefToGeodetic(quality::GeodeticToEcef(g));
    EXPECT_NEAR(back.latitude, g.latitude, 1e-11);
    EXPECT_NEAR(back.longitude, g.longitude, 1e-11);
    EXPECT_NEAR(back.height, g.height, 1e-4);
  }
}

TEST(LookAnglesTest, OverheadNorthAndEast) {
  const Vec3 site{codec::kWgs84SemiMajorAxis, 0.0, 0.0};  // equator, Greenwich
  const quality::LocalFrame frame(site);
  EXPECT_NEAR(frame.Look({3e7, 0.0, 0.0}).elevation, M_PI / 2, 1e-12);
  const quality::LookAngles north = frame.Look({site.x, 0.0, 1e6});
  EXPECT_NEAR(north.elevation, 0.0, 1e-12);
  EXPECT_NEAR(north.azimuth, 0.0, 1e-12);
  const quality::LookAngles east = frame.Look({site.x + 1e6, 1e6, 0.0});
  EXPECT_NEAR(east.elevation, M_PI / 4, 1e-12);
  EXPECT_NEAR(east.azimuth, M_PI / 2, 1e-12);
  EXPECT_NEAR(frame.Look({site.x, -1e6, 0.0}).azimuth, 3 * M_PI / 2, 1e-12);
}

TEST(BroadcastIonosphereTest, NightFloorAndDaytimePeak) {
  KTR_IONUTC ionutc{};
  ionutc.ionutc_valid = 1;
  const quality::Geodetic site{0.0, 0.0, 0.0};
  const quality::LookAngles zenith{M_PI / 2, 0.0};
  // No coefficients: the 5 ns night-time delay, nearly unmapped at zenith.
  const double slant = 1.0 + 16.0 * std::pow(0.53 - 0.5, 3);
  EXPECT_NEAR(quality::BroadcastIonosphereDelay(ionutc, site, zenith, 0.0),
              5e-9 * slant * codec::kSpeedOfLight, 1e-9);
  // An amplitude of 20 ns peaks at 14:00 local time.
  ionutc.alpha[0] = 2e-8;
  ionutc.beta[0] = 72000.0;
  EXPECT_NEAR(quality::BroadcastIonosphereDelay(ionutc, site, zenith, 50400.0),
              25e-9 * slant * codec::kSpeedOfLight, 1e-6);
  EXPECT_GT(quality::BroadcastIonosphereDelay(ionutc, site, {0.2, 0.0}, 50400.0),
            2.5 * quality::BroadcastIonosphereDelay(ionutc, site, zenith, 50400.0));
}

}  // namespace
}  // namespace zodadoz::testing
