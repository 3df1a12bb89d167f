/*
 * Checks the site assembly layer. GeodeticToEcef is tested against WGS-84 points, and
 * BuildFileNames against the two-digit year, RINEX short name and base name it derives from a GPS
 * time, a station and the raw file path. AssembleSiteInfo is tested as it turns decoded messages,
 * the antenna and receiver lists, the observation summary and the best position into a
 * KTR_SITE_INFO and the KTR_BESTPOS header fields. AssemblyTest builds one complete decode in
 * SetUp, and each test changes a few inputs. Assemble runs the call and returns what was logged,
 * so every case checks both the stored facts and the exact warning text.
 */
#include "site/site_assembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "site/site_fixture.h"

namespace zodadoz::testing {
namespace {

// At the equator X is the semi-major axis, and at the pole Z is the semi-minor axis 6378137 × (1 −
// 1/298.257223563) ≈ 6356752.314245, which is why that case uses a looser tolerance.
TEST(GeodeticToEcefTest, Wgs84Examples) {
  struct Case {
    double latitude, longitude, height, x, y, z, tolerance;
  } cases[] = {
      {0.0, 0.0, 0.0, 6378137.0, 0.0, 0.0, 1e-9},
      {90.0, 0.0, 0.0, 0.0, 0.0, 6356752.314245, 1e-6},
      {35.0, 139.0, 50.0, -3947484.156, 3431495.625, 3637895.588, 5e-4},
  };
  for (const Case& c : cases) {
    // The outputs start at 1, not 0, so a call that left any of them unwritten would fail the
    // cases that expect zero.
    double x = 1, y = 1, z = 1;
    GeodeticToEcef(6378137.0, 298.257223563, c.latitude, c.longitude, c.height, &x, &y, &z);
    EXPECT_NEAR(x, c.x, c.tolerance) << c.latitude;
    EXPECT_NEAR(y, c.y, c.tolerance) << c.latitude;
    EXPECT_NEAR(z, c.z, c.tolerance) << c.latitude;
  }
  // The receiver software's degree factor, not the correctly rounded one:
  // at latitude 0 and longitude 90 the correct factor gives a cosine of
  // 6.1e-17, this one a different tiny value.
  double x = 0, y = 0, z = 0;
  GeodeticToEcef(6378137.0, 298.257223563, 0.0, 90.0, 0.0, &x, &y, &z);
  EXPECT_EQ(x, 6378137.0 * std::cos(90.0 * 0.017453292519943334));
}

using BuildFileNamesTest = SiteTest;

// Week 1773 plus 172800 seconds is two days into the week, giving day 365 of year 13. The short
// name is the first four letters or digits of the station, padded with '0', then the three-digit
// day and a '0'. Spaces, '-', '.', '!' and other bytes are dropped, and case is kept. The base
// name is the file name part without its last extension, so dots in directories don't count.
TEST_F(BuildFileNamesTest, NamesFromTimeStationAndRawFileName) {
  struct Case {
    int week;
    double seconds;
    const char* station;
    const char* dat_file_name;
    const char* year;
    const char* short_name;
    const char* base_name;
  } cases[] = {
      {1773, 172800.0, "ABCD", "C:\\data\\site01.dat", "13", "ABCD3650", "site01"},
      {1773, 172800.0, "AB-", "/home/survey/run.2013/rawfile", "13", "AB003650", "rawfile"},
      {1773, 172800.0, "", "dir\\", "13", "00003650", ""},
      {1773, 172800.0, "a b.c!d-e", "/data/x.y.dat", "13", "abcd3650", "x.y"},
      {1773, 172800.0, "\xC3\xA9t\xC3\xA9 1", "mixed/dir\\name.v1", "13", "t1003650", "name"},
      // A receiver counting weeks modulo 1024: weeks below 1050 are taken
      // as the week 1024 later, as in the headers; 1050 is unchanged.
      {0, 0.0, "ST01", "plain", "99", "ST012340", "plain"},
      {749, 0.0, "ST01", "", "13", "ST013630", ""},
      {1023, 0.0, "ST01", "", "19", "ST010900", ""},
      {1049, 518400.0, "ST01", "", "19", "ST012780", ""},
      {1050, 0.0, "ST01", "", "00", "ST010510", ""},
  };
  for (const Case& c : cases) {
    KTR_SITE_INFO site{};
    // Worked through the widening: 749 becomes 1773, which starts on day 363 of year 13; 1049 plus
    // six days' seconds becomes 2073, day 278 of year 19.
    BuildFileNames(c.week, c.seconds, c.station, c.dat_file_name, &site);
    EXPECT_STREQ(site.year_2digit, c.year) << c.dat_file_name;
    EXPECT_EQ(site.year_2digit[3], '\0');
    EXPECT_STREQ(site.rinex_short_name, c.short_name) << c.station;
    EXPECT_STREQ(site.file_base_name, c.base_name) << c.dat_file_name;
  }
}

// The 100-character name comes back as only its first 60 characters.
TEST_F(BuildFileNamesTest, LongBaseNameIsCutToSixtyCharacters) {
  const std::string name(100, 'n');
  KTR_SITE_INFO site{};
  BuildFileNames(1773, 0.0, "", ("/dir/" + name + ".dat").c_str(), &site);
  EXPECT_EQ(site.file_base_name, name.substr(0, 60));
}

// A complete decode: every message counted, this receiver's leading block,
// lists from the bundled data.
class AssemblyTest : public SiteTest {
 protected:
  // The list paths are kept in string members because lists_ holds only their c_str pointers,
  // which must stay valid for every Assemble call. The base SetUp runs before any fixture helper
  // is used.
  void SetUp() override {
    SiteTest::SetUp();
    antenna_list_ = BundledList("antenna.lst");
    receiver_list_ = BundledList("receiver.lst");
    lists_ = ListFiles{antenna_list_.c_str(), receiver_list_.c_str()};
    site_ = KTR_SITE_INFO{};
    bestpos_ = KTR_BESTPOS{};
    obs_info_ = KTR_OBS_INFO{};

    DecodedMessages& decoded = messages_;
    decoded = DecodedMessages{};
    MessageCounters& counters = decoded.counters;
    // Counters act as presence flags here: setting one to zero makes the assembly treat that
    // message as absent, as the missing-message tests show.
    counters.leading_block = 1;
    counters.rangecmp = 10;
    counters.rawephem = 5;
    counters.ionutc = 1;
    counters.bestpos = 1;
    counters.filehdr = 1;
    counters.groupdef = 1;
    counters.version = 1;

    // The agency comes from the first eight bytes and the observer from the next eight, but only
    // while lead_model is "VLM" and its counter is nonzero; "rest" lies beyond both.
    std::memcpy(decoded.leading_block.lead_text, "AGENCY01OBSERVR2rest", 20);
    std::strcpy(decoded.leading_block.lead_model, "VLM");
    // Type 16 has an official name in the bundled receiver list, while type 1 supplies only a
    // fallback model, as ReceiverWalk shows.
    SetComponents({{1, "MODEL1", "SN1", "SW1"}, {16, "MODEL16", "SN16", "SW16"}});
    GroupDefinition& group = decoded.groupdef;
    std::strcpy(group.session_text, "SE0123");
    std::strcpy(group.antenna_number_text, "ANT-42");
    // In the %XX%M form, the two characters after the first '%' pick the antenna from the list,
    // and the character after the second '%' picks the measurement method, here S for slant
    // height.
    std::strcpy(group.antenna_text, "%AB%S");
    group.antenna_height_value = 1.5f;
    group.elevation_mask_value = 14.5f;
    std::strcpy(group.marker_number_text, "M0001");
    std::strcpy(group.marker_name_text, "TSKB-2");
    group.log_spec_count = 2;
    // Only specifications with first field 140 and second field 2 are compared with the observed
    // interval; this one equals 1.0, so no warning appears.
    group.log_specs[0] = LogSpecification{42, 2, 5.0f};
    group.log_specs[1] = LogSpecification{140, 2, 1.0f};
    decoded.ionutc.delta_t_ls = 16;

    KTR_BESTPOS& bestpos = bestpos_;
    bestpos.position_valid = 1;
    bestpos.latitude = 35.0;
    bestpos.longitude = 139.0;
    bestpos.ellipsoid_height = 50.0;

    KTR_OBS_INFO& obs = obs_info_;
    obs.has_obs = 1;
    obs.first_week = 1773;
    obs.first_seconds = 172800.0;
    obs.interval = 1.0;
    obs.min_interval = 1.0;
    obs.has_l1_phase = obs.has_l1_code = obs.has_l2_phase = obs.has_l2_code = 1;
    obs.l1_code_kind = 1;
    obs.l2_code_kind = 4;
  }

  struct Component {
    std::uint32_t type;
    const char* model;
    const char* serial;
    const char* version;
  };
  // Replaces the whole VERSION payload so no component from an earlier case remains; an empty
  // vector gives a count of zero.
  void SetComponents(const std::vector<Component>& components) {
    VersionInfo& version = messages_.version;
    version = VersionInfo{};
    version.component_count = static_cast<std::uint32_t>(components.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
      version.components[i].component_type = components[i].type;
      std::strcpy(version.components[i].model, components[i].model);
      std::strcpy(version.components[i].serial_number, components[i].serial);
      std::strcpy(version.components[i].sw_version, components[i].version);
    }
  }

  // Runs the assembly and returns its diagnostics.
  std::string Assemble(bool expected = true) {
    StartCapture();
    EXPECT_EQ(AssembleSiteInfo(messages_, lists_, dat_file_name_.c_str(), &obs_info_, &bestpos_,
                               &site_, LogSink()),
              expected);
    return StopCapture();
  }

  const KTR_SITE_INFO& site() const { return site_; }

  // bestpos_ and obs_info_ are inputs that the assembly also writes, so tests read their results
  // from them as well as from site_.
  DecodedMessages messages_;
  ListFiles lists_{};
  KTR_SITE_INFO site_;
  KTR_BESTPOS bestpos_;
  KTR_OBS_INFO obs_info_;
  std::string antenna_list_;
  std::string receiver_list_;
  // Its file name part "TSKB3650.dat" gives the base name "TSKB3650"; the ".365" in the directory
  // is not taken as an extension.
  std::string dat_file_name_ = "/survey/day.365/TSKB3650.dat";
};

TEST_F(AssemblyTest, CompleteDecodeFillsEveryFact) {
  site_.write_doppler = 1;  // host fields come back as zeros
  site_.file_name_mode = 2;
  std::strcpy(site_.user_file_name, "host");
  // A complete decode logs nothing at all.
  EXPECT_EQ(Assemble(), "");
  const KTR_SITE_INFO& s = site();
  // Both names come out as TSKB3650 by different routes: the base name from the raw file name, and
  // the short name from "TSKB" of the marker name "TSKB-2" plus day 365 and '0'.
  EXPECT_STREQ(s.file_base_name, "TSKB3650");
  EXPECT_STREQ(s.rinex_short_name, "TSKB3650");
  EXPECT_STREQ(s.year_2digit, "13");
  EXPECT_STREQ(s.user_file_name, "");
  EXPECT_EQ(s.file_name_mode, 0);
  EXPECT_EQ(s.write_doppler, 0);
  EXPECT_EQ(s.clock_offset_applied, 0);
  EXPECT_EQ(s.has_run_by, 0);
  EXPECT_STREQ(s.agency, "AGENCY01");
  EXPECT_STREQ(s.observer, "OBSERVR2");
  EXPECT_EQ(s.has_agency + s.has_observer, 2);
  EXPECT_STREQ(s.marker_name, "TSKB-2");
  EXPECT_STREQ(s.marker_number, "M0001");
  EXPECT_STREQ(s.antenna_number, "ANT-42");
  EXPECT_EQ(s.has_marker_name + s.has_marker_number + s.has_antenna_number, 3);
  // The type is the list name for component type 16, while number and version are that component's
  // own serial and software texts.
  EXPECT_STREQ(s.receiver_type, "ZDR-5000");
  EXPECT_STREQ(s.receiver_number, "SN16");
  EXPECT_STREQ(s.receiver_version, "SW16");
  EXPECT_EQ(s.has_receiver_type + s.has_receiver_number + s.has_receiver_version, 3);
  EXPECT_STREQ(s.antenna_type, "ZDA-110 COMPACT");
  EXPECT_STREQ(s.antenna_measurement, "Slant height");
  EXPECT_EQ(s.has_antenna_type + s.has_antenna_measurement, 2);
  EXPECT_EQ(double{s.antenna_height}, 1.5);
  EXPECT_EQ(s.has_antenna_height, 1);
  // Latitude 35, longitude 139 and height 50 give the same point as the last GeodeticToEcef case.
  EXPECT_EQ(s.has_approx_position, 1);
  EXPECT_NEAR(s.approx_x, -3947484.156, 5e-4);
  EXPECT_NEAR(s.approx_y, 3431495.625, 5e-4);
  EXPECT_NEAR(s.approx_z, 3637895.588, 5e-4);
  EXPECT_EQ(s.leap_seconds, 16);
  EXPECT_EQ(s.has_leap_seconds, 1);
  EXPECT_EQ(s.first_gps_week, 1773);
  EXPECT_EQ(s.has_first_gps_week, 1);
  EXPECT_EQ(s.reserved_1 + s.reserved_2, 0);

  const KTR_BESTPOS& b = bestpos_;
  // "SE0123" is shortened to "0123" because this decode carries the VLM leading block.
  EXPECT_STREQ(b.session_id, "0123");
  EXPECT_EQ(b.elevation_mask, 15);  // halves round upwards
  EXPECT_EQ(b.wavelength_factor_l1, 1);
  EXPECT_EQ(b.wavelength_factor_l2, 1);
  EXPECT_EQ(b.wavelength_factor_sats, 0);
  ASSERT_EQ(b.obs_type_count, 4);
  // Types follow the order L1 phase, L1 code, L2 phase, L2 code. L1 code kind 1 gives 3 and L2
  // kind 4 gives 6, and no Doppler entry appears because has_l1_doppler stays zero.
  EXPECT_EQ(std::vector<int>(b.obs_types, b.obs_types + 4), (std::vector<int>{1, 3, 2, 6}));
  EXPECT_EQ(double{obs_info_.interval}, 1.0);
}

// Without RANGECMP or RAWEPHEM the call returns false after logging only the error. The site is
// filled with 0x5A first and must come back with every byte unchanged.
TEST_F(AssemblyTest, MissingObservationsOrEphemeridesEndTheDecode) {
  struct Case {
    std::uint32_t MessageCounters::*counter;
    const char* message;
  } cases[] = {
      {&MessageCounters::rangecmp, "zodadoz: Error: could not find RANGECMP\n"},
      {&MessageCounters::rawephem, "zodadoz: Error: could not find RAWEPHEM\n"},
  };
  for (const Case& c : cases) {
    // Calling SetUp again restores the complete decode, so each case clears just one required
    // counter.
    SetUp();
    messages_.counters.*c.counter = 0;
    messages_.counters.ionutc = 0;  // its warning must not appear either
    std::memset(&site_, 0x5A, sizeof(KTR_SITE_INFO));
    EXPECT_EQ(Assemble(false), c.message);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&site_);
    EXPECT_EQ(std::count(bytes, bytes + sizeof(KTR_SITE_INFO), 0x5A),
              static_cast<long>(sizeof(KTR_SITE_INFO)));
  }
}

// Each missing message gets exactly one warning, in this order, and the call still returns true.
TEST_F(AssemblyTest, MissingOptionalMessagesOnlyWarnAndLeaveTheirFactsAbsent) {
  MessageCounters& counters = messages_.counters;
  counters.ionutc = counters.bestpos = counters.filehdr = counters.groupdef = counters.version = 0;
  EXPECT_EQ(Assemble(),
            "zodadoz: Warning: could not find IONUTC\n"
            "zodadoz: Warning: could not find BESTPOS\n"
            "zodadoz: Warning: could not find FILEHDR\n"
            "zodadoz: Warning: could not find GROUPDEF\n"
            "zodadoz: Warning: could not find VERSION\n");
  const KTR_SITE_INFO& s = site();
  // The decoded GROUPDEF belongs to no message of this file: no station.
  EXPECT_STREQ(s.rinex_short_name, "00003650");
  EXPECT_EQ(s.has_leap_seconds + s.has_marker_name + s.has_antenna_type + s.has_antenna_height +
                s.has_receiver_type + s.has_receiver_number,
            0);
  EXPECT_STREQ(bestpos_.session_id, "");
}

// A list of only type 1 entries uses the last one's model and serial. The first entry of any other
// type supplies the serial and looks its code up in the receiver list, and later entries change
// nothing. An unlisted code is logged in decimal and leaves receiver_type empty. An empty list
// sets no flag and logs nothing.
TEST_F(AssemblyTest, ReceiverWalk) {
  struct Case {
    std::vector<Component> components;
    const char* type;
    int has_type;
    const char* number;
    const char* message;
  } cases[] = {
      {{{1, "MODEL1", "SN1", "SW1"}}, "MODEL1", 1, "SN1", ""},
      {{{1, "FIRST", "SN1", "SW1"}, {1, "LAST", "SN2", "SW2"}}, "LAST", 1, "SN2", ""},
      {{{17, "X", "SN17", "SW17"}, {1, "MODEL1", "SN1", "SW1"}}, "ZDR-5100", 1, "SN17", ""},
      {{{99, "X", "SN99", "SW99"}, {16, "Y", "SN16", "SW16"}},
       "",
       0,
       "SN99",
       "zodadoz: Warning: could not get receiver official name (receiver code=99)\n"},
      {{{1, "MODEL1", "SN1", "SW1"}, {4294967295u, "X", "SNX", "SWX"}},
       "",
       1,
       "SNX",
       "zodadoz: Warning: could not get receiver official name (receiver code=4294967295)\n"},
      {{}, "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SetComponents(c.components);
    EXPECT_EQ(Assemble(), c.message) << c.number;
    EXPECT_STREQ(site().receiver_type, c.type) << c.number;
    EXPECT_EQ(site().has_receiver_type, c.has_type) << c.number;
    EXPECT_STREQ(site().receiver_number, c.number);
    EXPECT_EQ(site().has_receiver_number, c.components.empty() ? 0 : 1);
  }
}

// A text not starting with '%', or too short for the %XX%M form, is stored as the antenna type
// with no measurement. An unknown antenna code leaves both facts absent. An unknown measurement
// character keeps the type but warns with the full text.
TEST_F(AssemblyTest, AntennaTextForms) {
  struct Case {
    const char* text;
    const char* type;
    int has_type;
    const char* measurement;
    int has_measurement;
    const char* message;
  } cases[] = {
      {"%CD%T", "ZDA-220 GEODETIC", 1, "Top of ground plane", 1, ""},
      {"%EF%V", "ZDA-340 CHOKE", 1, "Vertical height", 1, ""},
      {"%ZZ%S", "", 0, "", 0,
       "zodadoz: Warning: could not get antenna official name (antenna code=%ZZ%S)\n"},
      {"%AB%Q", "ZDA-110 COMPACT", 1, "", 0,
       "zodadoz: Warning: could not get antenna measurement (antenna measurement code=%AB%Q)\n"},
      // Exactly four characters: the measurement code is the character zero,
      // which no bundled method carries.
      {"%AB%", "ZDA-110 COMPACT", 1, "", 0,
       "zodadoz: Warning: could not get antenna measurement (antenna measurement code=%AB%)\n"},
      {"MY ANTENNA", "MY ANTENNA", 1, "", 0, ""},
      {"%AB", "%AB", 1, "", 0, ""},
  };
  for (const Case& c : cases) {
    std::strcpy(messages_.groupdef.antenna_text, c.text);
    EXPECT_EQ(Assemble(), c.message) << c.text;
    EXPECT_STREQ(site().antenna_type, c.type) << c.text;
    EXPECT_EQ(site().has_antenna_type, c.has_type) << c.text;
    EXPECT_STREQ(site().antenna_measurement, c.measurement) << c.text;
    EXPECT_EQ(site().has_antenna_measurement, c.has_measurement) << c.text;
  }
}

// The fopen failure is logged as a warning with the system message, then the lookup fails like an
// unknown code; the call still succeeds.
TEST_F(AssemblyTest, AntennaListThatCannotBeOpened) {
  const std::string missing = dir_.File("none.lst");
  lists_.antenna_list_file = missing.c_str();
  EXPECT_EQ(Assemble(), "zodadoz: Warning: fopen (antenna list file: " + missing +
                            "): No such file or directory\n"
                            "zodadoz: Warning: could not get antenna official name (antenna "
                            "code=%AB%S)\n");
}

// Agency, observer and the shortened session id all need lead_model to be exactly "VLM" and a
// nonzero leading_block counter; otherwise the session text is kept whole.
TEST_F(AssemblyTest, LeadingBlockGivesAgencyObserverAndShortSessionIds) {
  struct Case {
    const char* model;
    std::uint32_t lead_count;
    const char* session;
    const char* session_id;
    const char* agency;
    const char* observer;
  } cases[] = {
      {"VLM", 1, "SE0123", "0123", "AGENCY01", "OBSERVR2"},
      {"VLM", 1, "0123", "0123", "AGENCY01", "OBSERVR2"},
      {"VLMX", 1, "SE0123", "SE0123", "", ""},
      {"VLM", 0, "SE0123", "SE0123", "", ""},
  };
  for (const Case& c : cases) {
    std::strcpy(messages_.leading_block.lead_model, c.model);
    messages_.counters.leading_block = c.lead_count;
    std::strcpy(messages_.groupdef.session_text, c.session);
    Assemble();
    EXPECT_STREQ(bestpos_.session_id, c.session_id) << c.model << c.lead_count;
    EXPECT_STREQ(site().agency, c.agency);
    EXPECT_STREQ(site().observer, c.observer);
    EXPECT_EQ(site().has_agency, c.agency[0] != '\0' ? 1 : 0);
  }
}

// "AG" is followed by zeros through byte 15, so the agency stops at its zero byte and the
// observer's bytes 8 to 15 are all zero; "OBS" at byte 16 lies past both.
TEST_F(AssemblyTest, LeadingBlockTextsStopAtTheirZeroByte) {
  LeadingBlock& block = messages_.leading_block;
  std::memset(block.lead_text, 0, sizeof(block.lead_text));
  std::memcpy(block.lead_text, "AG\0\0\0\0\0\0\0\0\0\0\0\0\0\0OBS", 19);
  Assemble();
  EXPECT_STREQ(site().agency, "AG");
  EXPECT_STREQ(site().observer, "");
  EXPECT_EQ(site().has_observer, 0);
}

// With a PROJECTDEF present, its second text replaces the agency, while the empty third text
// leaves the observer from the leading block.
TEST_F(AssemblyTest, ProjectDefinitionOverridesTheLeadingBlock) {
  messages_.counters.projectdef = 1;
  ProjectDefinition& project = messages_.projectdef;
  std::strcpy(project.project_text_1, "ignored");
  std::strcpy(project.project_text_2, "PROJECT AGENCY");
  project.project_text_3[0] = '\0';
  Assemble();
  EXPECT_STREQ(site().agency, "PROJECT AGENCY");
  EXPECT_STREQ(site().observer, "OBSERVR2");
}

// 30000000 is accepted with either sign. 30000002 is the next float above it, since 30000001 can't
// be represented, and it is refused like NaN. The warning prints the value with four decimals.
TEST_F(AssemblyTest, AntennaHeightLimits) {
  struct Case {
    float height;
    int has_height;
    double stored;
    const char* message;
  } cases[] = {
      {30000000.0f, 1, 30000000.0, ""},
      {-30000000.0f, 1, -30000000.0, ""},
      {30000002.0f, 0, 0.0, "zodadoz: Warning: antenna height is out of range (30000002.0000)\n"},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0.0,
       "zodadoz: Warning: antenna height is out of range (nan)\n"},
  };
  for (const Case& c : cases) {
    messages_.groupdef.antenna_height_value = c.height;
    EXPECT_EQ(Assemble(), c.message);
    EXPECT_EQ(site().has_antenna_height, c.has_height);
    EXPECT_EQ(double{site().antenna_height}, c.stored);
  }
}

// When a matching specification's period differs from obs_info_.interval, a warning is logged and
// the period replaces the interval. A zero period falls back to min_interval, and if that is also
// zero the interval is kept. 0.1f widened to double isn't 0.1, so it warns although both print as
// 0.100.
TEST_F(AssemblyTest, ReceiverSamplingRate) {
  struct Case {
    LogSpecification log_spec;
    double interval, min_interval, expected;
    const char* message;
  } cases[] = {
      {{140, 2, 1.0f}, 1.0, 1.0, 1.0, ""},
      {{140, 2, 0.1f},
       0.1,
       0.1,
       static_cast<double>(0.1f),
       "zodadoz: Warning: receiver sampling rate (0.100) is different from calculated one "
       "(0.100)\n"},
      {{140, 2, 0.0f},
       1.0,
       0.5,
       0.5,
       "zodadoz: Warning: receiver sampling rate (0.000) is different from calculated one "
       "(1.000)\n"},
      {{140, 2, 0.0f},
       1.0,
       0.0,
       1.0,
       "zodadoz: Warning: receiver sampling rate (0.000) is different from calculated one "
       "(1.000)\n"},
      {{140, 1, 5.0f}, 1.0, 1.0, 1.0, ""},
      {{141, 2, 5.0f}, 1.0, 1.0, 1.0, ""},
  };
  for (const Case& c : cases) {
    GroupDefinition& group = messages_.groupdef;
    group.log_spec_count = 1;
    group.log_specs[0] = c.log_spec;
    obs_info_.interval = c.interval;
    obs_info_.min_interval = c.min_interval;
    EXPECT_EQ(Assemble(), c.message) << c.log_spec.log_period;
    EXPECT_EQ(double{obs_info_.interval}, c.expected) << c.log_spec.log_period;
  }
}

// Each matching specification is compared with the interval left by the one before it, so the
// warnings chain through 1, 5, 2 and 30, and the last one decides.
TEST_F(AssemblyTest, LastMatchingLogSpecificationDecides) {
  GroupDefinition& group = messages_.groupdef;
  group.log_spec_count = 3;
  group.log_specs[0] = LogSpecification{140, 2, 5.0f};
  group.log_specs[1] = LogSpecification{140, 2, 2.0f};
  group.log_specs[2] = LogSpecification{140, 2, 30.0f};
  EXPECT_EQ(Assemble(),
            "zodadoz: Warning: receiver sampling rate (5.000) is different from calculated one "
            "(1.000)\n"
            "zodadoz: Warning: receiver sampling rate (2.000) is different from calculated one "
            "(5.000)\n"
            "zodadoz: Warning: receiver sampling rate (30.000) is different from calculated one "
            "(2.000)\n");
  EXPECT_EQ(double{obs_info_.interval}, 30.0);
}

// A valid flag alone isn't enough. At latitude 0, Z is exactly zero, and with longitude 0 Y is
// too; these cases, like NaN, leave the flag and all three coordinates at zero.
TEST_F(AssemblyTest, ApproximatePositionValidity) {
  struct Case {
    std::uint8_t valid;
    double latitude, longitude;
    int has_position;
  } cases[] = {
      {1, 35.0, 139.0, 1}, {0, 35.0, 139.0, 0},
      {1, 0.0, 0.0, 0},  // Y and Z are exactly 0
      {1, 0.0, 139.0, 0},  {1, std::numeric_limits<double>::quiet_NaN(), 139.0, 0},
  };
  for (const Case& c : cases) {
    bestpos_.position_valid = c.valid;
    bestpos_.latitude = c.latitude;
    bestpos_.longitude = c.longitude;
    Assemble();
    EXPECT_EQ(site().has_approx_position, c.has_position) << c.latitude << " " << c.longitude;
    if (c.has_position == 0) {
      EXPECT_EQ(double{site().approx_x}, 0.0);
      EXPECT_EQ(double{site().approx_y}, 0.0);
      EXPECT_EQ(double{site().approx_z}, 0.0);
    }
  }
}

// On L1, code kind 1 gives 3 and kind 2 gives 5; on L2, kind 3 gives 4 and kind 5 gives 6. An
// unknown kind is logged as two lowercase hex digits and still adds 3 for L1 or 6 for L2. Doppler,
// when present, comes last as 7.
TEST_F(AssemblyTest, ObservationTypes) {
  struct Case {
    std::uint8_t l1_phase, l1_code, l1_kind, l2_phase, l2_code, l2_kind, doppler;
    std::vector<int> types;
    const char* message;
  } cases[] = {
      {1, 1, 1, 1, 1, 3, 1, {1, 3, 2, 4, 7}, ""},
      {1, 1, 2, 1, 1, 5, 0, {1, 5, 2, 6}, ""},
      {0,
       1,
       7,
       0,
       1,
       0xAB,
       0,
       {3, 6},
       "zodadoz: Warning: Unknown L1 Code type (07)\n"
       "zodadoz: Warning: Unknown L2 Code type (ab)\n"},
      {0, 0, 7, 0, 0, 0, 1, {7}, ""},
  };
  for (const Case& c : cases) {
    KTR_OBS_INFO& obs = obs_info_;
    obs.has_l1_phase = c.l1_phase;
    obs.has_l1_code = c.l1_code;
    obs.l1_code_kind = c.l1_kind;
    obs.has_l2_phase = c.l2_phase;
    obs.has_l2_code = c.l2_code;
    obs.l2_code_kind = c.l2_kind;
    obs.has_l1_doppler = c.doppler;
    EXPECT_EQ(Assemble(), c.message);
    const KTR_BESTPOS& b = bestpos_;
    EXPECT_EQ(std::vector<int>(b.obs_types, b.obs_types + b.obs_type_count), c.types);
  }
}

// Halves round upward, so 9.5 gives 10, -0.5 gives 0 and -1.5 gives -1. 70000 expects 4464, which
// is 70000 − 65536, and 1e10 expects 0.
TEST_F(AssemblyTest, ElevationMaskConversion) {
  struct Case {
    float mask;
    int expected;
  } cases[] = {{10.0f, 10}, {9.5f, 10}, {-0.5f, 0}, {-1.5f, -1}, {70000.0f, 4464}, {1e10f, 0}};
  for (const Case& c : cases) {
    messages_.groupdef.elevation_mask_value = c.mask;
    Assemble();
    EXPECT_EQ(bestpos_.elevation_mask, c.expected) << c.mask;
  }
}

// With no epochs the first week and seconds are zero, so the names use week 0 while first_gps_week
// and its flag stay unset.
TEST_F(AssemblyTest, NoObservationEpochs) {
  obs_info_ = KTR_OBS_INFO{};
  Assemble();
  // Week 0, widened like every week below 1050: 1999-08-22, day 234.
  EXPECT_STREQ(site().year_2digit, "99");
  EXPECT_STREQ(site().rinex_short_name, "TSKB2340");
  EXPECT_EQ(site().has_first_gps_week, 0);
  EXPECT_EQ(site().first_gps_week, 0);
}

// The marker number fills in for the empty marker name, but the short name is still built from the
// empty name, so its station part is "0000".
TEST_F(AssemblyTest, MarkerNumberStandsInForAnEmptyMarkerName) {
  messages_.groupdef.marker_name_text[0] = '\0';
  Assemble();
  EXPECT_STREQ(site().marker_name, "M0001");
  EXPECT_STREQ(site().rinex_short_name, "00003650");
}

}  // namespace
}  // namespace zodadoz::testing
