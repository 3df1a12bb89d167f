/*
 * Tests cli::ParseCommandLine, which reads the command word first and then its arguments, and
 * returns a CommandLine whose command field says which of the convert, info or simulate option
 * sets was filled. Most tests build the argument vector through the local Parse helper, which puts
 * the command word in front. Each test then checks either the parsed values or that a
 * cli::UsageError is thrown. The message test and the --version case call ParseCommandLine
 * directly, so they can pass an empty vector, an unknown command word or a bare option. Times
 * given as a date or as week:seconds are both checked as milliseconds: the week count times
 * calendar::kMillisecondsPerWeek, plus the offset into the week.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "common/usage_error.h"
#include "gps_calendar/gps_calendar.h"

namespace zodadoz::testing {
namespace {

using cli::Command;
using cli::CommandLine;
using cli::ConvertOptions;
using cli::NameMode;

// Takes the arguments by value so the command word can be put at the front without touching the
// caller's list, giving the command-first vector that ParseCommandLine reads.
CommandLine Parse(const char* command, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), command);
  return cli::ParseCommandLine(arguments);
}

TEST(CommandLineTest, ConvertTakesEveryOptionInEitherSpelling) {
  // The options mix attached values (-oout, --name=rinex, --receiver-list=rcv.lst) with values in
  // the next argument. The final '--' ends option parsing, so '-b.dat' becomes a second raw file
  // and is not read as an unknown short option.
  const CommandLine line = Parse("convert", {"-oout",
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
                                             "1.25",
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
  // ASSERT rather than EXPECT, so the reads of line.convert below stop if another command was
  // chosen.
  ASSERT_EQ(line.command, Command::kConvert);
  const ConvertOptions& o = line.convert;
  EXPECT_EQ(o.output_directory, "out");
  EXPECT_EQ(o.raw_files, (std::vector<std::string>{"a.dat", "-b.dat"}));
  EXPECT_EQ(o.name_mode, NameMode::kRinex);
  EXPECT_EQ(o.run_by, "Survey office");
  EXPECT_TRUE(o.doppler && o.apply_clock_offset && o.quiet);
  EXPECT_FALSE(o.write_rinex);
  // Only --no-rinex was given, so write_report keeps its true setting; the options test also
  // passes --no-report and sees both false.
  EXPECT_TRUE(o.write_report);
  EXPECT_EQ(o.antenna_list, "ant.lst");
  EXPECT_EQ(o.receiver_list, "rcv.lst");
  EXPECT_EQ(o.log_file, "run.log");
  EXPECT_EQ(o.jobs, 3u);
  EXPECT_EQ(o.overrides.marker_name, "PILLAR 7");
  EXPECT_EQ(o.overrides.marker_number, "P7");
  EXPECT_EQ(o.overrides.observer, "ME");
  EXPECT_EQ(o.overrides.agency, "US");
  EXPECT_EQ(o.overrides.antenna_height, 1.25);
  // The test expects 2026-03-01T00:00:10 to lie 10 s into GPS week 2408, so both spellings land in
  // one week: from is 10 s = 10000 ms past the week's start, and to is 20 s = 20000 ms.
  EXPECT_EQ(o.filter.from, 2408 * calendar::kMillisecondsPerWeek + 10000);
  EXPECT_EQ(o.filter.to, 2408 * calendar::kMillisecondsPerWeek + 20000);
  // --decimate is read in seconds and stored in milliseconds: 0.5 s becomes 500.
  EXPECT_EQ(o.filter.decimate, 500);
  // The two --exclude options add up: "4,31" and "7" set three PRNs, whereas a repeated -o keeps
  // only its last value.
  EXPECT_EQ(o.filter.excluded.count(), 3u);
  EXPECT_TRUE(o.filter.excluded.test(4) && o.filter.excluded.test(31) && o.filter.excluded.test(7));
  EXPECT_TRUE(o.filter.skip_corrupt);
}

TEST(CommandLineTest, RefusesCommandLinesItCannotCarryOut) {
  // Each vector holds only the arguments after 'convert'. The --from/--to pair is refused although
  // each time parses on its own, so their order is checked once both have been read.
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
  // PrintToString puts the offending argument list into the failure message, because every case
  // fails at this one line.
  for (const auto& arguments : convert_errors) {
    EXPECT_THROW(Parse("convert", arguments), cli::UsageError)
        << ::testing::PrintToString(arguments);
  }
  // info needs exactly one raw file: both zero and two are refused.
  EXPECT_THROW(Parse("info", {}), cli::UsageError);
  EXPECT_THROW(Parse("info", {"a.dat", "b.dat"}), cli::UsageError);
  // simulate refuses a missing -o, an interval of 0.01 s (below the 0.05 s floor named in the
  // message test), zero hours, and a bare operand instead of -o FILE.
  EXPECT_THROW(Parse("simulate", {"--hours", "1"}), cli::UsageError);  // no -o
  EXPECT_THROW(Parse("simulate", {"-o", "x.dat", "--interval", "0.01"}), cli::UsageError);
  EXPECT_THROW(Parse("simulate", {"-o", "x.dat", "--hours", "0"}), cli::UsageError);
  EXPECT_THROW(Parse("simulate", {"x.dat"}), cli::UsageError);
}

// The messages name the option and what it needs, in the program's words.
TEST(CommandLineTest, UsageErrorsSayWhatIsWrong) {
  // Every vector here starts with the command word, so the first two cases reach the command
  // lookup itself. Messages are compared whole. A few cases show how the text is built:
  // '--bogus=1' is reported without its value, '-o' is named by its long spelling, the empty item
  // after "3," shows as '', and the empty --run-by is reported by its length, 0.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"convert", "a.dat", "--bogus=1"}, "unknown option '--bogus'"},
      {{"convert", "a.dat", "-x"}, "unknown option '-x'"},
      {{"convert"}, "convert: no raw data file given"},
      {{"convert", "a.dat", "-o"}, "option '--output-dir' needs a value"},
      {{"convert", "a.dat", "--doppler=yes"}, "option '--doppler' takes no value"},
      {{"convert", "a.dat", "-j", "65"}, "--jobs: expected a whole number from 1 to 64, got '65'"},
      {{"convert", "a.dat", "--exclude", "3,"},
       "--exclude: expected a whole number from 1 to 32, got ''"},
      {{"convert", "a.dat", "--to", "noon"},
       "--to: expected a GPS time such as 2026-03-01T00:00:00 or 2408:86400, got 'noon'"},
      {{"convert", "a.dat", "--from", "2408:100", "--to", "2408:50"}, "--from is later than --to"},
      {{"convert", "a.dat", "--antenna-height", "4e7"},
       "--antenna-height: expected a height from 0 to 100 m, got '4e7'"},
      {{"convert", "a.dat", "--run-by", ""},
       "--run-by: expected 1 to 20 printable ASCII characters (the width of the RINEX field), got "
       "0"},
      {{"convert", "a.dat", "--name", "out/SITE"},
       "--name: a name, not a path: use --output-dir for the folder"},
      {{"info", "a.dat", "b.dat"}, "info: give exactly one raw data file"},
      {{"simulate", "-o", "x.dat", "--interval", "7200"},
       "--interval: expected 0.05 to 3600 seconds"},
      {{"simulate", "-o", "x.dat", "stray"}, "simulate: unexpected argument 'stray' (use -o FILE)"},
      {{"simulate", "--hours", "1"}, "simulate: name the raw data file to write with -o FILE"},
  };
  // The explicit ADD_FAILURE catches a line that is accepted, which the catch alone would let
  // pass. Any exception other than UsageError is not caught here, so it escapes and fails the
  // test.
  for (const auto& [arguments, message] : cases) {
    try {
      cli::ParseCommandLine(arguments);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(arguments);
    } catch (const cli::UsageError& error) {
      EXPECT_EQ(error.what(), message) << ::testing::PrintToString(arguments);
    }
  }
}

TEST(CommandLineTest, InfoAndSimulateTakeTheirValues) {
  // The info options come before the operand, and --json is a flag that takes no value.
  CommandLine line = Parse("info", {"--json", "--antenna-list", "a.lst", "day.dat"});
  ASSERT_EQ(line.command, Command::kInfo);
  EXPECT_EQ(line.info.raw_file, "day.dat");
  EXPECT_TRUE(line.info.json);
  EXPECT_EQ(line.info.antenna_list, "a.lst");

  // Worked values: --hours 0.5 is 1800 s, which is 1,800,000 ms. --interval 0.05 is 50 ms, the
  // lowest accepted. The seed is 2^64-1, so the full unsigned 64-bit range parses. --start 2408:60
  // is 60000 ms into week 2408. -o comes last, so options may follow one another in any order.
  line = Parse("simulate", {"--hours", "0.5", "--interval", "0.05", "--seed",
                            "18446744073709551615", "--start", "2408:60", "-o", "x.dat"});
  ASSERT_EQ(line.command, Command::kSimulate);
  EXPECT_EQ(line.simulate.output, "x.dat");
  EXPECT_EQ(line.simulate.duration, 1800 * 1000);
  EXPECT_EQ(line.simulate.interval, 50);
  EXPECT_EQ(line.simulate.seed, UINT64_MAX);
  EXPECT_EQ(line.simulate.start, 2408 * calendar::kMillisecondsPerWeek + 60000);
}

// One command per run: a folder named like a command is a raw data file
// operand, and an option given twice keeps its last value.
TEST(CommandLineTest, OperandsNamedLikeCommandsAndRepeatedOptions) {
  // After the command word, 'info' and 'simulate' are plain operands. Of the two -o values, the
  // second replaces the first.
  const CommandLine line = Parse("convert", {"info", "-o", "first", "-o", "second", "simulate"});
  ASSERT_EQ(line.command, Command::kConvert);
  EXPECT_EQ(line.convert.raw_files, (std::vector<std::string>{"info", "simulate"}));
  EXPECT_EQ(line.convert.output_directory, "second");
  // --help after convert makes the whole line kHelp even though a raw file is present.
  EXPECT_EQ(Parse("convert", {"--help", "a.dat"}).command, Command::kHelp);
  // --version is accepted in the place of the command word.
  EXPECT_EQ(cli::ParseCommandLine({"--version"}).command, Command::kVersion);
}

}  // namespace
}  // namespace zodadoz::testing
