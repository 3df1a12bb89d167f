/*
 * Fixture methods for the RINEX 3 tests. Decode simulates a raw survey of the given length and
 * writes it with the simulator's antenna and receiver lists into the temporary directory. It then
 * decodes the survey through a HostSession. Every other method dereferences session_, so Decode
 * must run first. WriteRinex2 writes the RINEX 2 files under a chosen stem and returns the
 * observation text, Rinex2Navigation reads the matching navigation file back, and Source hands the
 * session's stores to the RINEX 3 writers.
 */
#include "rinex3_fixture.h"

#include <cstdio>

#include "simulator/raw_file.h"

namespace zodadoz::testing {

void DecodedSurvey::Decode(int seconds) {
  sim::SimulationOptions options;
  options.start = sim::DefaultSimulationStart();
  // Seconds are turned into the simulator's millisecond times, e.g. 600 gives 600000.
  options.duration = static_cast<calendar::GpsMillis>(seconds) * 1000;
  codec::Bytes raw;
  sim::SimulateRawData(options, [&](const codec::Bytes& bytes) {
    raw.insert(raw.end(), bytes.begin(), bytes.end());
  });
  WriteFile(dir_.File("site.dat"), raw);
  WriteFile(dir_.File("antenna.lst"), sim::SimulatedAntennaList());
  WriteFile(dir_.File("receiver.lst"), sim::SimulatedReceiverList());
  session_ = std::make_unique<host::HostSession>(
      host::SessionFiles{dir_.File("site.dat"), dir_.path() + "/", dir_.File("antenna.lst"),
                         dir_.File("receiver.lst"), dir_.File("session.log")});
  // ASSERT_TRUE in a void helper returns only from Decode. The caller's test goes on, with the
  // session log printed on failure.
  ASSERT_TRUE(session_->Decode()) << ReadFile(dir_.File("session.log"));
}

std::string DecodedSurvey::WriteRinex2(const std::string& stem) {
  KTR_SITE_INFO& site = session_->site_info();
  // Mode 2 makes the session name its files from user_file_name. The paths read back, the stem
  // plus "." plus the two-digit year plus "o" or "n", rely on that.
  site.file_name_mode = 2;
  std::snprintf(site.user_file_name, sizeof site.user_file_name, "%s", stem.c_str());
  EXPECT_TRUE(session_->WriteRinex());
  return ReadFile(dir_.File(stem + "." + site.year_2digit + "o"));
}

std::string DecodedSurvey::Rinex2Navigation(const std::string& stem) const {
  return ReadFile(dir_.File(stem + "." + session_->site_info().year_2digit + "n"));
}

// The pointers and c_str values point into session_. They stay valid only while that session lives
// and is not replaced by another Decode.
rinex3::Rinex3Source DecodedSurvey::Source() const {
  const host::HostSession& s = *session_;
  return {&s.site_info(),
          &s.bestpos(),
          &s.ionutc(),
          &s.obs_info(),
          &s.obs_store(),
          &s.eph_store(),
          s.files().antenna_list.c_str(),
          s.files().receiver_list.c_str()};
}

}  // namespace zodadoz::testing
