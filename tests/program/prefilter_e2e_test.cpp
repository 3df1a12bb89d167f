// The pre-filter options, each proven on a file through the program.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "codec/frame_layout.h"
#include "codec/frame_reader.h"
#include "program_fixture.h"
#include "rinex_values.h"

namespace zodadoz::testing {
namespace {

using PrefilterTest = ProgramTest;

TEST_F(PrefilterTest, WindowKeepsTheEpochsBetweenFromAndTo) {
  const ProgramRun run = Convert({"--from", "2026-03-01T01:58:00", "--to", "2408:7199", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("site01.dat: kept 120 of 360 epochs"), std::string::npos) << run.out;
  const RinexObservationFile obs = StrictObservations("site01.26o");
  EXPECT_EQ(obs.epoch_count, 120);
  EXPECT_EQ(obs.header_counts, obs.body_counts);
  EXPECT_EQ(obs.header_values.at("TIME OF FIRST OBS").substr(0, 43),
            "  2026     3     1     1    58    0.0000000");
  EXPECT_EQ(obs.header_values.at("TIME OF LAST OBS").substr(0, 43),
            "  2026     3     1     1    59   59.0000000");
}

// A 30-s grid: the epochs on it stay, and the header states the new interval
// (the receiver's logging period in the copy follows the grid).
TEST_F(PrefilterTest, DecimationKeepsTheGridAndItsInterval) {
  const ProgramRun run = Convert({"--decimate", "30", Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no complaint about the receiver's sampling rate
  const RinexObservationFile obs = StrictObservations("site01.26o");
  EXPECT_EQ(obs.epoch_count, 12);
  EXPECT_EQ(obs.header_values.at("INTERVAL").substr(0, 10), "    30.000");
  for (const ObservationEpoch& epoch :
       ReadObservationValues(ReadFile(out().File("site01.26o"))).epochs) {
    EXPECT_EQ(std::fmod(epoch.seconds_of_day, 30.0), 0.0);
  }
}

TEST_F(PrefilterTest, ExclusionLeavesSatellitesOut) {
  const int first = Summary().ephemerides.front().prn;
  const int second = Summary().ephemerides.back().prn;
  const ProgramRun run =
      Convert({"--exclude", std::to_string(first) + "," + std::to_string(second), Sample()});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const RinexObservationFile obs = StrictObservations("site01.26o");
  EXPECT_EQ(obs.header_counts, obs.body_counts);
  EXPECT_EQ(obs.header_counts.count(first), 0u);
  EXPECT_EQ(obs.header_counts.count(second), 0u);
  EXPECT_GT(obs.header_counts.size(), 4u);
  for (const NavigationRecord& r : ReadNavigationRecords(ReadFile(out().File("site01.26n")))) {
    EXPECT_NE(r.prn, first);
    EXPECT_NE(r.prn, second);
  }
}

// One corrupt frame fails the whole file, with the library's messages; with
// --skip-corrupt the frame is dropped, said so, and the rest converts.
TEST_F(PrefilterTest, OneCorruptFrameFailsUnlessSkipped) {
  std::string bytes = ReadFile(Sample());
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  codec::FrameReader reader(data, bytes.size());
  codec::RawSegment segment;
  int epochs = 0;
  while (reader.Next(&segment)) {
    if (segment.kind == codec::SegmentKind::kFrame &&
        codec::FrameMessageId(data + segment.offset) == codec::kRangeCmp && ++epochs == 100) {
      bytes[segment.offset + codec::kHeaderLength + 30] ^= 0x10;
      break;
    }
  }
  const std::string damaged = work().File("damaged.dat");
  WriteFile(damaged, bytes);

  const ProgramRun refused = Convert({damaged});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("zodadoz: Warning: CRC is not match"), std::string::npos);
  EXPECT_NE(refused.err.find("zodadoz: Warning: decording data format failed"), std::string::npos);
  EXPECT_NE(refused.err.find("zodadoz: error: " + damaged + ": not converted"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(out().File("damaged.26o")));

  const ProgramRun skipped = Convert({"--skip-corrupt", damaged});
  ASSERT_EQ(skipped.exit_code, 0) << skipped.err;
  EXPECT_NE(skipped.out.find("damaged.dat: dropped 1 corrupt frame"), std::string::npos)
      << skipped.out;
  EXPECT_EQ(StrictObservations("damaged.26o").epoch_count, kSurveyEpochs - 1);
  // The report names the raw file, not the filtered copy it was made from.
  EXPECT_NE(ReadFile(out().File("damaged.log")).find("damaged.dat"), std::string::npos);
}

}  // namespace
}  // namespace zodadoz::testing
