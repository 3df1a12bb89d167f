#include "prefilter/raw_filter.h"

#include <gtest/gtest.h>

#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "prefilter/raw_fixture.h"

namespace zodadoz::testing {
namespace {

constexpr calendar::GpsMillis kSecond = 1000;
constexpr calendar::GpsMillis kHour = 3600 * kSecond;

// GROUPDEF, IONUTC, ephemerides of PRNs 3, 5 and 7, then ten epochs one
// second apart with PRNs 3, 5 and 7; PRN 3 brings a new data set at 5 s.
codec::Bytes Survey(float log_period = 1.0f) {
  const calendar::GpsMillis t0 = kFixtureStart;
  codec::Bytes file = FixtureLeadingBlock();
  AppendGroupDef(&file, t0, log_period);
  AppendIonUtc(&file, t0);
  AppendRawEphem(&file, t0, 3, t0 + 2 * kHour);
  AppendRawEphem(&file, t0, 5, t0 + 2 * kHour);
  AppendRawEphem(&file, t0, 7, t0 - 3 * kHour);  // long out of its fit interval
  for (int s = 0; s < 10; ++s) {
    if (s == 5) AppendRawEphem(&file, t0 + s * kSecond, 3, t0 + 4 * kHour);
    AppendRangeCmp(&file, t0 + s * kSecond, {3, 5, 7});
  }
  return file;
}

struct Filtered {
  codec::Bytes bytes;
  cli::FilterReport report;
};

Filtered Filter(const codec::Bytes& input, const cli::FilterOptions& options) {
  Filtered out;
  out.report = cli::FilterRawData(input.data(), input.size(), options,
                                  [&](const std::uint8_t* bytes, std::size_t size) {
                                    out.bytes.insert(out.bytes.end(), bytes, bytes + size);
                                  });
  return out;
}

std::vector<calendar::GpsMillis> EpochSeconds(const codec::Bytes& file) {
  std::vector<calendar::GpsMillis> seconds;
  for (const FrameSummary& f : ReadFrames(file)) {
    if (f.message_id == codec::kRangeCmp) seconds.push_back((f.time - kFixtureStart) / kSecond);
  }
  return seconds;
}

std::vector<int> EphemerisPrns(const codec::Bytes& file) {
  std::vector<int> prns;
  for (const FrameSummary& f : ReadFrames(file)) {
    if (f.message_id == codec::kRawEphem) prns.push_back(f.prns[0]);
  }
  return prns;
}

TEST(RawFilterTest, OptionsThatChangeNothingCopyEveryByte) {
  const codec::Bytes input = Survey();
  cli::FilterOptions options;
  options.skip_corrupt = true;  // a clean file has nothing to skip
  options.decimate = kSecond;   // the grid the file was logged on
  EXPECT_EQ(Filter(input, options).bytes, input);
}

TEST(RawFilterTest, WindowKeepsItsEpochsAndTheEphemeridesThatCanApply) {
  cli::FilterOptions options;
  options.from = kFixtureStart + 2 * kSecond;
  options.to = kFixtureStart + 6 * kSecond;
  const Filtered out = Filter(Survey(), options);
  EXPECT_EQ(EpochSeconds(out.bytes), (std::vector<calendar::GpsMillis>{2, 3, 4, 5, 6}));
  // PRN 7's ephemeris ended an hour before the window; PRN 3's second data
  // set begins its fit interval two hours after it.
  EXPECT_EQ(EphemerisPrns(out.bytes), (std::vector<int>{3, 5}));
  EXPECT_EQ(out.report.epochs_read, 10u);
  EXPECT_EQ(out.report.epochs_kept, 5u);
  EXPECT_EQ(out.report.ephemerides_dropped, 2u);
}

TEST(RawFilterTest, DecimationKeepsTheGridAndRestatesTheLogPeriod) {
  struct Case {
    float period;
    calendar::GpsMillis decimate;
    float stated;  // the period the filtered GROUPDEF gives
  };
  for (const Case& c : {Case{1.0f, 3000, 3.0f}, Case{2.0f, 3000, 6.0f}, Case{6.0f, 3000, 6.0f}}) {
    cli::FilterOptions options;
    options.decimate = c.decimate;
    const Filtered out = Filter(Survey(c.period), options);
    EXPECT_EQ(EpochSeconds(out.bytes), (std::vector<calendar::GpsMillis>{0, 3, 6, 9}));
    for (const FrameSummary& f : ReadFrames(out.bytes)) {  // every CRC checked here
      if (f.message_id == codec::kGroupDef) {
        EXPECT_EQ(f.log_period, c.stated) << c.period;
      }
    }
    EXPECT_EQ(out.report.frames_rewritten, c.stated == c.period ? 0u : 1u);
  }
}

TEST(RawFilterTest, ExclusionRemovesChannelsAndEphemerides) {
  cli::FilterOptions options;
  options.excluded.set(5);
  const Filtered out = Filter(Survey(), options);
  for (const FrameSummary& f : ReadFrames(out.bytes)) {
    if (f.message_id == codec::kRangeCmp) {
      EXPECT_EQ(f.prns, (std::vector<int>{3, 7}));
    }
  }
  EXPECT_EQ(EphemerisPrns(out.bytes), (std::vector<int>{3, 7, 3}));
  EXPECT_EQ(out.report.channels_removed, 10u);
  EXPECT_EQ(out.report.frames_rewritten, 10u);
}

TEST(RawFilterTest, SkipCorruptDropsRefusedFramesAndStrayBytes) {
  // After the survey: a RANGECMP claiming 34 observations and an ephemeris
  // whose subframes disagree on the issue of data (both with good CRCs), two
  // stray bytes, then an eleventh epoch with a damaged body.
  codec::Bytes input = Survey();
  AppendMessage(&input, codec::kRangeCmp, kFixtureStart + 9500, codec::EncodeRangeCmpBody({}, 34));
  codec::BroadcastEphemeris mixed = codec::ExampleEphemeris(2408 % 1024, 7200, 12);
  mixed.iode_sf2 = 13;
  AppendMessage(&input, codec::kRawEphem, kFixtureStart + 9500,
                codec::EncodeRawEphemBody(9, 2408, 7200, mixed));
  input.push_back(0x00);
  input.push_back(0x55);
  AppendRangeCmp(&input, kFixtureStart + 10 * kSecond, {3, 5, 7});
  input[input.size() - 10] ^= 0x01;

  cli::FilterOptions keep;
  keep.excluded.set(32);  // active, but touches nothing here
  const Filtered kept = Filter(input, keep);
  EXPECT_EQ(kept.bytes, input);
  EXPECT_EQ(kept.report.corrupt_frames, 3u);
  EXPECT_EQ(kept.report.corrupt_frames_dropped, 0u);

  cli::FilterOptions skip;
  skip.skip_corrupt = true;
  const Filtered skipped = Filter(input, skip);
  EXPECT_EQ(EpochSeconds(skipped.bytes),
            (std::vector<calendar::GpsMillis>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(EphemerisPrns(skipped.bytes), (std::vector<int>{3, 5, 7, 3}));
  EXPECT_EQ(skipped.report.corrupt_frames_dropped, 3u);
  EXPECT_EQ(skipped.report.stray_bytes_dropped, 2u);
  EXPECT_EQ(cli::DescribeFilterReport(skipped.report, skip),
            "dropped 3 corrupt frames, skipped 2 bytes outside frames");
}

}  // namespace
}  // namespace zodadoz::testing
