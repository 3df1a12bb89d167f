/*
 * Drives a HostSession over ten minutes of simulated raw data, written with antenna and receiver
 * lists into a temporary folder. The first test decodes, sets a file name through site_info,
 * writes the RINEX file and the report under that name, then resets both stores. The second test
 * points the session at a file that does not exist and looks for its name in the session log.
 */
#include "host_session/host_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "simulator/raw_file.h"
#include "support/test_files.h"

namespace zodadoz::testing {
namespace {

// Ten minutes of simulated 1-s data with its list files, in a fresh folder.
class HostSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::SimulationOptions options;
    options.start = sim::DefaultSimulationStart();
    options.duration = 600 * 1000;
    codec::Bytes raw;
    // Every simulated chunk is appended to one buffer, so site.dat is written in one piece. 600000
    // ms of 1-s data gives the 600 epochs checked below.
    sim::SimulateRawData(options, [&](const codec::Bytes& bytes) {
      raw.insert(raw.end(), bytes.begin(), bytes.end());
    });
    WriteFile(dir_.File("site.dat"), raw);
    WriteFile(dir_.File("antenna.lst"), sim::SimulatedAntennaList());
    WriteFile(dir_.File("receiver.lst"), sim::SimulatedReceiverList());
  }

  host::SessionFiles Files(const std::string& raw_name) const {
    // Raw file, output folder ending in a slash, antenna list, receiver list and session log, in
    // the order SessionFiles takes them; outputs land in the same temporary folder.
    return {dir_.File(raw_name), dir_.path() + "/", dir_.File("antenna.lst"),
            dir_.File("receiver.lst"), dir_.File("session.log")};
  }

  TempDir dir_;
};

TEST_F(HostSessionTest, RunsTheWorkersInTheHostsOrder) {
  host::HostSession session(Files("site.dat"));
  ASSERT_TRUE(session.Decode()) << ReadFile(dir_.File("session.log"));
  EXPECT_EQ(session.obs_store().epoch_count, 600u);
  EXPECT_GT(session.eph_store().prn_count, 0u);
  session.site_info().file_name_mode = 2;  // a host's choice reaches the writers
  // snprintf bounds the copy by the field's size and always ends it with a NUL.
  std::snprintf(session.site_info().user_file_name, sizeof session.site_info().user_file_name, "%s",
                "CHOSEN");
  EXPECT_TRUE(session.WriteRinex());
  EXPECT_TRUE(session.WriteReport());
  EXPECT_TRUE(std::filesystem::exists(dir_.File("CHOSEN.26o")));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("CHOSEN.log")));

  // Zero counts in both stores show that ResetStores cleared what Decode filled.
  session.ResetStores();
  EXPECT_EQ(session.obs_store().epoch_count, 0u);
  EXPECT_EQ(session.eph_store().prn_count, 0u);
}

TEST_F(HostSessionTest, ReportsWhatTheWorkerReturned) {
  host::HostSession session(Files("missing.dat"));
  // Run hands back the worker's own return value, -1 here for a missing raw file. Decode then
  // fails as well.
  EXPECT_EQ(session.Run(GetSVInfoKTR), -1);
  EXPECT_FALSE(session.Decode());
  EXPECT_NE(ReadFile(dir_.File("session.log")).find("missing.dat"), std::string::npos);
}

}  // namespace
}  // namespace zodadoz::testing
