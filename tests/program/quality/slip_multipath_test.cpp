// Cycle slips, reported and found, and the multipath arcs they end.
#include <gtest/gtest.h>

#include <cmath>

#include "quality/multipath.h"
#include "quality/slip_detection.h"
#include "quality_fixture.h"

namespace zodadoz::testing {
namespace {

std::vector<double> Times(std::size_t n) {
  std::vector<double> t(n);
  for (std::size_t k = 0; k < n; ++k) t[k] = static_cast<double>(k);
  return t;
}

std::vector<std::size_t> Detected(const std::vector<quality::SlipFlags>& flags) {
  std::vector<std::size_t> at;
  for (std::size_t k = 0; k < flags.size(); ++k) {
    if (flags[k].detected) at.push_back(k);
  }
  return at;
}

// Code errors of ±`size` m, alternating: an RMS of exactly `size`.
std::vector<double> Alternating(std::size_t n, double size) {
  std::vector<double> e(n);
  for (std::size_t k = 0; k < n; ++k) e[k] = k % 2 == 0 ? size : -size;
  return e;
}

TEST(SlipDetectionTest, EachTestFindsTheJumpsItIsMadeFor) {
  struct Case {
    const char* what;
    int l1_jump;
    int l2_jump;
  };
  const Case cases[] = {
      {"both by three cycles: the geometry-free phase moves 16 cm", 3, 3},
      {"L2 alone by one cycle", 0, 1},
      {"18 and 14 cycles: the geometry-free phase moves 7 mm, the wide lane 4 cycles", 18, 14},
      {"a large jump", -40, 25},
  };
  for (const Case& c : cases) {
    SeriesRecipe recipe;
    recipe.count = 60;
    recipe.p1_error = Alternating(60, 0.3);
    recipe.p2_error = Alternating(60, -0.3);
    recipe.jump_at = 30;
    recipe.l1_jump = c.l1_jump;
    recipe.l2_jump = c.l2_jump;
    const std::vector<quality::SatelliteObservation> series = MakeSeries(recipe);
    const auto flags = quality::FindSlips(series, Times(60), std::vector<bool>(60, false));
    EXPECT_EQ(Detected(flags), std::vector<std::size_t>{30}) << c.what;
  }
}

TEST(SlipDetectionTest, StrayCodeValueAndIonosphereDriftAreNoSlips) {
  SeriesRecipe recipe;
  recipe.count = 60;
  recipe.p1_error = Alternating(60, 0.3);
  recipe.p1_error[40] = 12.0;  // one wild code value: the wide lane stands off once
  const std::vector<quality::SatelliteObservation> series = MakeSeries(recipe);
  EXPECT_TRUE(
      Detected(quality::FindSlips(series, Times(60), std::vector<bool>(60, false))).empty());
}

TEST(SlipDetectionTest, ReportedOnlyWhereThePhaseRanOnBefore) {
  std::vector<quality::SatelliteObservation> series = MakeSeries(20);
  // Lock flags at the first epoch, where L2 phase begins, and a true loss of
  // lock later.
  series[0].l1_slip = true;
  for (std::size_t k = 0; k < 3; ++k) series[k].l2 = std::nan("");
  series[3].l2_slip = true;
  series[12].l1_slip = true;
  std::vector<bool> after_gap(20, false);
  after_gap[16] = true;
  series[16].l1_slip = true;  // first epoch after a gap
  const auto flags = quality::FindSlips(series, Times(20), after_gap);
  std::vector<std::size_t> reported;
  for (std::size_t k = 0; k < flags.size(); ++k) {
    if (flags[k].reported) reported.push_back(k);
  }
  EXPECT_EQ(reported, std::vector<std::size_t>{12});
}

TEST(MultipathTest, ArcMeansRemovedAndShortArcsLeftOut) {
  // 30 epochs with code errors of ±0.3 m on L1 and ±0.5 m on L2, a slip at
  // epoch 12 and a gap before epoch 25: arcs of 12, 13 and 5 epochs.
  SeriesRecipe recipe;
  recipe.count = 30;
  recipe.p1_error = Alternating(30, 0.3);
  recipe.p2_error = Alternating(30, 0.5);
  for (double& e : recipe.p1_error) e += 7.0;  // a constant code bias goes with the mean
  recipe.jump_at = 12;
  recipe.l1_jump = 5;
  recipe.l2_jump = 2;
  const auto series = MakeSeries(recipe);
  std::vector<bool> after_gap(30, false);
  after_gap[25] = true;
  const auto slips = quality::FindSlips(series, Times(30), after_gap);
  const quality::SatelliteMultipath mp = quality::ComputeMultipath(series, slips, after_gap);
  // Arcs of even length: the alternating errors average out exactly, odd
  // ones leave a little; the long ones are 12 and 13 epochs.
  EXPECT_EQ(mp.mp1_squares.count, 25u);
  EXPECT_NEAR(*mp.mp1_squares.Rms(), 0.3, 0.01);
  EXPECT_NEAR(*mp.mp2_squares.Rms(), 0.5, 0.01);
  EXPECT_NEAR(mp.mp1[0], 0.3, 1e-6);
  EXPECT_TRUE(std::isnan(mp.mp1[27]));
}

TEST(MultipathTest, OneFrequencyGivesNoFigure) {
  auto series = MakeSeries(40);
  for (auto& o : series) o.l2 = std::nan("");
  const std::vector<bool> after_gap(40, false);
  const auto slips = quality::FindSlips(series, Times(40), after_gap);
  const quality::SatelliteMultipath mp = quality::ComputeMultipath(series, slips, after_gap);
  EXPECT_FALSE(mp.mp1_squares.Rms());
  EXPECT_FALSE(mp.mp2_squares.Rms());
}

}  // namespace
}  // namespace zodadoz::testing
