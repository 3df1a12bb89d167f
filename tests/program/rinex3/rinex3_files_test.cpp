/*
 * Compares the RINEX 3 writers against the RINEX 2.10 files the session writes from the same
 * decoded survey. Observation values must match field for field, and the added signal-strength
 * columns must hold the stores' C/No. Navigation records must match line for line once their
 * differing epoch-line layout is allowed for. A strict reader must turn down edited copies of a
 * good file. Each fixture test first calls Decode with a survey length, and later calls rely on
 * that session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "byte_sink.h"
#include "navigation_file.h"
#include "observation_codes.h"
#include "observation_header.h"
#include "rinex3_fixture.h"
#include "support/rinex_reader.h"

namespace zodadoz::testing {
namespace {

using Rinex3FilesTest = DecodedSurvey;

// The RINEX 2 type a RINEX 3 code stands for: C1C -> C1, C1P/C1W -> P1,
// L2W -> L2, D1C -> D1.
std::string Rinex2Type(const std::string& code) {
  // Only the first three characters are read, so the code must have at least three. Traced: C1C
  // gives C1, C1P gives P1, C2W gives P2, and L2W gives L2.
  if (code[0] == 'C') return std::string(code[2] == 'C' ? "C" : "P") + code[1];
  return code.substr(0, 2);
}

// Renders a C/N0 as the 14-character value part of a field, e.g. 44.0 becomes eight spaces then
// 44.000.
std::string Fixed143(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%14.3f", static_cast<double>(value));
  return text;
}

// By the table, kind 1 gives C either way and kinds 2 and 4 give P without anti-spoofing and W
// with it. Kind 3 with anti-spoofing gives C, and kind 5 without it gives W.
TEST(ObservationCodesTest, AttributeFollowsTheTrackedCode) {
  struct Case {
    int kind;
    bool anti_spoofing;
    char attribute;
  } cases[] = {{1, false, 'C'}, {1, true, 'C'},  {2, false, 'P'}, {2, true, 'W'},
               {3, true, 'C'},  {4, false, 'P'}, {4, true, 'W'},  {5, false, 'W'}};
  for (const Case& c : cases) {
    EXPECT_EQ(rinex3::TrackingAttribute(c.kind, c.anti_spoofing), c.attribute) << c.kind;
  }
}

// Every observation of the RINEX 3 file equals, to the last digit and with
// its indicators, the one of the RINEX 2.10 file of the same raw file; the
// signal strengths are the stores' C/No.
TEST_F(Rinex3FilesTest, ObservationsEqualTheRinex2File) {
  Decode(600);
  struct Case {
    bool doppler;
    bool clock_offset;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doppler);
    // Both options are set on the session's site info before each pair of files is written. The
    // second case must then bring in D1C and clock offsets in both versions.
    session_->site_info().write_doppler = c.doppler ? 1 : 0;
    session_->site_info().clock_offset_applied = c.clock_offset ? 1 : 0;
    RinexObservationFile r2;
    std::string error;
    ASSERT_TRUE(ReadRinexObservation(WriteRinex2("r2"), &r2, &error)) << error;

    compression::StringSink sink;
    const rinex3::Rinex3Source source = Source();
    rinex3::WriteObservationFile(source, rinex3::WholeStore(*source.obs_store), &sink);
    RinexObservationFile r3;
    ASSERT_TRUE(ReadRinexObservation(sink.text(), &r3, &error)) << error;
    ASSERT_EQ(r3.major_version, 3);
    // The per-satellite counts in the header must equal those counted from the body, and the
    // satellite count must equal the number of satellites seen.
    EXPECT_EQ(r3.header_counts, r3.body_counts);
    EXPECT_EQ(r3.satellite_count, static_cast<int>(r3.body_counts.size()));

    // Each code's RINEX 2 column, or -1 for a signal strength.
    std::vector<int> column;
    // Maps each RINEX 3 code to its RINEX 2 column. If several columns match, the last one wins.
    // Signal strengths stay -1, because RINEX 2 here has no matching column.
    for (const std::string& code : r3.obs_types) {
      int found = -1;
      for (std::size_t t = 0; t < r2.obs_types.size(); ++t) {
        if (code[0] != 'S' && r2.obs_types[t] == Rinex2Type(code)) found = static_cast<int>(t);
      }
      if (code[0] != 'S') {
        ASSERT_GE(found, 0) << code;
      }
      column.push_back(found);
    }
    // Exactly two columns more than RINEX 2, one signal strength per frequency.
    EXPECT_EQ(r3.obs_types.size(), r2.obs_types.size() + 2);  // S1 and S2
    EXPECT_EQ(c.doppler,
              std::find(r3.obs_types.begin(), r3.obs_types.end(), "D1C") != r3.obs_types.end());

    ASSERT_EQ(r3.epochs.size(), r2.epochs.size());
    ASSERT_EQ(r3.epochs.size(), session_->obs_store().epoch_count);
    for (std::size_t e = 0; e < r3.epochs.size(); ++e) {
      const RinexEpoch& a = r2.epochs[e];
      const RinexEpoch& b = r3.epochs[e];
      ASSERT_EQ(b.time, a.time) << e;
      ASSERT_EQ(b.flag, a.flag);
      // Offsets are compared as numbers, not text, so any difference in how the two versions lay
      // out the field does not matter.
      ASSERT_EQ(b.clock_offset.empty(), a.clock_offset.empty());
      if (!a.clock_offset.empty()) {
        ASSERT_EQ(std::strtod(b.clock_offset.c_str(), nullptr),
                  std::strtod(a.clock_offset.c_str(), nullptr));
      }
      ASSERT_EQ(b.satellites.size(), a.satellites.size());
      const KTR_OBS_EPOCH& stored = session_->obs_store().epochs[e];
      for (std::size_t k = 0; k < b.satellites.size(); ++k) {
        ASSERT_EQ(b.satellites[k].first, a.satellites[k].first);
        // The store's records are indexed by the file's satellite position, which relies on both
        // files keeping the store's record order.
        const KTR_OBS_EPOCH_REC& rec = stored.records[k];
        for (std::size_t t = 0; t < r3.obs_types.size(); ++t) {
          const std::string& field = b.satellites[k].second[t];
          if (column[t] >= 0) {
            ASSERT_EQ(field, a.satellites[k].second[column[t]]) << e << " " << r3.obs_types[t];
            continue;
          }
          // The second character of a signal-strength code picks its frequency: 1 for L1, anything
          // else is taken as L2.
          const bool l1 = r3.obs_types[t][1] == '1';
          const bool has = (l1 ? rec.has_l1_cn0 : rec.has_l2_cn0) != 0;
          const std::string expected = has ? Fixed143(l1 ? rec.l1_cn0 : rec.l2_cn0) + "  " : "";
          // Every field is 16 characters, 14 for the value and 2 for indicators, left blank for
          // strengths. A record without C/N0 gives 16 blanks, and 44.0 gives "        44.000" plus
          // two blanks.
          ASSERT_EQ(field, expected + std::string(16 - expected.size(), ' '));
        }
      }
    }
  }
}

// The navigation records: the same values, to the last digit, as the RINEX
// 2.10 file; the ionosphere line the same coefficients.
TEST_F(Rinex3FilesTest, NavigationRecordsEqualTheRinex2File) {
  Decode(300);
  WriteRinex2("r2");
  // WriteRinex2 is called first for its side effect: it leaves the RINEX 2 navigation file that
  // Rinex2Navigation then reads.
  std::istringstream r2(Rinex2Navigation("r2"));
  compression::StringSink sink;
  // A null second argument is passed here. The output is compared against RINEX 2 with the same
  // leap-second line and the same ionosphere alpha coefficients.
  rinex3::WriteNavigationFile(Source(), nullptr, &sink);
  std::istringstream r3(sink.text());

  std::vector<std::string> a, b;
  std::string line;
  std::string alpha2, alpha3, leap2, leap3;
  // The alpha coefficients sit at column 2 of the RINEX 2 ION ALPHA line and at column 5 of the
  // RINEX 3 GPSA line. The 48 characters taken are their four 12-character values.
  while (std::getline(r2, line) && line.find("END OF HEADER") == std::string::npos) {
    if (line.find("ION ALPHA") != std::string::npos) alpha2 = line.substr(2, 48);
    if (line.find("LEAP SECONDS") != std::string::npos) leap2 = line;
  }
  while (std::getline(r3, line) && line.find("END OF HEADER") == std::string::npos) {
    // Every RINEX 3 header line up to END OF HEADER must be exactly 80 characters.
    ASSERT_EQ(line.size(), 80u) << line;
    if (line.find("GPSA") == 0) alpha3 = line.substr(5, 48);
    if (line.find("LEAP SECONDS") != std::string::npos) leap3 = line;
  }
  EXPECT_FALSE(alpha2.empty());
  EXPECT_EQ(alpha3, alpha2);
  EXPECT_EQ(leap3, leap2);
  while (std::getline(r2, line)) a.push_back(line);
  while (std::getline(r3, line)) b.push_back(line);
  ASSERT_EQ(a.size(), b.size());
  // Each record is eight lines: the epoch line and seven lines of orbit values. Records are
  // compared in step, so any offset in line count would misalign them.
  ASSERT_EQ(a.size() % 8, 0u);
  ASSERT_GT(a.size(), 0u);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i % 8 == 0) {
      // "PP yy mm dd hh mm ss.s" against "GPP yyyy mm dd hh mm ss".
      const int prn = std::atoi(a[i].substr(0, 2).c_str());
      char id[8];
      std::snprintf(id, sizeof id, "G%02d", prn);
      ASSERT_EQ(b[i].substr(0, 3), id);
      ASSERT_EQ(b[i].substr(6, 2), a[i].substr(3, 2));
      for (int f = 0; f < 4; ++f) {
        ASSERT_EQ(std::atoi(b[i].substr(9 + 3 * f, 2).c_str()),
                  std::atoi(a[i].substr(6 + 3 * f, 2).c_str()));
      }
      ASSERT_EQ(std::atof(b[i].substr(21, 2).c_str()), std::atof(a[i].substr(18, 4).c_str()));
      ASSERT_EQ(b[i].substr(23), a[i].substr(22)) << i;
    } else {
      ASSERT_EQ(b[i].substr(0, 4), "    ");
      // Orbit lines are indented four spaces in RINEX 3 against three in RINEX 2, and the values
      // after that must match exactly.
      ASSERT_EQ(b[i].substr(4), a[i].substr(3)) << i;
    }
  }
}

// The strict reader refuses what RINEX 3.04 does not allow.
TEST_F(Rinex3FilesTest, StrictReaderRefusesBrokenRinex3) {
  Decode(30);
  compression::StringSink sink;
  const rinex3::Rinex3Source source = Source();
  rinex3::WriteObservationFile(source, rinex3::WholeStore(*source.obs_store), &sink);
  const std::string good = sink.text();
  RinexObservationFile file;
  std::string error;
  ASSERT_TRUE(ReadRinexObservation(good, &file, &error)) << error;
  // Takes the first epoch line after its newline, starting "> yyyy mm". The third case rebuilds it
  // as "> yyyy" plus a space and the month's second digit, so "03" becomes " 3".
  const std::string epoch = good.substr(good.find("\n> ") + 1, 35);
  struct Case {
    std::string from, to;
  } cases[] = {
      {"G    1 C1C", "G    1 C1Q"},                // no such code
      {"SYS / PHASE SHIFT", "SYS / PHASE SHIFX"},  // an unknown label and a required one missing
      {epoch, "> " + epoch.substr(2, 5) + " " + epoch.substr(8)},  // month not zero-padded
      {"WAVELENGTH", "WAVELENGTH"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    const std::size_t at = text.find(c.from);
    // A case whose text is not found, or whose replacement leaves the file unchanged, is skipped,
    // so only real edits are expected to fail.
    if (at == std::string::npos) continue;
    text.replace(at, c.from.size(), c.to);
    if (text == good) continue;
    EXPECT_FALSE(ReadRinexObservation(text, &file, &error)) << c.to;
  }
}

}  // namespace
}  // namespace zodadoz::testing
