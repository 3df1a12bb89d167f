/*
 * Tests the antenna measurement functions. ParseMeasurementItem splits one comma-separated value
 * into two names, a code and two dimensions. GetMeasurementName and ReduceAntennaHeight look items
 * up in one section of a list file, and ComputeAntennaOffsets turns the site's height into the
 * offsets stored in KTR_BESTPOS. Lists are written with WriteList, warnings are captured between
 * StartCapture and StopCapture, and SetAllocationFailure makes a chosen allocation fail by its
 * call number. The reduction cases fit up = sqrt(height² − radius²) − vertical, with north and
 * east set to zero.
 */
#include "site/antenna_height.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "site/list_file.h"
#include "site/site_fixture.h"

namespace zodadoz::testing {
namespace {

using AntennaHeightTest = SiteTest;

struct ParsedItem {
  bool parsed;
  std::string japanese;
  std::string english;
  char code;
  double radius;
  double vertical;
};

// Copies the names into strings before FreeMeasurement, then checks that freeing reset both
// pointers.
ParsedItem Parse(const char* value) {
  AntennaMeasurement m;
  ClearMeasurement(&m);
  // A null name becomes "" so that failed parses can still be compared field by field.
  ParsedItem parsed{ParseMeasurementItem(value, &m, LogSink()),
                    m.japanese_name ? m.japanese_name : "",
                    m.english_name ? m.english_name : "",
                    m.code,
                    m.radius,
                    m.vertical};
  FreeMeasurement(&m);
  EXPECT_EQ(m.japanese_name, nullptr);
  EXPECT_EQ(m.english_name, nullptr);
  return parsed;
}

TEST_F(AntennaHeightTest, ParsesTheFiveFieldsUntrimmed) {
  // Fields are kept untrimmed, so " eng " keeps its blanks. The code is the first character of the
  // third field: " V" gives ' ', "Tx" gives 'T' and an empty field gives '\0'. Numbers are read up
  // to the first character that is not part of a number ("-1.5e-1x" gives -0.15, "abc" gives 0),
  // and fields after the fifth are ignored. The non-ASCII first field passes through byte for
  // byte.
  struct Case {
    const char* value;
    ParsedItem expected;
  } cases[] = {
      {"\xE6\x96\x9C\xE9\xAB\x98,Slant height,S,0.1200,0.0350",
       {true, "\xE6\x96\x9C\xE9\xAB\x98", "Slant height", 'S', 0.12, 0.035}},
      {"j, eng , V,  -1.5e-1x,abc", {true, "j", " eng ", ' ', -0.15, 0.0}},
      {"j,e,,1,2", {true, "j", "e", '\0', 1.0, 2.0}},
      {"j,e,Tx,1,2,sixth,seventh", {true, "j", "e", 'T', 1.0, 2.0}},
      {",,,,", {true, "", "", '\0', 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    const ParsedItem p = Parse(c.value);
    EXPECT_EQ(p.parsed, c.expected.parsed) << c.value;
    EXPECT_EQ(p.japanese, c.expected.japanese) << c.value;
    EXPECT_EQ(p.english, c.expected.english) << c.value;
    EXPECT_EQ(p.code, c.expected.code) << c.value;
    EXPECT_DOUBLE_EQ(p.radius, c.expected.radius) << c.value;
    EXPECT_DOUBLE_EQ(p.vertical, c.expected.vertical) << c.value;
  }
}

TEST_F(AntennaHeightTest, NumbersReadTheSameUnderADecimalCommaLocale) {
  // The name is copied into a std::string because the next setlocale call may overwrite the buffer
  // that this one returns.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no decimal-comma locale installed";
  }
  const ParsedItem p = Parse("j,e,S,0.125,0.5");
  // The locale is restored before the checks so the rest of the suite runs as before. A
  // locale-bound number parse would read "0.125" as 0 under a decimal comma.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_DOUBLE_EQ(p.radius, 0.125);
  EXPECT_DOUBLE_EQ(p.vertical, 0.5);
}

TEST_F(AntennaHeightTest, ItemsWithMissingFieldsNameTheFirstMissingOne) {
  // The number is the 1-based position of the first absent field. "" is one empty field, so field
  // 2 is missing; "j,e,S" lacks the radius (4); "j,e,S,0.1" lacks the vertical (5).
  struct Case {
    const char* value;
    const char* message;
  } cases[] = {
      {"", "zodadoz: Warning: could not get all antenna measurement items (2)\n"},
      {"j,e,S", "zodadoz: Warning: could not get all antenna measurement items (4)\n"},
      {"j,e,S,0.1", "zodadoz: Warning: could not get all antenna measurement items (5)\n"},
  };
  for (const Case& c : cases) {
    StartCapture();
    EXPECT_FALSE(Parse(c.value).parsed) << c.value;
    EXPECT_EQ(StopCapture(), c.message);
  }
}

TEST_F(AntennaHeightTest, ParseStorageFailures) {
  const char* messages[] = {
      "zodadoz: Warning: antenna measurement method: malloc failed (Cannot allocate memory)\n",
      "zodadoz: Warning: antenna JPN measurement method: malloc failed (Cannot allocate memory)\n",
      "zodadoz: Warning: antenna ENG measurement method: malloc failed (Cannot allocate memory)\n",
  };
  // Calls 1 to 3 fail in turn, and the messages give the order of allocation: the method, then the
  // JPN name, then the ENG name.
  for (int call = 1; call <= 3; ++call) {
    StartCapture();
    SetAllocationFailure(call);
    EXPECT_FALSE(Parse("j,e,S,1,2").parsed);  // Parse frees what was stored
    // The failure is switched off before StopCapture so that later allocations succeed.
    SetAllocationFailure(0);
    EXPECT_EQ(StopCapture(), messages[call - 1]);
  }
}

// Section ANT has two 'S' items (the first must win), an empty code, a name with a trailing space,
// a second "Slant height" with code X, and a V item. The first item of BROKEN is short, and EMPTY
// has no items.
const char kMethods[] =
    "[ANT]\n"
    "ANTENNA_MEASUREMENT=j,Slant height,S,0.120,0.035\n"
    "ANTENNA_MEASUREMENT=j,Other slant,S,0.500,0.500\n"
    "ANTENNA_MEASUREMENT=j,No code,,0.000,0.100\n"
    "ANTENNA_MEASUREMENT=j,Trailing ,T,0.000,0.000\n"
    "ANTENNA_MEASUREMENT=j,Slant height,X,0.900,0.900\n"
    "ANTENNA_MEASUREMENT=j,Vertical height,V,0.000,0.000\n"
    "[BROKEN]\n"
    "ANTENNA_MEASUREMENT=j,Short,S\n"
    "ANTENNA_MEASUREMENT=j,Vertical height,V,0.000,0.000\n"
    "[EMPTY]\n";

TEST_F(AntennaHeightTest, MeasurementNameByCode) {
  const std::string path = WriteList(kMethods);
  struct Case {
    const char* section;
    char code;
    bool found;
    const char* name;
  } cases[] = {
      {"ANT", 'S', true, "Slant height"},  // the first of two with the code
      {"ANT", '\0', true, "No code"},
      {"ANT", 'V', true, "Vertical height"},
      {"ANT", 'Q', false, nullptr},
      {"BROKEN", 'V', false, nullptr},  // a malformed item before it ends the search
      {"EMPTY", 'V', false, nullptr},
      {"MISSING", 'V', false, nullptr},
  };
  // One capture covers every case: only BROKEN warns, while EMPTY and MISSING fail silently.
  StartCapture();
  for (const Case& c : cases) {
    // "untouched" shows that a failed lookup leaves the result buffer alone.
    char result[kListTextSize] = "untouched";
    EXPECT_EQ(GetMeasurementName(path.c_str(), c.section, c.code, result, kListTextSize, LogSink()),
              c.found)
        << c.section << " " << c.code;
    EXPECT_STREQ(result, c.name != nullptr ? c.name : "untouched");
  }
  EXPECT_EQ(StopCapture(), "zodadoz: Warning: could not get all antenna measurement items (4)\n");
}

TEST_F(AntennaHeightTest, MeasurementNameLongerThanTheBuffer) {
  const std::string path =
      WriteList("[A]\nANTENNA_MEASUREMENT=j," + std::string(61, 'n') + ",S,0,0\n");
  char result[kListTextSize] = "";
  StartCapture();
  EXPECT_FALSE(GetMeasurementName(path.c_str(), "A", 'S', result, kListTextSize, LogSink()));
  EXPECT_EQ(
      StopCapture(),
      "zodadoz: Warning: item name (61) is longer than (60) (antenna list file: " + path + ")\n");
}

// One method "M" with the given dimensions; the reduction of `height`.
struct Reduction {
  bool reduced;
  double up;
};

class ReductionTest : public AntennaHeightTest {
 protected:
  Reduction Reduce(double radius, double vertical, double height) {
    char item[128];
    // %.7f keeps seven decimals, so a limit case such as -1000.0001 reaches the parser intact.
    std::snprintf(item, sizeof(item), "[A]\nANTENNA_MEASUREMENT=j,M,S,%.7f,%.7f\n", radius,
                  vertical);
    const std::string path = WriteList(item);
    // The -1 values detect any write made by a failed reduction.
    double north = -1.0, east = -1.0, up = -1.0;
    const bool reduced =
        ReduceAntennaHeight(path.c_str(), "A", "M", height, &north, &east, &up, LogSink());
    if (reduced) {
      EXPECT_EQ(north, 0.0);
      EXPECT_EQ(east, 0.0);
    } else {
      EXPECT_EQ(north, -1.0);  // nothing written on failure
      EXPECT_EQ(east, -1.0);
      EXPECT_EQ(up, -1.0);
    }
    return Reduction{reduced, up};
  }
};

TEST_F(ReductionTest, ReducesMeasuredHeights) {
  // For 0.12, 0.035 and 1.3: sqrt(1.69 − 0.0144) = sqrt(1.6756) = 1.29445, and minus 0.035 gives
  // 1.25945. A height equal to the radius gives 0 − 0.035. A negative radius is squared, so −0.1,
  // −0.05 and 1.0 give sqrt(0.99) + 0.05 = 1.04499. A dimension of exactly ±1000 is still
  // accepted.
  struct Case {
    double radius, vertical, height, up;
  } cases[] = {
      {0.0, 0.0, 1.5, 1.5},
      {0.12, 0.035, 1.3, 1.2594496900},
      {0.12, 0.035, 0.12, -0.035},  // height equal to the radius
      {1000.0, 0.0, 1000.0, 0.0},
      {-1000.0, 1000.0, 1000.0, -1000.0},
      {-0.1, -0.05, 1.0, 1.0449874371},
  };
  for (const Case& c : cases) {
    const Reduction r = Reduce(c.radius, c.vertical, c.height);
    EXPECT_TRUE(r.reduced) << c.radius << " " << c.vertical << " " << c.height;
    EXPECT_NEAR(r.up, c.up, 1e-9) << c.radius << " " << c.vertical << " " << c.height;
  }
}

TEST_F(ReductionTest, RefusesDimensionsAndHeightsOutsideTheLimits) {
  // Each dimension must stay within ±1000 and the height must be at least the radius's magnitude.
  // The message prints the radius with its sign.
  struct Case {
    double radius, vertical, height;
    const char* message;
  } cases[] = {
      {1000.0001, 0.0, 2000.0,
       "Warning: antenna dimension (radius) (1000.0001) is out of range (+-1000.0000)\n"},
      {-1000.0001, 0.0, 2000.0,
       "Warning: antenna dimension (radius) (-1000.0001) is out of range (+-1000.0000)\n"},
      {0.0, -1000.0001, 1.0,
       "Warning: antenna dimension (vertical) (-1000.0001) is out of range (+-1000.0000)\n"},
      {0.12, 0.0, 0.1,
       "Warning: antenna height (0.1000) is shorter than antenna radius (0.1200)\n"},
      // A negative radius must not let a height below its magnitude reach the
      // square root.
      {-0.12, 0.0, 0.1,
       "Warning: antenna height (0.1000) is shorter than antenna radius (-0.1200)\n"},
  };
  for (const Case& c : cases) {
    StartCapture();
    EXPECT_FALSE(Reduce(c.radius, c.vertical, c.height).reduced);
    EXPECT_EQ(StopCapture(), std::string("zodadoz: ") + c.message);
  }
}

// The first "Slant height" (0.12, 0.035) is used, not the later one with 0.9. Names must match
// exactly, including case and the trailing blank, so "Trailing" and "slant height" both miss.
TEST_F(AntennaHeightTest, ReductionFindsTheFirstMethodOfThatExactName) {
  const std::string path = WriteList(kMethods);
  double north = 0, east = 0, up = 0;
  ASSERT_TRUE(
      ReduceAntennaHeight(path.c_str(), "ANT", "Slant height", 1.3, &north, &east, &up, LogSink()));
  EXPECT_NEAR(up, 1.2594496900, 1e-9);
  ASSERT_TRUE(
      ReduceAntennaHeight(path.c_str(), "ANT", "Trailing ", 1.3, &north, &east, &up, LogSink()));
  EXPECT_DOUBLE_EQ(up, 1.3);
  EXPECT_FALSE(
      ReduceAntennaHeight(path.c_str(), "ANT", "Trailing", 1.3, &north, &east, &up, LogSink()));
  EXPECT_FALSE(
      ReduceAntennaHeight(path.c_str(), "ANT", "slant height", 1.3, &north, &east, &up, LogSink()));
  StartCapture();
  // The malformed first item of BROKEN ends the search before the valid V item that follows it.
  EXPECT_FALSE(ReduceAntennaHeight(path.c_str(), "BROKEN", "Vertical height", 1.3, &north, &east,
                                   &up, LogSink()));
  EXPECT_EQ(StopCapture(), "zodadoz: Warning: could not get all antenna measurement items (4)\n");
}

TEST_F(AntennaHeightTest, OffsetsForTheHeaderAndTheReport) {
  const std::string path = WriteList(kMethods);
  KTR_SITE_INFO site{};
  site.antenna_height = 1.3;
  std::strcpy(site.antenna_type, "ANT");
  std::strcpy(site.antenna_measurement, "Slant height");
  // If the height flag is unset, delta_h is 0. If the type or measurement flag is unset, delta_h
  // is the raw 1.3 with no reduction. An unknown method warns and also keeps 1.3.
  struct Case {
    std::uint8_t has_height, has_type, has_measurement;
    const char* measurement;
    double up;
    const char* message;
  } cases[] = {
      {0, 1, 1, "Slant height", 0.0, ""},
      {1, 0, 1, "Slant height", 1.3, ""},
      {1, 1, 0, "Slant height", 1.3, ""},
      {1, 1, 1, "Slant height", 1.2594496900, ""},
      {1, 1, 1, "Unknown", 1.3, "zodadoz: Warning: could not convert antenna height to NEH\n"},
  };
  for (const Case& c : cases) {
    site.has_antenna_height = c.has_height;
    site.has_antenna_type = c.has_type;
    site.has_antenna_measurement = c.has_measurement;
    std::strcpy(site.antenna_measurement, c.measurement);
    KTR_BESTPOS bestpos{};
    // Starting at 9.0 shows that every case overwrites all three offsets; north and east always
    // end at 0.
    bestpos.antenna_delta_n = bestpos.antenna_delta_e = bestpos.antenna_delta_h = 9.0;
    StartCapture();
    ComputeAntennaOffsets(site, path.c_str(), &bestpos, LogSink());
    EXPECT_EQ(StopCapture(), c.message);
    EXPECT_EQ(double{bestpos.antenna_delta_n}, 0.0);
    EXPECT_EQ(double{bestpos.antenna_delta_e}, 0.0);
    EXPECT_NEAR(bestpos.antenna_delta_h, c.up, 1e-9);
  }
}

TEST_F(AntennaHeightTest, OffsetsReadUnterminatedHostFieldsSafely) {
  const std::string path = WriteList("[" + std::string(60, 'A') + "]\nANTENNA_MEASUREMENT=j," +
                                     std::string(60, 'M') + ",S,0.0,0.5\n");
  KTR_SITE_INFO site{};
  // Both fields are filled to their full size with no terminating NUL.
  std::memset(site.antenna_type, 'A', sizeof(site.antenna_type));
  std::memset(site.antenna_measurement, 'M', sizeof(site.antenna_measurement));
  // reserved_1 holds 'M' as well. The lookups still find the 60-character names in the list, which
  // works only if each field is read up to its own size.
  site.reserved_1 = 'M';
  site.has_antenna_height = site.has_antenna_type = site.has_antenna_measurement = 1;
  site.antenna_height = 2.0;
  KTR_BESTPOS bestpos{};
  ComputeAntennaOffsets(site, path.c_str(), &bestpos, LogSink());
  // sqrt(2.0² − 0) − 0.5 = 1.5.
  EXPECT_DOUBLE_EQ(bestpos.antenna_delta_h, 1.5);
}

}  // namespace
}  // namespace zodadoz::testing
