// The quality check against what the simulator put into the survey: its
// code noise, its slips, its logging gaps and the antenna's true position.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "host_session/host_session.h"
#include "quality/session_quality.h"
#include "simulator/raw_file.h"
#include "support/test_files.h"

namespace zodadoz::testing {
namespace {

constexpr calendar::GpsMillis kMinute = 60 * 1000;
constexpr calendar::GpsMillis kHour = 60 * kMinute;

struct CheckedSurvey {
  sim::SimulationSummary summary;
  quality::SessionQuality quality;
};

// Four hours of 1-s data with two logging gaps, decoded through the library
// and checked from the header's position.
CheckedSurvey SimulateAndCheck(std::uint64_t seed) {
  sim::SimulationOptions options;
  options.start = sim::DefaultSimulationStart();
  options.duration = 4 * kHour;
  options.seed = seed;
  options.gaps = {{options.start + kHour + 17 * 1000, options.start + kHour + 137 * 1000},
                  {options.start + 150 * kMinute, options.start + 160 * kMinute}};
  TempDir dir;
  codec::Bytes raw;
  CheckedSurvey checked;
  checked.summary = sim::SimulateRawData(options, [&](const codec::Bytes& bytes) {
    raw.insert(raw.end(), bytes.begin(), bytes.end());
  });
  WriteFile(dir.File("site.dat"), raw);
  WriteFile(dir.File("antenna.lst"), sim::SimulatedAntennaList());
  WriteFile(dir.File("receiver.lst"), sim::SimulatedReceiverList());
  host::HostSession session({dir.File("site.dat"), dir.path() + "/", dir.File("antenna.lst"),
                             dir.File("receiver.lst"), dir.File("session.log")});
  EXPECT_TRUE(session.Decode()) << ReadFile(dir.File("session.log"));
  quality::QualityOptions q;
  const KTR_SITE_INFO& site = session.site_info();
  q.position = quality::Vec3{site.approx_x, site.approx_y, site.approx_z};
  checked.quality =
      quality::CheckSession(session.obs_store(), session.eph_store(), session.ionutc(), q);
  return checked;
}

bool InGap(const sim::SimulationTruth& truth, calendar::GpsMillis t) {
  for (const sim::LoggingGap& gap : truth.gaps) {
    if (t >= gap.start && t < gap.end) return true;
  }
  return false;
}

class TruthTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(TruthTest, FiguresMatchWhatTheSimulatorPutIn) {
  const CheckedSurvey c = SimulateAndCheck(GetParam());
  const sim::SimulationTruth& truth = c.summary.truth;
  const quality::SessionQuality& q = c.quality;

  // Multipath: the simulated receiver's code noise is all there is.
  ASSERT_GT(truth.code_noise.count, 0u);
  const double true_mp1 =
      std::sqrt(truth.code_noise.l1_sum / static_cast<double>(truth.code_noise.count));
  const double true_mp2 =
      std::sqrt(truth.code_noise.l2_sum / static_cast<double>(truth.code_noise.count));
  ASSERT_TRUE(q.mp1_rms && q.mp2_rms);
  EXPECT_NEAR(*q.mp1_rms, true_mp1, 0.1 * true_mp1);
  EXPECT_NEAR(*q.mp2_rms, true_mp2, 0.1 * true_mp2);

  // Gaps: each found where it was made, and no other.
  ASSERT_EQ(q.epochs.gaps.size(), truth.gaps.size());
  for (std::size_t i = 0; i < truth.gaps.size(); ++i) {
    EXPECT_DOUBLE_EQ(std::round(q.epochs.gaps[i].start * 1000.0),
                     static_cast<double>(truth.gaps[i].start));
    EXPECT_DOUBLE_EQ(q.epochs.gaps[i].seconds,
                     static_cast<double>(truth.gaps[i].end - truth.gaps[i].start) / 1000.0);
  }

  // Slips: every one injected while the receiver logged is reported or
  // found at its satellite and epoch, and nothing else is taken for one.
  std::set<std::pair<calendar::GpsMillis, int>> flagged;
  for (const quality::ObservationPoint& p : q.points) {
    if (p.slip_reported || p.slip_detected) {
      const double t = q.epoch_points[p.epoch].time;
      flagged.insert({static_cast<calendar::GpsMillis>(std::llround(t * 1000.0)), p.prn});
    }
  }
  std::set<std::pair<calendar::GpsMillis, int>> injected;
  for (const sim::InjectedSlip& slip : truth.slips) {
    if (!InGap(truth, slip.time)) injected.insert({slip.time, slip.prn});
  }
  ASSERT_FALSE(injected.empty());
  EXPECT_EQ(flagged, injected);

  // Position: the mean single-point fix lies on the true antenna.
  ASSERT_TRUE(q.position_mean);
  const sim::Vec3 d =
      sim::Vec3{q.position_mean->x, q.position_mean->y, q.position_mean->z} - truth.antenna;
  EXPECT_LT(sim::Norm(d), 2.0);
  ASSERT_TRUE(q.pdop_mean && q.pdop_max);
  EXPECT_GT(*q.pdop_mean, 1.0);
  EXPECT_LT(*q.pdop_max, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TruthTest, ::testing::Values(1u, 7u));

}  // namespace
}  // namespace zodadoz::testing
