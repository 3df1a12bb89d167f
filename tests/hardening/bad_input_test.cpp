// Damaged and hostile input: broken frames, counts that claim more than the
// body holds, absurd weeks and satellite numbers, numbers that are not
// numbers, list files and file names far outside the usual. Each case shows
// an outcome that a real fault would change; the sanitizer build adds the
// proof that nothing is read or written outside its buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "hardening/conversion_session.h"
#include "support/survey_raw_file.h"
#include "support/test_files.h"

namespace zodadoz::testing {
namespace {

using codec::Bytes;

constexpr std::uint32_t kLastEpochSeconds = 302400 + 9;

SurveyOptions ShortSurvey() {
  SurveyOptions options;
  options.epoch_count = 10;
  options.prns = {4, 11, 23, 30};
  return options;
}

Bytes Frame(std::uint16_t id, const Bytes& body, std::uint16_t week = 2100,
            std::uint32_t seconds = kLastEpochSeconds) {
  codec::FrameHeaderFields header;
  header.message_id = id;
  header.gps_week = week;
  header.gps_milliseconds = seconds * 1000u;
  return codec::EncodeFrame(header, body);
}

// The short survey with `tail` after its last epoch.
Bytes SurveyWith(const Bytes& tail, const SurveyOptions& options = ShortSurvey()) {
  Bytes raw = BuildSurveyRawFile(options);
  raw.insert(raw.end(), tail.begin(), tail.end());
  return raw;
}

Bytes Concat(std::vector<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Lines of an output file, each without its line end.
std::vector<std::string> Lines(const std::string& path) { return ReadLines(path); }

// Every line of a labelled header up to the line labelled `last` is 80
// characters: no field of absurd input has pushed or cut the label column.
void ExpectEightyColumnHeader(const std::string& path, const std::string& last) {
  const std::vector<std::string> lines = Lines(path);
  ASSERT_FALSE(lines.empty()) << path;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 80u) << path << ": \"" << line << "\"";
    if (line.compare(60, std::string::npos, last) == 0) return;
  }
  ADD_FAILURE() << path << " has no line labelled " << last;
}

std::string Pad20(const std::string& label) { return label + std::string(20 - label.size(), ' '); }

// ------------------------------------------------------------ frames ------

Bytes WithMessageLength(Bytes frame, std::uint16_t length) {
  frame[codec::kOffsetMessageLength] = static_cast<std::uint8_t>(length);
  frame[codec::kOffsetMessageLength + 1] = static_cast<std::uint8_t>(length >> 8);
  return frame;
}

std::vector<codec::RangeCmpObservation> Channels(int count) {
  std::vector<codec::RangeCmpObservation> channels(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    channels[i].prn = static_cast<std::uint8_t>(1 + i % 32);
    channels[i].pseudorange = 21000000.0 + 1000.0 * i;
  }
  return channels;
}

TEST(BadFrameTest, EachFaultHasItsOutcomeAndMessage) {
  const Bytes epoch = Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody(Channels(4)));
  Bytes bad_crc = epoch;
  bad_crc.back() ^= 0x5A;
  codec::VersionComponentFields component;
  component.component_type = 17;
  codec::GroupDefFields group;
  group.antenna_text = "%CD%S";
  group.log_specs = {{140, 2, 1.0f}};
  group.claimed_spec_count = 1000;

  struct Case {
    const char* what;
    Bytes tail;
    int result;
    std::string message;  // empty: only that no frame fault is reported
  };
  const Case cases[] = {
      {"frame cut off by the end of the file", Bytes(epoch.begin(), epoch.begin() + 40), 0, ""},
      {"bad CRC", bad_crc, -1, "Warning: CRC is not match, cal crc = "},
      {"message length 2017", WithMessageLength(epoch, 2017), -1,
       "zodadoz: Warning: MSG Length (2017) is bigger than 2016\n"
       "zodadoz: Warning: decording data format failed\n"},
      {"message length 65535", WithMessageLength(epoch, 65535), -1,
       "Warning: MSG Length (65535) is bigger than 2016\n"},
      {"RANGECMP over its limit",
       Frame(codec::kRangeCmp, Concat({codec::EncodeRangeCmpBody(Channels(40)), Bytes(1, 0)})), -1,
       "Warning: RANGECMP (965) is bigger than 964\n"},
      {"RANGECMP of 34 observations",
       Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody(Channels(34))), -1,
       "Warning: Number of OBS in RANGECMP (34) is bigger than 33\n"},
      {"RANGECMP count 0xFFFFFFFF",
       Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody({}, 0xFFFFFFFFu)), -1,
       "Warning: Number of OBS in RANGECMP ("},
      {"RANGE count 34", Frame(codec::kRange, codec::EncodeRangeBody(34, 1)), -1,
       "Warning: Number of OBS in RANGE (34) is bigger than 33\n"},
      {"VERSION claiming 1000 components",
       Frame(codec::kVersion, codec::EncodeVersionBody({component}, 1000)), 0,
       "Warning: number of components (1000) is bigger than 8\n"},
      {"GROUPDEF claiming 1000 log specifications",
       Frame(codec::kGroupDef, codec::EncodeGroupDefBody(group)), 0,
       "Warning: number of log specifications (1000) is bigger than 32\n"},
  };
  for (const Case& c : cases) {
    ConversionSession session(SurveyWith(c.tail));
    EXPECT_EQ(session.Decode(), c.result) << c.what << "\n" << session.Log();
    const std::string log = session.Log();
    if (c.message.empty()) {
      EXPECT_FALSE(Contains(log, "decording data format failed")) << c.what << "\n" << log;
    } else {
      EXPECT_TRUE(Contains(log, c.message)) << c.what << "\n" << log;
    }
    EXPECT_TRUE(StoresConsistent(session.obs_store(), session.eph_store())) << c.what;
  }
}

// A body shorter than its count claims: the decoder reads zeros beyond it,
// never the bytes of the frame before.
TEST(BadFrameTest, ShortBodyNeverShowsTheFrameBefore) {
  const Bytes short_body =
      Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody({}, 33), 2100, kLastEpochSeconds + 1);
  ConversionSession session(SurveyWith(short_body));
  ASSERT_EQ(session.Decode(), 0) << session.Log();
  ASSERT_EQ(session.obs_store().epoch_count, 11u);
  EXPECT_EQ(session.obs_store().epochs[10].record_count, 0u);
  EXPECT_EQ(session.obs_store().epochs[9].record_count, 4u);
}

// ----------------------------------------------------------- values ------

// Weeks at the top of their fields reach every writer: the files are
// written, their headers keep their columns.
TEST(AbsurdValueTest, WeeksAtTheTopOfTheirFieldsReachEveryWriter) {
  SurveyOptions options = ShortSurvey();
  options.gps_week = 65535;
  options.ephemeris_reference_week = 0xFFFFFFFFu;
  ConversionSession session(BuildSurveyRawFile(options));
  ASSERT_EQ(session.Decode(), 0) << session.Log();
  EXPECT_EQ(session.Convert(), 0) << session.Log();
  EXPECT_EQ(session.Report(), 0) << session.Log();
  const std::string base = session.OutputFile("survey.") + session.site_info().year_2digit;
  ExpectEightyColumnHeader(base + "o", Pad20("END OF HEADER"));
  ExpectEightyColumnHeader(base + "n", Pad20("END OF HEADER"));
  EXPECT_GT(Lines(base + "n").size(), 8u * 4);
  ExpectEightyColumnHeader(session.OutputFile("survey.log"), Pad20("SV HEALTH"));
}

// PRNs outside 1 to 32 belong to no GPS satellite and to no per-PRN table:
// they are left out of the records and the files.
TEST(AbsurdValueTest, PrnsOutsideOneToThirtyTwoAreLeftOut) {
  const auto ephemeris = codec::ExampleEphemeris(2100 % 1024, 302400, 300);
  std::vector<codec::RangeCmpObservation> channels = Channels(3);
  channels[0].prn = 0;
  channels[1].prn = 33;
  channels[2].prn = 255;
  Bytes tail;
  for (const std::uint32_t prn : {0u, 33u, 255u, 0xFFFFFFFFu}) {
    const Bytes frame =
        Frame(codec::kRawEphem, codec::EncodeRawEphemBody(prn, 2100, 302400, ephemeris));
    tail.insert(tail.end(), frame.begin(), frame.end());
  }
  const Bytes epoch =
      Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody(channels), 2100, kLastEpochSeconds + 1);
  tail.insert(tail.end(), epoch.begin(), epoch.end());

  ConversionSession session(SurveyWith(tail));
  ASSERT_EQ(session.Decode(), 0) << session.Log();
  EXPECT_EQ(session.obs_store().epochs[session.obs_store().epoch_count - 1].record_count, 0u);
  for (std::uint32_t i = 0; i < session.eph_store().prn_count; ++i) {
    EXPECT_LE(session.eph_store().prns[i].prn, 32u);
  }
  EXPECT_EQ(session.obs_info().satellite_count, 4);
  ASSERT_EQ(session.Convert(), 0) << session.Log();
  ASSERT_EQ(session.Report(), 0) << session.Log();
  for (const char* name : {"survey.20o", "survey.log"}) {
    const std::string text = ReadFile(session.OutputFile(name));
    EXPECT_FALSE(Contains(text, "G33") || Contains(text, "G255") || Contains(text, "G 0")) << name;
  }
}

// Numbers that are not numbers in BESTPOS and IONUTC: the position is not
// taken, the ionosphere values keep their fields' widths.
TEST(AbsurdValueTest, NonFiniteBestPosAndIonUtcKeepTheColumns) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Bytes tail;
  for (const double bad : {nan, inf, -inf}) {
    codec::BestPosFields position;
    position.latitude = bad;
    position.longitude = 140.0;
    position.latitude_std = 0.001f;
    position.longitude_std = 0.001f;
    position.height_std = 0.001f;
    const Bytes a = Frame(codec::kBestPos, codec::EncodeBestPosBody(position));
    position.latitude = 36.0;
    position.height = bad;
    const Bytes b = Frame(codec::kBestPos, codec::EncodeBestPosBody(position));
    position.height = 10.0;
    position.latitude_std = static_cast<float>(bad);
    const Bytes c = Frame(codec::kBestPos, codec::EncodeBestPosBody(position));
    tail = Concat({tail, a, b, c});
  }
  codec::IonUtcFields ion;
  ion.alpha = {nan, inf, -inf, 1e300};
  ion.beta = {-nan, 0.0, -1e-300, inf};
  ion.utc_a0 = nan;
  ion.utc_a1 = inf;
  ion.utc_week = 0xFFFFFFFFu;
  ion.utc_tot = 0xFFFFFFFFu;
  ion.delta_t_ls = -2147483647 - 1;
  tail = Concat({tail, Frame(codec::kIonUtc, codec::EncodeIonUtcBody(ion))});

  ConversionSession reference(BuildSurveyRawFile(ShortSurvey()));
  ASSERT_EQ(reference.Decode(), 0);
  ConversionSession session(SurveyWith(tail));
  ASSERT_EQ(session.Decode(), 0) << session.Log();
  // Copies: the records' doubles need not be 8-byte aligned.
  EXPECT_EQ(double{session.bestpos().latitude}, double{reference.bestpos().latitude});
  EXPECT_EQ(double{session.bestpos().longitude}, double{reference.bestpos().longitude});
  EXPECT_EQ(double{session.bestpos().ellipsoid_height},
            double{reference.bestpos().ellipsoid_height});
  ASSERT_EQ(session.Convert(), 0) << session.Log();
  ASSERT_EQ(session.Report(), 0) << session.Log();
  ExpectEightyColumnHeader(session.OutputFile("survey.20o"), Pad20("END OF HEADER"));
  for (const std::string& line : Lines(session.OutputFile("survey.20n"))) {
    if (Contains(line, "ION ALPHA") || Contains(line, "ION BETA") || Contains(line, "DELTA-UTC") ||
        Contains(line, "LEAP SECONDS")) {
      EXPECT_EQ(line.size(), 80u) << "\"" << line << "\"";
    }
  }
}

// --------------------------------------------------------- list files ------

// Hostile list files as a conversion meets them: the antenna section sits
// behind lines far longer than one read, NUL bytes and thousands of other
// sections, and its names are as long as a field holds and not ASCII. The
// names are cut to their RINEX fields; the header keeps its columns.
TEST(HostileListTest, ConversionKeepsItsColumns) {
  ConversionSession session(BuildSurveyRawFile(ShortSurvey()));
  std::string antennas = std::string(5000, 'x') + "\n" + std::string("ab\0cd\n", 6);
  for (int i = 0; i < 3000; ++i) antennas += "[S" + std::to_string(i) + "]\nRX_CODE=Q\n";
  const std::string high_name = "\xE6\x96\x9C\xE9\xAB\x98 " + std::string(53, '\xA0');
  antennas += "[ZDA-220 GEODETIC]\nRX_CODE=CD\nOFFICIAL_NAME=" + high_name + "\n" +
              "ANTENNA_MEASUREMENT1=\xE6\x96\x9C,Slant height,S,0.1650,0.0420\n";
  std::string receivers = "[ZDR-5100]\nRX_ID=17\nOFFICIAL_NAME=" + std::string(60, 'R') + "\n";
  session.files().antenna_list = session.OutputFile("antenna.lst");
  session.files().receiver_list = session.OutputFile("receiver.lst");
  WriteFile(session.files().antenna_list, antennas);
  WriteFile(session.files().receiver_list, receivers);

  ASSERT_EQ(session.Decode(), 0) << session.Log();
  EXPECT_STREQ(session.site_info().antenna_type, "ZDA-220 GEODETIC");
  ASSERT_EQ(session.Convert(), 0) << session.Log();
  ASSERT_EQ(session.Report(), 0) << session.Log();
  ExpectEightyColumnHeader(session.OutputFile("survey.20o"), Pad20("END OF HEADER"));
  ExpectEightyColumnHeader(session.OutputFile("survey.log"), Pad20("SV HEALTH"));
  const std::string header = ReadFile(session.OutputFile("survey.20o"));
  EXPECT_TRUE(Contains(header, high_name.substr(0, 20) + "                    ANT # / TYPE"))
      << header;
}

// --------------------------------------------------------- file names ------

// Makes the directories of `path` (which ends in "/"), one level at a time.
void MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

// A directory path of exactly `length` characters below `root`, ending in "/".
std::string DirectoryOfLength(const std::string& root, std::size_t length, char fill) {
  std::string path = root + "/";
  while (path.size() < length) {
    const std::size_t room = length - path.size();
    // Components of at most 200 characters; never leave room for less than
    // a one-character component and its slash.
    std::size_t component = room > 201 ? 200 : room - 1;
    if (room > 201 && room - 201 < 2) component = 198;
    path += std::string(component, fill) + "/";
  }
  return path;
}

// The full output names fit a buffer of 1024 characters: 1023 are written,
// 1024 and 5000 are refused rather than cut, and the worker fails.
TEST(FileNameTest, OutputNamesAtTheBufferLimit) {
  ConversionSession session(BuildSurveyRawFile(ShortSurvey()));
  ASSERT_EQ(session.Decode(), 0) << session.Log();
  const std::string root = session.OutputFile("deep");
  const std::size_t name_length = std::string("survey.20o").size();

  session.files().output_prefix = DirectoryOfLength(root, 1023 - name_length, 'a');
  MakeDirectories(session.files().output_prefix);
  EXPECT_EQ(session.Convert(), 0) << session.Log();
  EXPECT_EQ(session.Report(), 0) << session.Log();
  EXPECT_GT(ReadFile(session.files().output_prefix + "survey.20o").size(), 1000u);
  EXPECT_GT(ReadFile(session.files().output_prefix + "survey.log").size(), 1000u);

  for (const std::size_t length : {1024 - name_length, std::size_t{5000}}) {
    session.files().output_prefix = DirectoryOfLength(root, length, 'b');
    MakeDirectories(session.files().output_prefix);
    WriteFile(session.LogPath(), std::string());
    EXPECT_EQ(session.Convert(), -1);
    EXPECT_EQ(session.Report(), -1);
    const std::string log = session.Log();
    const std::string prefix = session.files().output_prefix + "survey.";
    EXPECT_TRUE(Contains(
        log, "zodadoz: Warning: file name too long (RINEX observation file: " + prefix + "20o)\n"))
        << length;
    EXPECT_TRUE(
        Contains(log, "zodadoz: Warning: file name too long (SV Info file: " + prefix + "log)\n"))
        << length;
    EXPECT_TRUE(ReadFile(prefix + "20o").empty());
  }
}

// Input names of 5000 characters reach the system and are refused there:
// the raw data file ends the decode, a list file only loses its lookups.
TEST(FileNameTest, InputNamesOfFiveThousandCharacters) {
  const std::string long_name = "/tmp/" + std::string(4995, 'n');
  {
    ConversionSession session(BuildSurveyRawFile(ShortSurvey()));
    session.files().raw_file = long_name;
    EXPECT_EQ(session.Decode(), -1);
    EXPECT_TRUE(Contains(session.Log(), "zodadoz: Warning: fopen for raw data (" + long_name +
                                            "): File name too long\n"));
  }
  ConversionSession session(BuildSurveyRawFile(ShortSurvey()));
  session.files().antenna_list = long_name;
  session.files().receiver_list = long_name;
  EXPECT_EQ(session.Decode(), 0) << session.Log();
  EXPECT_TRUE(Contains(session.Log(), "zodadoz: Warning: fopen (receiver list file: " + long_name +
                                          "): File name too long\n"));
  EXPECT_TRUE(Contains(session.Log(), "zodadoz: Warning: fopen (antenna list file: " + long_name +
                                          "): File name too long\n"));
  EXPECT_EQ(session.Convert(), 0) << session.Log();
}

// A directory opens for reading on our platform but yields no bytes: the
// read error ends the decode, and a list file that is a directory only
// finds nothing.
TEST(FileNameTest, DirectoriesGivenAsInputFiles) {
  ConversionSession session(BuildSurveyRawFile(ShortSurvey()));
  const std::string raw = session.files().raw_file;
  session.files().raw_file = session.OutputDirectory();
  EXPECT_EQ(session.Decode(), -1);
  EXPECT_TRUE(Contains(session.Log(), "zodadoz: Warning: ferror of raw data: Is a directory\n"))
      << session.Log();
  session.files().raw_file = raw;
  session.files().antenna_list = session.OutputDirectory();
  session.files().receiver_list = session.OutputDirectory();
  session.ResetStores();
  EXPECT_EQ(session.Decode(), 0) << session.Log();
  EXPECT_TRUE(Contains(session.Log(), "Warning: could not get receiver official name"));
  EXPECT_EQ(session.Convert(), 0) << session.Log();
}

// Conversion characters in names are data: the files get exactly these
// names and the messages quote them as they are.
TEST(FileNameTest, FormatCharactersInNamesAreData) {
  ConversionSession session(BuildSurveyRawFile(ShortSurvey()));
  const std::string raw = session.OutputFile("survey%s%n.dat");
  WriteFile(raw, ReadFile(session.files().raw_file));
  session.files().raw_file = raw;
  session.files().log_file = session.OutputFile("run%s%n%d.log");
  session.files().output_prefix = session.OutputFile("out%n%s/");
  MakeDirectories(session.files().output_prefix);

  ASSERT_EQ(session.Decode(), 0) << session.Log();
  ASSERT_EQ(session.Convert(), 0) << session.Log();
  ASSERT_EQ(session.Report(), 0) << session.Log();
  const std::string log = session.Log();
  for (const char* name : {"survey%s%n.20o", "survey%s%n.20n", "survey%s%n.log"}) {
    const std::string path = session.files().output_prefix + name;
    EXPECT_GT(ReadFile(path).size(), 100u) << path;
    EXPECT_TRUE(Contains(log, ": " + path + "\n")) << log;
  }
  EXPECT_TRUE(
      Contains(ReadFile(session.files().output_prefix + "survey%s%n.log"), "survey%s%n.dat"));
}

}  // namespace
}  // namespace zodadoz::testing
