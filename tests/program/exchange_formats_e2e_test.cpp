// The exchange formats end to end: RINEX 3 with long names, Compact RINEX and
// gzip streamed by the program, hourly sets. Compressed files must pass
// gzip's own test and restore, with our Compact RINEX reader, to the plain
// file of the same conversion line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "byte_sink.h"
#include "compact_rinex_reader.h"
#include "compression_error.h"
#include "program_fixture.h"

namespace zodadoz::testing {
namespace {

namespace fs = std::filesystem;

// Runs the command through popen and returns all it wrote to stdout. *status is set only when
// popen succeeded, so callers preset it to -1 and a failed launch reads as failure.
std::string Shell(const std::string& command, int* status) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  // The output is read in 64 KiB chunks until fread returns 0.
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  *status = pclose(pipe);
  return text;
}

bool GzipTestPasses(const std::string& path) {
  int status = -1;
  // gzip -t checks the file without writing it out. Its messages are folded into the pipe and
  // dropped, so only the exit status counts.
  Shell("gzip -t '" + path + "' 2>&1", &status);
  return status == 0;
}

std::string Gunzip(const std::string& path) {
  int status = -1;
  // gzip -dc decompresses to stdout. A nonzero status is reported with the path, but the text is
  // still returned to the caller.
  std::string text = Shell("gzip -dc '" + path + "'", &status);
  EXPECT_EQ(status, 0) << path;
  return text;
}

// Feeds the Compact RINEX text line by line into the reader, which writes plain RINEX into the
// sink. Finish comes after the last line and before the sink's text is read.
std::string RestoreCompactRinex(const std::string& text) {
  compression::StringSink sink;
  compression::CompactRinexReader reader(&sink);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) reader.ReadLine(line);
  reader.Finish();
  return sink.text();
}

// The lines without trailing blanks, as the Compact RINEX tools give them,
// leaving out the line that dates the conversion.
std::vector<std::string> Comparable(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The PGM / RUN BY / DATE line dates each conversion, so it differs between runs and is
    // skipped.
    if (line.find("PGM / RUN BY / DATE") != std::string::npos) continue;
    // For an all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is cleared.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// The names are sorted so the comparisons do not depend on directory order.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using ExchangeFormatsTest = ProgramTest;

// Hourly RINEX 3 sets: names, gzip's test, exact restoration, and the
// pieces' observations together equal the unsplit file's.
TEST_F(ExchangeFormatsTest, HourlyCompressedRinex3SetsRestoreAndConcatenate) {
  // Three runs into three folders: unsplit, plain hourly, and hourly with Hatanaka and gzip. The
  // plain hourly files are what each packed hour must restore to.
  const std::string whole = out().File("whole");
  const std::string plain = out().File("plain");
  const std::string packed = out().File("packed");
  for (const auto& [folder, extra] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {whole, {}},
           {plain, {"--split", "hour"}},
           {packed, {"--split", "hour", "--hatanaka", "--gzip"}}}) {
    std::vector<std::string> arguments = {"convert",
                                          "-o",
                                          folder,
                                          "--antenna-list",
                                          SurveyFile("antenna.lst"),
                                          "--receiver-list",
                                          SurveyFile("receiver.lst"),
                                          "--rinex-version",
                                          "3",
                                          "--no-report",
                                          "--country",
                                          "jpn",
                                          Sample()};
    // The extra options are appended after the sample operand, so options are also accepted after
    // operands.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const ProgramRun run = Run(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  // The survey runs from 01:57 to 02:03 GPS time on day 60 of 2026.
  EXPECT_EQ(FilesIn(whole), (std::vector<std::string>{"ZD0100JPN_R_20260600157_06M_01S_GO.rnx",
                                                      "ZD0100JPN_R_20260600157_06M_GN.rnx"}));
  // The hourly pieces are named by the hour they start (01:00, 02:00) and are 01H long, while the
  // whole file is named by its first epoch, 01:57, and a length of 06M.
  const std::vector<std::string> hours = {"ZD0100JPN_R_20260600100_01H",
                                          "ZD0100JPN_R_20260600200_01H"};
  EXPECT_EQ(FilesIn(packed),
            (std::vector<std::string>{hours[0] + "_01S_GO.crx.gz", hours[0] + "_GN.rnx.gz",
                                      hours[1] + "_01S_GO.crx.gz", hours[1] + "_GN.rnx.gz"}));

  std::vector<RinexEpoch> joined;
  for (const std::string& hour : hours) {
    // Only the observation file takes Compact RINEX (.crx.gz). The navigation file stays .rnx,
    // gzipped.
    const std::string crx = packed + "/" + hour + "_01S_GO.crx.gz";
    ASSERT_TRUE(GzipTestPasses(crx));
    const std::string text = ReadFile(plain + "/" + hour + "_01S_GO.rnx");
    EXPECT_EQ(Comparable(RestoreCompactRinex(Gunzip(crx))), Comparable(text)) << hour;
    const std::string nav = packed + "/" + hour + "_GN.rnx.gz";
    ASSERT_TRUE(GzipTestPasses(nav));
    EXPECT_EQ(Comparable(Gunzip(nav)), Comparable(ReadFile(plain + "/" + hour + "_GN.rnx")));
    // A line starting with G means each hour's plain navigation file carries GPS records after its
    // header.
    EXPECT_NE(ReadFile(plain + "/" + hour + "_GN.rnx").find("\nG"), std::string::npos);

    RinexObservationFile piece;
    std::string error;
    ASSERT_TRUE(ReadRinexObservation(text, &piece, &error)) << error;
    EXPECT_EQ(piece.header_counts, piece.body_counts);  // the header describes this file only
    // Columns 19 to 24 of TIME OF FIRST OBS hold the hour, so the pieces start in hours 1 and 2.
    EXPECT_EQ(piece.header_values.at("TIME OF FIRST OBS").substr(18, 6),
              hour == hours[0] ? "     1" : "     2");
    joined.insert(joined.end(), piece.epochs.begin(), piece.epochs.end());
  }
  RinexObservationFile unsplit;
  std::string error;
  ASSERT_TRUE(ReadRinexObservation(ReadFile(whole + "/ZD0100JPN_R_20260600157_06M_01S_GO.rnx"),
                                   &unsplit, &error))
      << error;
  // The joined count must equal kSurveyEpochs, so no epoch is lost or repeated at the hour
  // boundary.
  ASSERT_EQ(joined.size(), static_cast<std::size_t>(kSurveyEpochs));
  for (std::size_t e = 0; e < joined.size(); ++e) {
    ASSERT_EQ(joined[e].time, unsplit.epochs[e].time);
    ASSERT_EQ(joined[e].satellites, unsplit.epochs[e].satellites);
  }
}

// RINEX 2 files and the report through the library, compressed as written:
// nothing else is left in the folder.
TEST_F(ExchangeFormatsTest, Rinex2FilesAndReportCompressedAsTheLibraryWritesThem) {
  // Both runs write into the same folder: the plain one under the default name site01, the packed
  // one under "packed". In RINEX 2 the Compact observation file takes .26d in place of .26o.
  const ProgramRun plain = Convert({Sample()});
  ASSERT_EQ(plain.exit_code, 0) << plain.err;
  const ProgramRun packed = Convert({Sample(), "--hatanaka", "--gzip", "--name", "packed"});
  ASSERT_EQ(packed.exit_code, 0) << packed.err;
  EXPECT_EQ(FilesIn(out().path()),
            (std::vector<std::string>{"packed.26d.gz", "packed.26n.gz", "packed.log.gz",
                                      "site01.26n", "site01.26o", "site01.log"}));
  for (const char* name : {"packed.26d.gz", "packed.26n.gz", "packed.log.gz"}) {
    EXPECT_TRUE(GzipTestPasses(out().File(name))) << name;
  }
  EXPECT_EQ(Comparable(RestoreCompactRinex(Gunzip(out().File("packed.26d.gz")))),
            Comparable(ReadFile(out().File("site01.26o"))));
  EXPECT_EQ(Comparable(Gunzip(out().File("packed.26n.gz"))),
            Comparable(ReadFile(out().File("site01.26n"))));
  // Only the number of report lines is compared.
  EXPECT_EQ(Comparable(Gunzip(out().File("packed.log.gz"))).size(),
            Comparable(ReadFile(out().File("site01.log"))).size());
}

// RINEX 2 hourly sets: the station-day name with the hour letter, each file
// decoded from its own window, the pieces' observations together those of
// the unsplit file.
TEST_F(ExchangeFormatsTest, HourlyRinex2SetsTakeTheHourLetter) {
  // The first, unsplit run gives the 0 session in ZD010600. The hourly pieces put an hour letter
  // in that place.
  ASSERT_EQ(Convert({Sample(), "--name", "rinex", "--no-report"}).exit_code, 0);
  const ProgramRun run = Convert({Sample(), "--name", "rinex", "--split", "hour", "--no-report"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // 01:57 to 02:03: hours b and c of day 60.
  EXPECT_EQ(FilesIn(out().path()),
            (std::vector<std::string>{"ZD010600.26n", "ZD010600.26o", "ZD01060b.26n",
                                      "ZD01060b.26o", "ZD01060c.26n", "ZD01060c.26o"}));
  const RinexObservationFile whole = StrictObservations("ZD010600.26o");
  std::vector<RinexEpoch> joined;
  for (const char* name : {"ZD01060b.26o", "ZD01060c.26o"}) {
    const RinexObservationFile piece = StrictObservations(name);
    EXPECT_EQ(piece.header_counts, piece.body_counts) << name;
    joined.insert(joined.end(), piece.epochs.begin(), piece.epochs.end());
  }
  // The sizes are checked first so the loop's index is valid for both lists.
  ASSERT_EQ(joined.size(), whole.epochs.size());
  for (std::size_t e = 0; e < joined.size(); ++e) {
    ASSERT_EQ(joined[e].time, whole.epochs[e].time);
    ASSERT_EQ(joined[e].satellites, whole.epochs[e].satellites) << joined[e].time;
  }
}

TEST_F(ExchangeFormatsTest, RefusesOptionsOfTheWrongVersion) {
  // Each list is refused with exit code 2 and a message. --split hour alone is among them,
  // although the previous test accepts it with --name rinex. --country DE is refused where jpn was
  // taken.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--monument", "1"},
                                             {"--rinex-version", "3", "--country", "DE"},
                                             {"--rinex-version", "4"},
                                             {"--split", "week"},
                                             {"--split", "hour"}}) {
    std::vector<std::string> all = arguments;
    all.push_back(Sample());
    const ProgramRun run = Convert(all);
    EXPECT_EQ(run.exit_code, 2) << arguments[0];
    EXPECT_NE(run.err, "");
  }
  // None of the refused runs leaves any file in the output folder.
  EXPECT_TRUE(FilesIn(out().path()).empty());
}

}  // namespace
}  // namespace zodadoz::testing
