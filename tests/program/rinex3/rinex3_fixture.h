// A decoded simulated survey for the RINEX 3 tests: the host session after
// GetSVInfoKTR, its RINEX 2.10 files on request, and the RINEX 3 writers'
// view of the same records and stores.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host_session/host_session.h"
#include "rinex3_source.h"
#include "support/test_files.h"

namespace zodadoz::testing {

class DecodedSurvey : public ::testing::Test {
 protected:
  // Simulates `seconds` of 1-s data and decodes it.
  void Decode(int seconds);
  // Writes the RINEX 2.10 files through the library as "<stem>.YYo/n" and
  // returns the observation file's text (the navigation file beside it).
  std::string WriteRinex2(const std::string& stem);
  std::string Rinex2Navigation(const std::string& stem) const;
  rinex3::Rinex3Source Source() const;

  TempDir dir_;
  std::unique_ptr<host::HostSession> session_;
};

}  // namespace zodadoz::testing
