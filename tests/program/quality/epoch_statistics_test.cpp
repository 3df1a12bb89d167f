#include "quality/epoch_statistics.h"

#include <gtest/gtest.h>

namespace zodadoz::testing {
namespace {

TEST(EpochStatisticsTest, IntervalIsTheCommonestStepAndGapsAreLongerThanOneAndAHalf) {
  // 30-s data with one epoch missing at 90 s and a quarter hour out at 150 s.
  const std::vector<double> times = {0, 30, 60, 120, 150, 1080, 1110};
  const quality::EpochStatistics s = quality::ComputeEpochStatistics(times);
  EXPECT_EQ(s.count, 7u);
  EXPECT_EQ(*s.first, 0.0);
  EXPECT_EQ(*s.last, 1110.0);
  EXPECT_EQ(*s.interval, 30.0);
  EXPECT_EQ(*s.expected, 38u);
  ASSERT_EQ(s.gaps.size(), 2u);
  EXPECT_EQ(s.gaps[0].start, 90.0);
  EXPECT_EQ(s.gaps[0].seconds, 30.0);
  EXPECT_EQ(s.gaps[1].start, 180.0);
  EXPECT_EQ(s.gaps[1].seconds, 900.0);
  EXPECT_EQ(s.after_gap, (std::vector<bool>{false, false, false, true, false, true, false}));
}

TEST(EpochStatisticsTest, TooFewEpochsLeaveTheIntervalUnknown) {
  EXPECT_FALSE(quality::ComputeEpochStatistics({}).first);
  const quality::EpochStatistics one = quality::ComputeEpochStatistics({42.0});
  EXPECT_EQ(*one.first, 42.0);
  EXPECT_FALSE(one.interval);
  EXPECT_FALSE(one.expected);
  // A step of 1.4 intervals is jitter, not a gap; time running back breaks
  // arcs without being a gap.
  const quality::EpochStatistics s = quality::ComputeEpochStatistics({0, 1, 2, 3.4, 4.4, 4.0});
  EXPECT_TRUE(s.gaps.empty());
  EXPECT_TRUE(s.after_gap[5]);
}

}  // namespace
}  // namespace zodadoz::testing
