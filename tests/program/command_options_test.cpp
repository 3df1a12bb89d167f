/*
 * Tests the per-command parsers ParseConvertOptions, ParseInfoOptions and ParseSimulateOptions,
 * which take the arguments that follow the command word. It also tests ApplyHostChoices,
 * OutputBaseName and LogFileFor, which turn parsed convert options into fields of a KTR_SITE_INFO
 * record and into output and log names. The parse tests repeat the command-line tests one level
 * down, without a command word. The host-choice test fills a zeroed site record, applies the
 * options, and checks each value together with its has_ presence flag.
 */
#include "command_options.h"

#include <gtest/gtest.h>

#include <cstring>

#include "command_line.h"
#include "host_choices.h"
#include "input_files.h"

namespace zodadoz::testing {
namespace {

using cli::ConvertOptions;
using cli::NameMode;

TEST(CommandOptionsTest, ConvertTakesEveryOptionInEitherSpelling) {
  // Unlike the command-line version, this also passes --no-report, so both writers end up off. The
  // antenna height is -0.25, which is taken as the value of --antenna-height and not as an option
  // because it comes right after it.
  const ConvertOptions o = cli::ParseConvertOptions({"-oout",
                                                     "a.dat",
                                                     "--name=rinex",
                                                     "--run-by",
                                                     "Survey office",
                                                     "--doppler",
                                                     "--apply-clock-offset",
                                                     "--antenna-list",
                                                     "ant.lst",
                                                     "--receiver-list=rcv.lst",
                                                     "--log",
                                                     "run.log",
                                                     "--no-rinex",
                                                     "--no-report",
                                                     "-q",
                                                     "-j",
                                                     "3",
                                                     "--marker-name",
                                                     "PILLAR 7",
                                                     "--marker-number",
                                                     "P7",
                                                     "--observer",
                                                     "ME",
                                                     "--agency",
                                                     "US",
                                                     "--antenna-height",
                                                     "-0.25",
                                                     "--from",
                                                     "2026-03-01T00:00:10",
                                                     "--to",
                                                     "2408:20",
                                                     "--decimate",
                                                     "0.5",
                                                     "--exclude",
                                                     "4,31",
                                                     "--exclude",
                                                     "7",
                                                     "--skip-corrupt",
                                                     "--",
                                                     "-b.dat"});
  EXPECT_EQ(o.output_directory, "out");
  EXPECT_EQ(o.raw_files, (std::vector<std::string>{"a.dat", "-b.dat"}));
  EXPECT_EQ(o.name_mode, NameMode::kRinex);
  EXPECT_EQ(o.run_by, "Survey office");
  EXPECT_TRUE(o.doppler && o.apply_clock_offset && o.quiet);
  EXPECT_FALSE(o.write_rinex || o.write_report);
  EXPECT_EQ(o.antenna_list, "ant.lst");
  EXPECT_EQ(o.receiver_list, "rcv.lst");
  EXPECT_EQ(o.log_file, "run.log");
  EXPECT_EQ(o.jobs, 3u);
  EXPECT_EQ(o.overrides.marker_name, "PILLAR 7");
  EXPECT_EQ(o.overrides.marker_number, "P7");
  EXPECT_EQ(o.overrides.observer, "ME");
  EXPECT_EQ(o.overrides.agency, "US");
  EXPECT_EQ(o.overrides.antenna_height, -0.25);
  // The same week arithmetic, here through cli::kMillisecondsPerWeek: 10 s and 20 s into week
  // 2408.
  EXPECT_EQ(o.filter.from, 2408 * cli::kMillisecondsPerWeek + 10000);
  EXPECT_EQ(o.filter.to, 2408 * cli::kMillisecondsPerWeek + 20000);
  EXPECT_EQ(o.filter.decimate, 500);
  EXPECT_EQ(o.filter.excluded.count(), 3u);
  EXPECT_TRUE(o.filter.excluded.test(4) && o.filter.excluded.test(31) && o.filter.excluded.test(7));
  EXPECT_TRUE(o.filter.skip_corrupt);
}

// The same refusals as the command-line test, made by each parser directly, so no vector carries a
// command word.
TEST(CommandOptionsTest, RefusesCommandLinesItCannotCarryOut) {
  const std::vector<std::vector<std::string>> convert_errors = {
      {},                                 // no raw file
      {"a.dat", "--frobnicate"},          // unknown option
      {"a.dat", "-o"},                    // missing value
      {"a.dat", "--doppler=yes"},         // a flag takes no value
      {"a.dat", "-j", "0"},               // jobs from 1
      {"a.dat", "-j", "two"},             //
      {"a.dat", "--exclude", "33"},       // GPS PRNs are 1 to 32
      {"a.dat", "--exclude", "3,,4"},     //
      {"a.dat", "--decimate", "0"},       // a positive interval
      {"a.dat", "--decimate", "0.0005"},  // in whole milliseconds
      {"a.dat", "--from", "yesterday"},   //
      {"a.dat", "--from", "2408:100", "--to", "2408:50"},
      {"a.dat", "--antenna-height", "abc"},              //
      {"a.dat", "--marker-name", std::string(61, 'M')},  // longer than the header field
      {"a.dat", "b.dat", "--name", "SITE"},              // one name for two files
      {"a.dat", "--name", "out/SITE"},                   // a name, not a path
  };
  for (const auto& arguments : convert_errors) {
    EXPECT_THROW(cli::ParseConvertOptions(arguments), cli::UsageError)
        << ::testing::PrintToString(arguments);
  }
  // The info and simulate parsers are checked on their own too: one operand exactly for info, and
  // -o FILE with a valid interval and duration for simulate.
  EXPECT_THROW(cli::ParseInfoOptions({}), cli::UsageError);
  EXPECT_THROW(cli::ParseInfoOptions({"a.dat", "b.dat"}), cli::UsageError);
  EXPECT_THROW(cli::ParseSimulateOptions({"--hours", "1"}), cli::UsageError);  // no -o
  EXPECT_THROW(cli::ParseSimulateOptions({"-o", "x.dat", "--interval", "0.01"}), cli::UsageError);
  EXPECT_THROW(cli::ParseSimulateOptions({"-o", "x.dat", "--hours", "0"}), cli::UsageError);
  EXPECT_THROW(cli::ParseSimulateOptions({"x.dat"}), cli::UsageError);
}

// Under NameMode::kUser with user_name set, the test expects file_name_mode 2, a copy of the name
// in user_file_name, and OutputBaseName preferring that name over file_base_name.
TEST(CommandOptionsTest, HostChoicesSetValuesWithTheirPresenceFlags) {
  ConvertOptions o;
  o.name_mode = NameMode::kUser;
  o.user_name = "PILLAR7";
  o.run_by = "OFFICE";
  o.doppler = true;
  o.overrides.marker_name = std::string(60, 'N');
  o.overrides.observer = "ME";
  o.overrides.antenna_height = 1.234;
  // Value-initialised so every has_ flag starts at 0. Only agency and has_agency are preset, as
  // values already present in the record before the options are applied.
  KTR_SITE_INFO site{};
  std::strcpy(site.file_base_name, "raw");
  std::strcpy(site.agency, "FROM THE RECEIVER");
  site.has_agency = 1;
  // ApplyHostChoices changes the record through the pointer, in place.
  cli::ApplyHostChoices(o, &site);
  EXPECT_EQ(site.file_name_mode, 2);
  EXPECT_STREQ(site.user_file_name, "PILLAR7");
  EXPECT_EQ(cli::OutputBaseName(site), "PILLAR7");
  EXPECT_STREQ(site.run_by, "OFFICE");
  EXPECT_EQ(site.has_run_by, 1);
  EXPECT_EQ(site.write_doppler, 1);
  // apply_clock_offset was not set on o, so clock_offset_applied stays 0.
  EXPECT_EQ(site.clock_offset_applied, 0);
  // 60 characters fits the field, while 61 is refused by the parser. Building a std::string
  // compares the whole stored name.
  EXPECT_EQ(std::string(site.marker_name), std::string(60, 'N'));
  EXPECT_EQ(site.has_marker_name, 1);
  EXPECT_STREQ(site.observer, "ME");
  EXPECT_EQ(site.has_observer, 1);
  EXPECT_STREQ(site.agency, "FROM THE RECEIVER");  // not overridden: kept
  EXPECT_EQ(double{site.antenna_height}, 1.234);   // by value: the field is packed
  EXPECT_EQ(site.has_antenna_height, 1);
  // No marker number was given, so its flag stays 0 from the zeroed record.
  EXPECT_EQ(site.has_marker_number, 0);

  // Applying the options again to the same record with kRaw sends OutputBaseName back to
  // file_base_name.
  o.name_mode = NameMode::kRaw;
  cli::ApplyHostChoices(o, &site);
  EXPECT_EQ(cli::OutputBaseName(site), "raw");
}

// With one raw file, the --log path is used as given. With two or more, the raw file's stem goes
// in before the log's extension: run.log and site01 give run.site01.log. With no extension, the
// stem is appended: run and site02.DAT give run.site02, with the .DAT dropped.
TEST(CommandOptionsTest, EachRawFileOfManyGetsItsOwnLog) {
  EXPECT_EQ(cli::LogFileFor("logs/run.log", "data/site01.dat", 1), "logs/run.log");
  EXPECT_EQ(cli::LogFileFor("logs/run.log", "data/site01.dat", 2), "logs/run.site01.log");
  EXPECT_EQ(cli::LogFileFor("run", "site02.DAT", 3), "run.site02");
}

}  // namespace
}  // namespace zodadoz::testing
