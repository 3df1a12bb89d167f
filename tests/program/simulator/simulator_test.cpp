/*
 * Tests the raw-data simulator: its bytes follow from the options and seed alone, the broadcast
 * ephemerides it makes match the true orbits and clocks, and the lock times in its RANGECMP frames
 * restart exactly at the slips its summary lists. Simulate gathers every chunk the simulator
 * passes to its callback into one buffer. BroadcastOrbit copies an ephemeris's Keplerian terms
 * into the orbit type the simulator itself evaluates, so truth and broadcast go through one
 * evaluator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "codec/byte_readers.h"
#include "codec/frame_layout.h"
#include "codec/frame_reader.h"
#include "codec/message_encoder.h"
#include "gps_calendar/gps_calendar.h"
#include "simulator/constellation.h"
#include "simulator/ephemeris.h"
#include "simulator/raw_file.h"

namespace zodadoz::testing {
namespace {

constexpr calendar::GpsMillis kMinute = 60 * 1000;
constexpr calendar::GpsMillis kHour = 60 * kMinute;

codec::Bytes Simulate(const sim::SimulationOptions& options) {
  codec::Bytes file;
  sim::SimulateRawData(options, [&](const codec::Bytes& bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
  });
  return file;
}

// Equal options must give equal bytes, and changing only the seed must change them.
TEST(SimulatorTest, TheSeedDecidesTheBytes) {
  sim::SimulationOptions options;
  options.start = sim::DefaultSimulationStart();
  options.duration = 2 * kMinute;
  const codec::Bytes first = Simulate(options);
  EXPECT_EQ(Simulate(options), first);
  options.seed = 2;
  EXPECT_NE(Simulate(options), first);
}

// The orbit a broadcast ephemeris describes, as a user evaluates it.
sim::KeplerOrbit BroadcastOrbit(const codec::BroadcastEphemeris& e) {
  sim::KeplerOrbit o;
  o.sqrt_a = e.sqrt_a;
  o.e = e.e;
  o.m0 = e.m0;
  o.delta_n = e.delta_n;
  o.omega = e.omega;
  o.cuc = e.cuc;
  o.cus = e.cus;
  o.crc = e.crc;
  o.crs = e.crs;
  o.cic = e.cic;
  o.cis = e.cis;
  o.i0 = e.i0;
  o.idot = e.idot;
  o.omega0 = e.omega0;
  o.omega_dot = e.omega_dot;
  o.toe = e.toe;
  return o;
}

// Every data set, also one referred to the next GPS week, describes the true
// orbit and clock over its whole fit interval to within its quantisation.
TEST(SimulatorTest, BroadcastEphemeridesFollowTheTrueOrbitAndClock) {
  // Three hours before a week boundary, so the second reference, start + 5 h, falls 2 h into the
  // next week and its toe is 7200 s.
  const calendar::GpsMillis start =
      2409 * calendar::kMillisecondsPerWeek - 3 * kHour;  // Saturday 21:00
  sim::Random random(7);
  const std::vector<sim::SimSatellite> satellites =
      sim::MakeConstellation(&random, calendar::MillisSecondsOfWeek(start));
  ASSERT_EQ(satellites.size(), 31u);
  for (const calendar::GpsMillis reference : {start + kHour, start + 5 * kHour}) {
    for (const sim::SimSatellite& sat : satellites) {
      const codec::BroadcastEphemeris e = sim::MakeBroadcastEphemeris(sat, start, reference);
      EXPECT_EQ(e.toe, calendar::MillisSecondsOfWeek(reference));
      // The next data set has a new IODC and a new IODE.
      const codec::BroadcastEphemeris next =
          sim::MakeBroadcastEphemeris(sat, start, reference + 2 * kHour);
      // Only the low eight bits are compared; a data set two hours later must differ there.
      EXPECT_NE(e.iodc & 0xFF, next.iodc & 0xFF);
      // Seconds since start are the true orbit's time base; the broadcast orbit is evaluated at
      // seconds from its own toe, so offsets of -7200, 0 and 7200 span a four-hour fit interval.
      const double reference_s = static_cast<double>(reference - start) / 1000.0;
      for (const double offset : {-7200.0, 0.0, 7200.0}) {
        const double t = reference_s + offset;
        const sim::Vec3 truth = sim::EvaluateOrbit(sat.orbit, t).position;
        const sim::Vec3 broadcast = sim::EvaluateOrbit(BroadcastOrbit(e), offset).position;
        EXPECT_LT(sim::Norm(truth - broadcast), 0.3) << int(sat.prn) << " at " << offset;
        EXPECT_NEAR(sim::Norm(truth), 26.56e6, 0.5e6);
        // Both clocks are linear: af0 plus af1 times seconds from toe is checked against offset
        // plus drift times seconds from start.
        const double clock = e.af0 + e.af1 * offset;
        EXPECT_NEAR(clock, sat.clock_offset + sat.clock_drift * t, 1e-9);
      }
    }
  }
}

// Lock times grow with time and start again at zero exactly where the
// scenario made a satellite slip.
TEST(SimulatorTest, LockTimesRestartAtCycleSlips) {
  sim::SimulationOptions options;
  options.start = sim::DefaultSimulationStart();
  options.duration = 90 * kMinute;
  codec::Bytes file;
  const sim::SimulationSummary summary = sim::SimulateRawData(
      options,
      [&](const codec::Bytes& bytes) { file.insert(file.end(), bytes.begin(), bytes.end()); });
  std::map<std::pair<int, int>, double> last_lock;  // (PRN, frequency) -> lock time
  std::map<std::pair<int, int>, calendar::GpsMillis> last_seen;
  std::set<calendar::GpsMillis> resets;
  codec::FrameReader reader(file.data(), file.size());
  codec::RawSegment segment;
  while (reader.Next(&segment)) {
    const std::uint8_t* frame = file.data() + segment.offset;
    if (segment.kind != codec::SegmentKind::kFrame ||
        codec::FrameMessageId(frame) != codec::kRangeCmp) {
      continue;
    }
    const calendar::GpsMillis time = codec::FrameGpsWeek(frame) * calendar::kMillisecondsPerWeek +
                                     codec::FrameGpsMilliseconds(frame);
    const std::uint8_t* body = frame + codec::kHeaderLength;
    // The body starts with a 32-bit record count; each 24-byte record holds the frequency in two
    // bits from bit 21 of its first word, the PRN in byte 17 and a lock time in 1/32 s units in
    // the low 21 bits at byte 18.
    for (std::uint32_t i = 0; i < codec::ReadU32(body); ++i) {
      const std::uint8_t* record = body + 4 + 24 * i;
      const int frequency = (codec::ReadU32(record) >> 21) & 3;
      const double lock = (codec::ReadU32(record + 18) & 0x1FFFFF) / 32.0;
      const auto key = std::make_pair(int{record[17]}, frequency);
      const auto seen = last_seen.find(key);
      // Only records one second apart are compared, so a gap in tracking is neither counted as a
      // reset nor checked for growth.
      if (seen != last_seen.end() && seen->second == time - 1000) {
        // A lock time that does not grow marks a reset; otherwise it must have grown by about one
        // second, within 0.04 s, just over one 1/32 s step.
        if (lock <= last_lock[key]) {
          resets.insert(time);
        } else {
          EXPECT_NEAR(lock - last_lock[key], 1.0, 0.04);
        }
      }
      last_lock[key] = lock;
      last_seen[key] = time;
    }
  }
  EXPECT_FALSE(resets.empty());
  // Each reported slip epoch must show a reset, and no other epoch may.
  EXPECT_EQ(resets,
            std::set<calendar::GpsMillis>(summary.slip_epochs.begin(), summary.slip_epochs.end()));
}

}  // namespace
}  // namespace zodadoz::testing
