/*
 * Checks SummariseObservations against observation stores built by hand. ObservationFixture keeps
 * epochs and their records in vectors and hands out a KTR_OBS that points into them. Because of
 * that, what the pass writes into records (health, anti-spoofing) can be read back through
 * record(). Each test calls Summarise, which clears the summary, captures standard error and keeps
 * the log. The tests then compare summary fields, per-PRN counters and warning text for an empty
 * store, epoch spacing across weeks and repeats, per-satellite code, phase, Doppler and slip
 * counts, unknown code kinds, and ephemeris assignment with health.
 */
#include "stores/observation_summary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "stores/store_fixtures.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;
using testing::Value;

// An observation store held in vectors.
class ObservationFixture {
 public:
  // Adds an epoch and returns its index.
  std::size_t AddEpoch(std::uint32_t week, double seconds,
                       std::vector<KTR_OBS_EPOCH_REC> records = {}) {
    // Only the week and seconds are set here; record_count and records are left for store() to
    // fill in once every epoch has been added.
    KTR_OBS_EPOCH epoch{};
    epoch.gps_week = week;
    epoch.gps_seconds = seconds;
    epochs_.push_back(epoch);
    records_.push_back(std::move(records));
    return epochs_.size() - 1;
  }
  // Pointers are rebuilt on each call because a later AddEpoch can reallocate epochs_ and leave an
  // earlier KTR_OBS pointing at freed memory. Call this after the last AddEpoch, and keep the
  // fixture alive while the store is in use.
  KTR_OBS* store() {
    for (std::size_t i = 0; i < epochs_.size(); ++i) {
      epochs_[i].record_count = static_cast<std::uint32_t>(records_[i].size());
      // An epoch without records gets a null pointer with a count of 0, rather than the data() of
      // an empty vector.
      epochs_[i].records = records_[i].empty() ? nullptr : records_[i].data();
    }
    store_ = {static_cast<std::uint32_t>(epochs_.size()),
              epochs_.empty() ? nullptr : epochs_.data()};
    return &store_;
  }
  // Reads through the same storage the store points at, so it shows whatever the summarising pass
  // wrote into that record.
  const KTR_OBS_EPOCH_REC& record(std::size_t epoch, std::size_t r) const {
    return records_[epoch][r];
  }

 private:
  std::vector<KTR_OBS_EPOCH> epochs_;
  std::vector<std::vector<KTR_OBS_EPOCH_REC>> records_;
  KTR_OBS store_{};
};

KTR_OBS_EPOCH_REC Record(std::uint8_t prn) {
  KTR_OBS_EPOCH_REC rec{};
  rec.prn = prn;
  return rec;
}

// Setting an L1 code also sets the L1 Doppler flag, so each record built here has a Doppler
// alongside its L1 code.
KTR_OBS_EPOCH_REC WithL1(KTR_OBS_EPOCH_REC rec, std::uint8_t kind, bool phase_ok, bool slip) {
  rec.has_l1_code = 1;
  rec.has_l1_doppler = 1;
  rec.l1_code_kind = kind;
  rec.has_l1_phase = 1;
  rec.l1_phase_ok = phase_ok;
  rec.l1_slip = slip;
  return rec;
}

KTR_OBS_EPOCH_REC WithL2(KTR_OBS_EPOCH_REC rec, std::uint8_t kind, bool phase_ok, bool slip) {
  rec.has_l2_code = 1;
  rec.l2_code_kind = kind;
  rec.has_l2_phase = 1;
  rec.l2_phase_ok = phase_ok;
  rec.l2_slip = slip;
  return rec;
}

// Has zero counts and a null array, so looking up any record against it draws the could-not-find
// warnings seen in the logs below.
constexpr KTR_EPH kNoEphemerides{0, 0, nullptr};

class SummariseObservationsTest : public ::testing::Test {
 protected:
  const KTR_OBS_INFO& info() const { return info_; }

  // Runs the pass into a cleared summary, keeping the warnings of records
  // without ephemerides.
  bool Summarise(KTR_OBS* obs, const KTR_EPH* eph = &kNoEphemerides) {
    // The summary is cleared first so values left by an earlier call in the same test cannot
    // satisfy a check. The capture covers only the SummariseObservations call.
    info_ = KTR_OBS_INFO{};
    CapturedStream err(CapturedStream::kStderr);
    const bool summarised = SummariseObservations(obs, eph, &info_, LogSink());
    log_ = err.Stop();
    return summarised;
  }

  KTR_OBS_INFO info_{};
  std::string log_;
};

TEST_F(SummariseObservationsTest, FailsOnAnEmptyStore) {
  KTR_OBS empty{0, nullptr};
  // Nonzero values are placed here beforehand to show that a failed pass still resets the summary
  // to zero.
  info_.epoch_total = 7;
  info_.time_span = 3.0;
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_FALSE(SummariseObservations(&empty, &kNoEphemerides, &info_, LogSink()));
  log_ = err.Stop();
  EXPECT_EQ(log_, "zodadoz: Error: Could not find any RANGECMP data\n");
  EXPECT_EQ(info().epoch_total, 0);
  EXPECT_EQ(Value(info().time_span), 0.0);
  EXPECT_EQ(info().has_obs, 0);
}

// One list of epochs in store order with its expected summary. time_span is last minus first
// across weeks: week 1800 s 604799 to week 1801 s 0 gives 1, and the backwards case gives 80 − 100
// = −20.
struct IntervalCase {
  const char* name;
  std::vector<std::pair<std::uint32_t, double>> epochs;  // week, seconds
  std::uint8_t has_interval;
  double interval;
  double max_interval;
  double min_interval;
  double time_span;
};

TEST_F(SummariseObservationsTest, AveragesTheEpochInterval) {
  const IntervalCase cases[] = {
      {"one epoch", {{1800, 5.0}}, 0, 0, 0, 0, 0},
      // The first step sets the extremes only.
      {"two epochs", {{1800, 0}, {1800, 30}}, 1, 0, 30, 30, 30},
      {"1 s steps", {{1800, 0}, {1800, 1}, {1800, 2}, {1800, 3}}, 1, 1.0, 1, 1, 3},
      // A repeated time adds no step but still counts in the divisor:
      // (0 + 0 + 2) / 3 + 1.
      {"repeated time", {{1800, 0}, {1800, 1}, {1800, 1}, {1800, 4}}, 1, 1.67, 1.67, 1, 4},
      {"backwards step", {{1800, 100}, {1800, 110}, {1800, 80}}, 1, -10, 10, -10, -20},
      {"over the week boundary", {{1800, 604799}, {1801, 0}}, 1, 0, 1, 1, 1},
      {"back over the week boundary", {{1801, 0}, {1800, 604799}}, 1, 0, -1, -1, -1},
      {"mean of 1.005 and 1", {{1800, 0}, {1800, 1.005}, {1800, 2.005}}, 1, 1.0, 1.005, 1.0, 2.005},
  };
  for (const IntervalCase& test : cases) {
    SCOPED_TRACE(test.name);
    ObservationFixture fixture;
    // These epochs carry no records, so only the timing fields are exercised.
    for (const auto& [week, seconds] : test.epochs) fixture.AddEpoch(week, seconds);
    ASSERT_TRUE(Summarise(fixture.store()));
    EXPECT_EQ(info().has_obs, 1);
    EXPECT_EQ(info().epoch_total, static_cast<std::int32_t>(test.epochs.size()));
    // The casts match the summary's 16-bit week fields and its 32-bit epoch count.
    EXPECT_EQ(info().first_week, static_cast<std::int16_t>(test.epochs.front().first));
    // Value takes a copy because doubles in the packed summary may be misaligned.
    EXPECT_EQ(Value(info().first_seconds), test.epochs.front().second);
    EXPECT_EQ(info().last_week, static_cast<std::int16_t>(test.epochs.back().first));
    EXPECT_EQ(Value(info().last_seconds), test.epochs.back().second);
    EXPECT_EQ(info().has_interval, test.has_interval);
    EXPECT_DOUBLE_EQ(info().interval, test.interval);
    EXPECT_DOUBLE_EQ(info().max_interval, test.max_interval);
    EXPECT_DOUBLE_EQ(info().min_interval, test.min_interval);
    EXPECT_DOUBLE_EQ(info().time_span, test.time_span);
  }
}

TEST_F(SummariseObservationsTest, CountsObservationsPerSatelliteAndEpoch) {
  ObservationFixture fixture;
  // PRN 3 has resolved L1 and L2 phase. PRN 5 has unresolved L1 phase and slips on both
  // frequencies, so its L1 phase count stays 0 and both slip counts reach 1.
  fixture.AddEpoch(1800, 0,
                   {WithL2(WithL1(Record(3), 1, true, false), 3, true, false),
                    WithL2(WithL1(Record(5), 2, false, true), 4, true, true)});
  // Only L2 codes: the epoch counts three satellites (the one before counts
  // two, on either frequency), none of them for the satellite count.
  fixture.AddEpoch(1800, 1,
                   {WithL2(Record(7), 5, true, false), WithL2(Record(8), 3, true, false),
                    WithL2(Record(9), 5, false, false)});
  fixture.AddEpoch(1800, 2);  // no records at all
  // A code with Doppler but no phase, so PRN 3's code and Doppler counts rise to 2 while its phase
  // count stays at 1.
  KTR_OBS_EPOCH_REC code_only = Record(3);
  code_only.has_l1_code = 1;
  code_only.has_l1_doppler = 1;
  code_only.l1_code_kind = 1;
  fixture.AddEpoch(1800, 3, {code_only});
  ASSERT_TRUE(Summarise(fixture.store()));

  const KTR_OBS_INFO& s = info();
  // The second epoch's three satellites are the most in any epoch, and the empty third epoch makes
  // the least 0.
  EXPECT_EQ(s.max_sats, 3);
  EXPECT_EQ(s.min_sats, 0);
  // Only PRNs 3 and 5 carry L1 codes; PRN 3 counts once even though it appears in two epochs.
  EXPECT_EQ(s.satellite_count, 2);
  EXPECT_EQ(s.epoch_total, 4);
  EXPECT_EQ(s.l1_code_count[3], 2);
  EXPECT_EQ(s.l1_phase_count[3], 1);
  // D1 is kept with every L1 code, resolved phase or not (the body writes it).
  EXPECT_EQ(s.l1_doppler_count[3], 2);
  EXPECT_EQ(s.l1_doppler_count[5], 1);
  EXPECT_EQ(s.l1_code_count[5], 1);
  EXPECT_EQ(s.l1_phase_count[5], 0);
  EXPECT_EQ(s.l1_slip_count[5], 1);
  EXPECT_EQ(s.l2_code_count[5], 1);
  EXPECT_EQ(s.l2_phase_count[5], 1);
  EXPECT_EQ(s.l2_slip_count[5], 1);
  EXPECT_EQ(s.l2_code_count[9], 1);
  EXPECT_EQ(s.l2_phase_count[9], 0);
  EXPECT_EQ(s.l1_code_count[7], 0);
  EXPECT_TRUE(s.has_l1_code && s.has_l2_code && s.has_l1_phase && s.has_l2_phase);
  EXPECT_TRUE(s.has_l1_cn0 && s.has_l2_cn0 && s.has_l1_doppler);
  EXPECT_TRUE(s.seen_l1_ca && s.seen_l1_p);
  EXPECT_TRUE(s.seen_l2_kind3 && s.seen_l2_kind4 && s.seen_l2_kind5);
  EXPECT_EQ(s.l1_code_kind, 1);  // the last L1 code of the store
  // PRN 9's kind 5 is the last L2 code in store order.
  EXPECT_EQ(s.l2_code_kind, 5);
}

TEST_F(SummariseObservationsTest, WarnsOfUnknownCodeKindsAndStillCounts) {
  ObservationFixture fixture;
  KTR_OBS_EPOCH_REC odd = Record(4);
  odd.has_l1_code = 1;
  odd.l1_code_kind = 0;
  odd.has_l2_code = 1;
  odd.l2_code_kind = 2;
  fixture.AddEpoch(1800, 0, {odd});
  ASSERT_TRUE(Summarise(fixture.store()));
  // The warnings come in the order L1, then L2, then the ephemeris lookup for the same record.
  EXPECT_EQ(log_,
            "zodadoz: Warning: PRN= 4: L1: Unknown code type (0)\n"
            "zodadoz: Warning: PRN= 4: L2: Unknown code type (2)\n"
            "zodadoz: Warning: could not find PRN( 4) in KTR_EPH\n");
  EXPECT_EQ(info().l1_code_count[4], 1);
  EXPECT_EQ(info().l2_code_count[4], 1);
  // Unknown kinds leave the stored kinds at 0 and set no seen flag, yet the code counts still
  // rise.
  EXPECT_EQ(info().l1_code_kind, 0);
  EXPECT_EQ(info().l2_code_kind, 0);
  EXPECT_EQ(info().seen_l1_ca + info().seen_l1_p + info().seen_l2_kind3 + info().seen_l2_kind4 +
                info().seen_l2_kind5,
            0);
}

TEST_F(SummariseObservationsTest, AssignsEphemeridesAndCollectsHealth) {
  // PRN 5: a healthy ephemeris received at 01:00, an unhealthy one at 03:00.
  KTR_EPH_PRN_REC ephemerides[2] = {};
  ephemerides[0].receive_week = ephemerides[0].ref_week = 1800;
  ephemerides[0].receive_time = 3600;
  ephemerides[0].ref_seconds = 7200;
  ephemerides[0].anti_spoof_flag = 1;
  // The second record copies the first and changes only its times and its health.
  ephemerides[1] = ephemerides[0];
  ephemerides[1].receive_time = 10800;
  ephemerides[1].ref_seconds = 14400;
  ephemerides[1].sv_health = 0x20;
  // Both records sit under PRN 5; PRN 6, which appears in the first epoch, has none.
  KTR_EPH_PRN entry{5, 2, ephemerides};
  const KTR_EPH eph{2, 1, &entry};

  ObservationFixture fixture;
  const KTR_OBS_EPOCH_REC five = WithL1(Record(5), 1, true, false);
  fixture.AddEpoch(1800, 7200, {five, WithL1(Record(6), 1, true, false)});
  fixture.AddEpoch(1800, 14400, {five});
  ASSERT_TRUE(Summarise(fixture.store(), &eph));
  EXPECT_EQ(log_, "zodadoz: Warning: could not find PRN( 6) in KTR_EPH\n");
  // The epoch at 7200 takes the healthy record with its anti-spoof flag, giving health 1. The
  // epoch at 14400 takes the record with sv_health 0x20, giving 2.
  EXPECT_EQ(fixture.record(0, 0).health, 1);
  EXPECT_EQ(fixture.record(0, 0).anti_spoofing, 1);
  EXPECT_EQ(fixture.record(1, 0).health, 2);
  // A record for which no ephemeris was found keeps health 0.
  EXPECT_EQ(fixture.record(0, 1).health, 0);
  // PRN 5 saw health values 1 and 2, and its entry reads 3.
  EXPECT_EQ(info().health_seen[5], 3);
  EXPECT_EQ(info().health_seen[6], 0);
}

}  // namespace
}  // namespace zodadoz
