/*
 * Tests how the ephemeris in force at an observation time is chosen, through the plain scan and
 * through a lookup from BuildEphemerisLookup, with or without a cursor. It also tests the
 * curve-fit table and how health and anti-spoofing are copied into an observation record.
 * EphemerisFixture keeps per-PRN record lists in vectors and builds the KTR_EPH view over them.
 * SelectionStore fills it with lists that each exercise one rule of the choice. Each case checks
 * the return value, the entry and record written out, and the warning captured from standard
 * error, so the exact warning text is part of every expectation.
 */
#include "stores/ephemeris_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace zodadoz {
namespace {

using testing::CapturedStream;

// Builds a zeroed record, so fit_flag is 0 and the fit is 4 hours whatever iodc holds; callers set
// the receive and reference times and may then override any other field.
KTR_EPH_PRN_REC Ephemeris(std::uint32_t receive_week, double receive_time, std::uint32_t ref_week,
                          std::uint32_t ref_seconds) {
  KTR_EPH_PRN_REC rec;
  std::memset(&rec, 0, sizeof rec);
  rec.receive_week = receive_week;
  rec.receive_time = receive_time;
  rec.ref_week = ref_week;
  rec.ref_seconds = ref_seconds;
  rec.iodc = 100;
  return rec;
}

// An ephemeris store held in vectors, in the order the entries are added.
class EphemerisFixture {
 public:
  // Only stores the list; no KTR_EPH view exists until store() is called, so all entries must be
  // added first.
  void Add(std::uint32_t prn, std::vector<KTR_EPH_PRN_REC> records) {
    lists_.push_back(std::move(records));
    prns_.push_back(prn);
  }
  // Rebuilds the whole entry array on each call, with every entry pointing into the matching
  // vector of lists_. The returned pointer and the record pointers inside it are usable only while
  // this fixture lives and no Add follows. An empty list gets a count of 0 and a null records
  // pointer.
  const KTR_EPH* store() {
    entries_.clear();
    for (std::size_t i = 0; i < lists_.size(); ++i) {
      entries_.push_back({prns_[i], static_cast<std::uint32_t>(lists_[i].size()),
                          lists_[i].empty() ? nullptr : lists_[i].data()});
    }
    store_ = {0, static_cast<std::uint32_t>(entries_.size()), entries_.data()};
    return &store_;
  }

 private:
  std::vector<std::vector<KTR_EPH_PRN_REC>> lists_;
  std::vector<std::uint32_t> prns_;
  std::vector<KTR_EPH_PRN> entries_;
  KTR_EPH store_{};
};

constexpr std::uint32_t kWeek = 1800;

// PRN 12: ephemerides received at 02:00, 04:00 and 10:00 of the week, with
// reference times two hours later, each with a 4-hour fit interval.
EphemerisFixture SelectionStore() {
  // Entries keep this order of addition, so PRN 7 is entry 0, 12 is 1, 20 is 2, 21 is 3, 25 is 4,
  // 27 is 5, 28 is 6 and 26 is 7; the entry column of the cases below uses these indexes.
  EphemerisFixture fixture;
  // An entry with no records gives kNoEphemeris, not kNotCovered.
  fixture.Add(7, {});
  fixture.Add(12, {Ephemeris(kWeek, 7200, kWeek, 14400), Ephemeris(kWeek, 14400, kWeek, 21600),
                   Ephemeris(kWeek, 36000, kWeek, 43200)});
  // Received near the end of a week for a reference time in the next.
  fixture.Add(20, {Ephemeris(kWeek, 604000, kWeek + 1, 3600)});
  // Coverage runs from the receive time to the reference time plus half the fit interval: with
  // this record's 8-hour fit it ends at 43200 + 14400 = 57600, which the cases probe at 57600 and
  // 57601.
  KTR_EPH_PRN_REC long_fit = Ephemeris(kWeek, 30000, kWeek, 43200);
  long_fit.fit_flag = 1;
  long_fit.iodc = 240;  // 8 hours
  fixture.Add(21, {long_fit});
  // Lists that the lookup must not bisect: receive times, then weeks, out of
  // order.
  fixture.Add(25, {Ephemeris(kWeek, 20000, kWeek, 21600), Ephemeris(kWeek, 7200, kWeek, 14400),
                   Ephemeris(kWeek, 30000, kWeek, 36000)});
  // The first record, received at 1801 100, is later than an observation at 1800 501000, so that
  // observation is reported as before the first arrival even though the second record, received at
  // 1800 500000, would cover it.
  fixture.Add(27,
              {Ephemeris(kWeek + 1, 100, kWeek + 1, 3600), Ephemeris(kWeek, 500000, kWeek, 504000),
               Ephemeris(kWeek + 1, 200000, kWeek + 1, 204000)});
  // A receive time beyond the end of its week (a corrupt message header).
  fixture.Add(
      28, {Ephemeris(kWeek, 800000, kWeek, 803600), Ephemeris(kWeek + 1, 100000, kWeek + 1, 150000),
           Ephemeris(kWeek + 1, 300000, kWeek + 1, 303600)});
  // A list that it may bisect across a week boundary.
  fixture.Add(
      26, {Ephemeris(kWeek, 597600, kWeek, 601200), Ephemeris(kWeek + 1, 1200, kWeek + 1, 7200)});
  // Returned by value; store() is only called on the caller's copy, so the entry pointers refer to
  // that copy's vectors.
  return fixture;
}

constexpr EphemerisSearch kFound = EphemerisSearch::kFound;
constexpr EphemerisSearch kNoEphemeris = EphemerisSearch::kNoEphemeris;
constexpr EphemerisSearch kNotCovered = EphemerisSearch::kNotCovered;

// One expected outcome: the PRN and observation time looked up, the result, the entry and record
// indexes written out, and the exact warning text, empty when none is expected.
struct SelectionCase {
  std::uint8_t prn;
  std::uint32_t week;
  double seconds;
  EphemerisSearch result;
  std::uint32_t entry;
  std::uint32_t record;
  const char* message;
};

TEST(FindBestEphemeris, PicksTheLastEphemerisReceivedAndChecksItsFit) {
  // A kNotCovered warning gives the reference week and seconds of the record tried, the
  // observation time with its seconds truncated (30000.4 prints as 30000), and that record's
  // arrival position out of the PRN's count. It says NAV is newer when the observation precedes
  // the first arrival and older when it follows the last record's fit. It adds nothing for a gap,
  // as at 30000.4, after record 1's fit ended at 28800 and before record 2 arrived at 36000.
  const SelectionCase cases[] = {
      // Received at 02:00, so in force from 02:00 (the receive time itself
      // counts) to the end of its fit, 06:00, both ends included.
      {12, kWeek, 7200, kFound, 1, 0, ""},
      {12, kWeek, 10800, kFound, 1, 0, ""},
      {12, kWeek, 14400, kFound, 1, 1, ""},
      {12, kWeek, 28800, kFound, 1, 1, ""},
      {12, kWeek, 50400, kFound, 1, 2, ""},
      {12, kWeek, 3600, kNotCovered, 1, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=12) in KTR_EPH: NAV is newer than OBS "
       "(Tot:1800 14400, OBS:1800 3600, 1/3)\n"},
      {12, kWeek, 30000.4, kNotCovered, 1, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=12) in KTR_EPH (Tot:1800 21600, "
       "OBS:1800 30000, 2/3)\n"},
      {12, kWeek, 50401, kNotCovered, 1, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=12) in KTR_EPH: NAV is older than OBS "
       "(Tot:1800 43200, OBS:1800 50401, 3/3)\n"},
      // The weeks' difference is signed on either side of the boundary.
      {20, kWeek, 604500, kFound, 2, 0, ""},
      {20, kWeek + 1, 100, kFound, 2, 0, ""},
      {20, kWeek + 1, 10801, kNotCovered, 2, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=20) in KTR_EPH: NAV is older than OBS "
       "(Tot:1801 3600, OBS:1801 10801, 1/1)\n"},
      {21, kWeek, 57600, kFound, 3, 0, ""},
      {21, kWeek, 57601, kNotCovered, 3, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=21) in KTR_EPH: NAV is older than OBS "
       "(Tot:1800 43200, OBS:1800 57601, 1/1)\n"},
      // Arrival order rules, even when the receive times are not in order.
      {25, kWeek, 10000, kNotCovered, 4, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=25) in KTR_EPH: NAV is newer than OBS "
       "(Tot:1800 21600, OBS:1800 10000, 1/3)\n"},
      {27, kWeek, 501000, kNotCovered, 5, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=27) in KTR_EPH: NAV is newer than OBS "
       "(Tot:1801 3600, OBS:1800 501000, 1/3)\n"},
      {28, kWeek + 1, 150000, kNotCovered, 6, 0,
       "zodadoz: Warning: could not find the best NAV (PRN=28) in KTR_EPH: NAV is newer than OBS "
       "(Tot:1800 803600, OBS:1801 150000, 1/3)\n"},
      {26, kWeek + 1, 500, kFound, 7, 0, ""},
      {26, kWeek + 1, 2000, kFound, 7, 1, ""},
      {5, kWeek, 0, kNoEphemeris, 0, 0, "zodadoz: Warning: could not find PRN( 5) in KTR_EPH\n"},
      {7, kWeek, 0, kNoEphemeris, 0, 0,
       "zodadoz: Warning: could not any NAV in PRN( 7) in KTR_EPH\n"},
  };
  // On every failed search the record written is 0, not the record tried, and the entry is the
  // PRN's entry, or 0 when the PRN has none.
  EphemerisFixture fixture = SelectionStore();
  const KTR_EPH* store = fixture.store();
  EphemerisLookup lookup;
  BuildEphemerisLookup(store, &lookup);
  // The plain scan and the search through the lookup give the same answer.
  for (bool through_lookup : {false, true}) {
    for (const SelectionCase& test : cases) {
      SCOPED_TRACE(::testing::Message()
                   << (through_lookup ? "lookup" : "scan") << ": PRN " << int(test.prn) << " at "
                   << test.week << " " << test.seconds);
      // Preset to 99 so that a search leaving either output unwritten fails the comparison.
      std::uint32_t entry = 99;
      std::uint32_t record = 99;
      // Opened per case, so each case's warning is compared on its own.
      CapturedStream err(CapturedStream::kStderr);
      const EphemerisSearch result =
          through_lookup ? FindBestEphemeris(test.prn, test.week, test.seconds, &entry, &record,
                                             store, lookup, LogSink())
                         : FindBestEphemeris(test.prn, test.week, test.seconds, &entry, &record,
                                             store, LogSink());
      EXPECT_EQ(result, test.result);
      EXPECT_EQ(err.Stop(), test.message);
      EXPECT_EQ(entry, test.entry);
      EXPECT_EQ(record, test.record);
    }
  }
}

// Lists in and out of time order, over week boundaries, with observation
// times around every receive time: the lookup, with and without a cursor,
// must choose as the scan does.
TEST(FindBestEphemeris, LookupAgreesWithTheScanOnRandomLists) {
  // A fixed seed makes every round reproducible; each assertion prints the round number.
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> weeks(0, 2);
  std::uniform_int_distribution<int> seconds(0, 604799);
  std::uniform_int_distribution<int> lengths(1, 12);
  std::uniform_int_distribution<int> nudge(-3, 3);
  for (int round = 0; round < 200; ++round) {
    // Even rounds build lists in time order; odd rounds draw each week and second afresh, so their
    // lists are mostly out of order.
    const bool ordered = round % 2 == 0;
    std::vector<KTR_EPH_PRN_REC> records;
    std::uint32_t week = kWeek;
    double time = seconds(random);
    for (int j = lengths(random); j > 0; --j) {
      if (ordered) {
        // Steps of 1 to 40 hours, wrapping into the next week only from 604806. A receive time can
        // therefore reach 604805, past the end of its week, and after the first step it is never
        // below 6, like the +6 of the unordered branch, so a nudge of at most 3 s keeps
        // observation times nonnegative.
        time += 3600 * (1 + round % 40);
        while (time >= 604806) {
          time -= 604800;
          ++week;
        }
      } else {
        week = kWeek + weeks(random);
        time = seconds(random) + 6;
      }
      // The reference time is two hours after receipt in the same week, so with the zeroed fit
      // flag each record covers the four hours after its arrival.
      records.push_back(Ephemeris(week, time, week, static_cast<std::uint32_t>(time) + 7200));
    }
    EphemerisFixture fixture;
    fixture.Add(9, records);
    const KTR_EPH* store = fixture.store();
    EphemerisLookup lookup;
    BuildEphemerisLookup(store, &lookup);
    // One cursor serves the whole round, so it is carried across times that jump a week ahead (k
    // equal to 3) and back to the next record's receive time.
    EphemerisCursor cursor;
    CapturedStream err(CapturedStream::kStderr);
    for (const KTR_EPH_PRN_REC& rec : records) {
      for (int k = 0; k < 4; ++k) {
        // Four observations per record: k 0 at the receive time itself, k 1 and 2 up to 3 s either
        // side, k 3 nudged likewise but a week later. A nudge is drawn even for k 0, where it is
        // multiplied by zero.
        const std::uint32_t obs_week = rec.receive_week + (k == 3 ? 1 : 0);
        const double obs_seconds = rec.receive_time + nudge(random) * (k == 0 ? 0.0 : 1.0);
        std::uint32_t scan_entry = 0, scan_record = 0, entry = 0, record = 0;
        const EphemerisSearch scan = FindBestEphemeris(9, obs_week, obs_seconds, &scan_entry,
                                                       &scan_record, store, LogSink());
        const EphemerisSearch looked_up =
            FindBestEphemeris(9, obs_week, obs_seconds, &entry, &record, store, lookup, LogSink());
        ASSERT_EQ(looked_up, scan) << round;
        ASSERT_EQ(record, scan_record) << round;
        // The cursor follows times that go forward and back.
        const EphemerisSearch followed = FindBestEphemeris(
            9, obs_week, obs_seconds, &entry, &record, store, lookup, LogSink(), &cursor);
        ASSERT_EQ(followed, scan) << round;
        ASSERT_EQ(record, scan_record) << round;
      }
    }
    // Each observation makes three searches that must agree, so any warning appears three times in
    // a row; every warning ends in a newline, and the split below compares each group of three
    // lines.
    const std::string scan_and_lookup = err.Stop();
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < scan_and_lookup.size(); at = end + 1) {
      end = scan_and_lookup.find('\n', at);
      lines.push_back(scan_and_lookup.substr(at, end - at));
    }
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
      ASSERT_EQ(lines[i], lines[i + 1]);
      ASSERT_EQ(lines[i], lines[i + 2]);
    }
  }
}

TEST(FindBestEphemeris, PrintsWeeksAsUnsignedNumbers) {
  EphemerisFixture fixture;
  // Week 3000000000 is above the largest signed 32-bit value, so a signed print would show a
  // negative week. The record's coverage ends at 0 + 7200 s, so an observation at 90000 falls
  // after its fit.
  fixture.Add(3, {Ephemeris(3000000000u, 0, 3000000000u, 0)});
  std::uint32_t entry = 0;
  std::uint32_t record = 0;
  CapturedStream err(CapturedStream::kStderr);
  EXPECT_EQ(FindBestEphemeris(3, 3000000000u, 90000, &entry, &record, fixture.store(), LogSink()),
            kNotCovered);
  EXPECT_EQ(err.Stop(),
            "zodadoz: Warning: could not find the best NAV (PRN= 3) in KTR_EPH: NAV is older than "
            "OBS (Tot:3000000000 0, OBS:3000000000 90000, 1/1)\n");
}

TEST(FitIntervalHours, FollowsTheCurveFitTable) {
  struct Case {
    std::uint8_t flag;
    std::int16_t iodc;
    double hours;
  };
  // A zero flag gives 4 hours whatever the IODC. Any nonzero flag, 255 included, looks the IODC
  // up, and IODCs outside the listed ranges, negative ones included, give 6 hours. Pairs such as
  // 248 and 255 are the first and last IODC of one range.
  const Case cases[] = {
      {0, 240, 4},  {0, 1011, 4}, {1, 0, 6},      {1, 239, 6},    {1, 240, 8},    {1, 247, 8},
      {1, 248, 14}, {1, 255, 14}, {1, 256, 6},    {1, 495, 6},    {1, 496, 14},   {1, 497, 26},
      {1, 503, 26}, {1, 504, 50}, {1, 510, 50},   {1, 511, 74},   {1, 512, 6},    {1, 751, 6},
      {1, 752, 74}, {1, 756, 74}, {1, 757, 98},   {1, 763, 98},   {1, 764, 122},  {1, 767, 122},
      {1, 768, 6},  {1, 1007, 6}, {1, 1008, 122}, {1, 1010, 122}, {1, 1011, 146}, {1, 1020, 146},
      {1, 1021, 6}, {1, -1, 6},   {255, 240, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitIntervalHours(c.flag, c.iodc), c.hours) << int(c.flag) << " " << c.iodc;
  }
}

TEST(AssignEphemeris, SetsHealthAndAntiSpoofingFromTheChosenEphemeris) {
  struct Case {
    std::uint8_t sv_health;
    std::uint8_t anti_spoof_flag;
    std::uint8_t health;
    std::uint8_t anti_spoofing;
  };
  // In these cases sv_health 0x00 and 0x1F give health 1, while 0x20 and 0x3F give 2;
  // anti_spoof_flag 1 gives anti_spoofing 1 and 0 gives 2.
  const Case cases[] = {{0x00, 0, 1, 2}, {0x1F, 1, 1, 1}, {0x20, 0, 2, 2}, {0x3F, 1, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "health " << int(c.sv_health));
    KTR_EPH_PRN_REC eph = Ephemeris(kWeek, 7200, kWeek, 14400);
    eph.sv_health = c.sv_health;
    eph.anti_spoof_flag = c.anti_spoof_flag;
    EphemerisFixture fixture;
    fixture.Add(12, {eph});

    KTR_OBS_EPOCH_REC records[2] = {};
    records[0].prn = 12;
    records[1].prn = 13;  // no ephemeris at all
    records[1].health = 1;
    records[1].anti_spoofing = 1;
    // The epoch time 10800 lies inside the one ephemeris's coverage, from 7200 to 21600.
    KTR_OBS_EPOCH epoch{kWeek, 10800, 0, 0, 2, records};
    KTR_OBS obs{1, &epoch};
    CapturedStream err(CapturedStream::kStderr);
    // The calls select record 0 and then record 1 of epoch 0. The second call meets PRN 13, finds
    // no entry, warns once and clears the preset 1s in its health and anti_spoofing.
    AssignEphemeris(&obs, 0, 0, fixture.store(), LogSink());
    AssignEphemeris(&obs, 0, 1, fixture.store(), LogSink());
    EXPECT_EQ(err.Stop(), "zodadoz: Warning: could not find PRN(13) in KTR_EPH\n");
    EXPECT_EQ(records[0].health, c.health);
    EXPECT_EQ(records[0].anti_spoofing, c.anti_spoofing);
    EXPECT_EQ(records[1].health, 0);
    EXPECT_EQ(records[1].anti_spoofing, 0);
  }
}

}  // namespace
}  // namespace zodadoz
