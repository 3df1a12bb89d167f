// The whole check on a hand-made store, and its JSON.
#include "quality/session_quality.h"

#include <gtest/gtest.h>

#include <vector>

#include "quality/json_report.h"
#include "quality/text_summary.h"

namespace zodadoz::testing {
namespace {

// Single-frequency observations of PRN 7 (and PRN 9 at the last epoch) with
// no ephemeris: nothing can be said about the sky, multipath or position.
class SingleFrequencyStore {
 public:
  // Four epochs of week 2408 at seconds 0, 1, 2 and 6. Each holds a PRN 7 record with only L1
  // code, phase and C/N0. The 6-s epoch also gets a PRN 9 copy at 40 dB-Hz.
  SingleFrequencyStore() {
    const double seconds[] = {0.0, 1.0, 2.0, 6.0};
    for (double s : seconds) {
      KTR_OBS_EPOCH e{};
      e.gps_week = 2408;
      e.gps_seconds = s;
      epochs_.push_back(e);
      records_.emplace_back();
      KTR_OBS_EPOCH_REC r{};
      r.prn = 7;
      r.has_l1_code = 1;
      r.has_l1_phase = 1;
      r.has_l1_cn0 = 1;
      r.l1_pseudorange = 2.1e7 + s;
      r.l1_phase = 1.1e8;
      r.l1_cn0 = 44.0f;
      records_.back().push_back(r);
      // push_back has already copied the record, so changing prn and C/N0 here leaves PRN 7's
      // entry at 44 dB-Hz.
      if (s == 6.0) {
        r.prn = 9;
        r.l1_cn0 = 40.0f;
        records_.back().push_back(r);
      }
    }
    // Pointers are taken only after all pushing is done, since growing records_ or epochs_ earlier
    // could move the arrays the store points into. For the same reason a copied fixture's store
    // would still point into the original's vectors.
    for (std::size_t i = 0; i < epochs_.size(); ++i) {
      epochs_[i].record_count = static_cast<std::uint32_t>(records_[i].size());
      epochs_[i].records = records_[i].data();
    }
    store_.epoch_count = static_cast<std::uint32_t>(epochs_.size());
    store_.epochs = epochs_.data();
  }
  const KTR_OBS& store() const { return store_; }

 private:
  std::vector<std::vector<KTR_OBS_EPOCH_REC>> records_;
  std::vector<KTR_OBS_EPOCH> epochs_;
  KTR_OBS store_{};
};

TEST(SessionQualityTest, WhatCannotBeComputedIsNull) {
  const SingleFrequencyStore fixture;
  const KTR_EPH no_ephemerides{};
  const KTR_IONUTC no_ionutc{};
  quality::QualityOptions options;
  // A position is given, yet with no ephemerides the expected JSON still has no sky, elevation or
  // position figures.
  options.position = quality::Vec3{-3961507.7, 3309579.8, 3733728.5};
  const quality::SessionQuality q =
      quality::CheckSession(fixture.store(), no_ephemerides, no_ionutc, options);
  // Traced: epochs at 0, 1, 2 and 6 s give a 1-s interval, so 0..6 s expects 7 epochs. The step
  // from 2 to 6 leaves out seconds 3 to 5, a gap starting at 00:00:03 of 3.00 s. The L1 mean is
  // (4·44 + 40)/5 = 43.2 dB-Hz. Without L2, no MP1 or MP2 is formed.
  EXPECT_EQ(
      quality::FormatQualityJson(q),
      "{\n"
      "  \"epochs\": {\"first\": \"2026-03-01 00:00:00.000\", \"last\": \"2026-03-01 "
      "00:00:06.000\", \"interval_s\": 1.00, \"count\": 4, \"expected\": 7},\n"
      "  \"mask_deg\": 10.0,\n"
      "  \"observations\": {\"have\": 0, \"expected\": 0, \"completeness_pct\": null},\n"
      "  \"mp1_rms_m\": null,\n"
      "  \"mp2_rms_m\": null,\n"
      "  \"slips\": {\"reported\": 0, \"detected\": 0},\n"
      "  \"obs_per_slip\": null,\n"
      "  \"snr\": {\"l1_mean_dbhz\": 43.2, \"l2_mean_dbhz\": null},\n"
      "  \"position\": {\"x_m\": null, \"y_m\": null, \"z_m\": null, \"rms_3d_m\": null, "
      "\"offset_from_header_m\": null},\n"
      "  \"pdop\": {\"mean\": null, \"max\": null},\n"
      "  \"gaps\": [{\"start\": \"2026-03-01 00:00:03.000\", \"seconds\": 3.00}],\n"
      "  \"satellites\": [\n"
      "    {\"prn\": 7, \"epochs\": 4, \"expected\": null, \"mp1_rms_m\": null, "
      "\"mp2_rms_m\": null, \"slips_reported\": 0, \"slips_detected\": 0, "
      "\"l1_snr_mean_dbhz\": 44.0, \"l2_snr_mean_dbhz\": null, \"max_elevation_deg\": null},\n"
      "    {\"prn\": 9, \"epochs\": 1, \"expected\": null, \"mp1_rms_m\": null, "
      "\"mp2_rms_m\": null, \"slips_reported\": 0, \"slips_detected\": 0, "
      "\"l1_snr_mean_dbhz\": 40.0, \"l2_snr_mean_dbhz\": null, \"max_elevation_deg\": null}\n"
      "  ]\n"
      "}\n");
  // The text summary must show the same absent multipath figures and the one 3-s gap as its
  // longest.
  const std::string summary = quality::FormatQualitySummary("site.dat", q);
  EXPECT_NE(summary.find("MP1 n/a, MP2 n/a"), std::string::npos) << summary;
  EXPECT_NE(summary.find("gaps          1, longest 3.00 s"), std::string::npos) << summary;
}

// A store with no epochs and default options must still produce a result, with null first epoch in
// the JSON and "none" in the summary.
TEST(SessionQualityTest, AnEmptyStoreIsNoError) {
  const KTR_OBS empty{};
  const KTR_EPH no_ephemerides{};
  const quality::SessionQuality q =
      quality::CheckSession(empty, no_ephemerides, KTR_IONUTC{}, quality::QualityOptions{});
  EXPECT_EQ(q.epochs.count, 0u);
  EXPECT_NE(quality::FormatQualityJson(q).find("\"first\": null"), std::string::npos);
  EXPECT_NE(quality::FormatQualitySummary("x.dat", q).find("epochs        none"),
            std::string::npos);
}

}  // namespace
}  // namespace zodadoz::testing
