/*
 * Checks ApplyHostChoices, which copies the user's convert options into a KTR_SITE_INFO record,
 * sets the has_ flag of each copied value, and leaves fields the options do not mention as they
 * were. It also checks OutputBaseName, which picks the user file name under NameMode::kUser and
 * the raw file's base name under NameMode::kRaw.
 */
#include "convert/host_choices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zodadoz::testing {
namespace {

using cli::ConvertOptions;
using cli::NameMode;

TEST(HostChoicesTest, HostChoicesSetValuesWithTheirPresenceFlags) {
  ConvertOptions o;
  o.name_mode = NameMode::kUser;
  o.user_name = "PILLAR7";
  o.run_by = "OFFICE";
  o.doppler = true;
  o.overrides.marker_name = std::string(60, 'N');
  o.overrides.observer = "ME";
  o.overrides.antenna_height = 1.234;
  KTR_SITE_INFO site{};
  std::strcpy(site.file_base_name, "raw");
  std::strcpy(site.agency, "FROM THE RECEIVER");
  site.has_agency = 1;
  cli::ApplyHostChoices(o, &site);
  EXPECT_EQ(site.file_name_mode, 2);
  EXPECT_STREQ(site.user_file_name, "PILLAR7");
  EXPECT_EQ(cli::OutputBaseName(site), "PILLAR7");
  EXPECT_STREQ(site.run_by, "OFFICE");
  EXPECT_EQ(site.has_run_by, 1);
  EXPECT_EQ(site.write_doppler, 1);
  EXPECT_EQ(site.clock_offset_applied, 0);
  EXPECT_EQ(std::string(site.marker_name), std::string(60, 'N'));
  EXPECT_EQ(site.has_marker_name, 1);
  EXPECT_STREQ(site.observer, "ME");
  EXPECT_EQ(site.has_observer, 1);
  EXPECT_STREQ(site.agency, "FROM THE RECEIVER");  // not overridden: kept
  EXPECT_EQ(double{site.antenna_height}, 1.234);   // by value: the field is packed
  EXPECT_EQ(site.has_antenna_height, 1);
  // No marker number was given, so its flag stays 0 from the zeroed record.
  EXPECT_EQ(site.has_marker_number, 0);

  o.name_mode = NameMode::kRaw;
  cli::ApplyHostChoices(o, &site);
  EXPECT_EQ(cli::OutputBaseName(site), "raw");
}

}  // namespace
}  // namespace zodadoz::testing
