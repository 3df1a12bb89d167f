/*
 * Runs the convert command. RunConvert checks inputs, list files and logs up front, throwing
 * UsageError on a problem. It then prepares the output folder and a ConvertPlan shared by every
 * job, and RunJobs calls ConvertFile once per raw file, possibly in child processes. ConvertFile
 * scans the raw file, stages every output, decodes through HostSession while relaying the
 * library's messages from a scratch file, and has the library or the exchange writers write the
 * outputs. It then checks that each expected file appeared and commits them all or none. Each
 * failure prints one error line and returns 1.
 */
#include "convert/convert_command.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/data_paths.h"
#include "common/input_files.h"
#include "common/interrupt.h"
#include "common/message_relay.h"
#include "common/option_values.h"
#include "common/parallel_jobs.h"
#include "common/progress.h"
#include "common/staged_output.h"
#include "common/usage_error.h"
#include "convert/exchange_outputs.h"
#include "convert/host_choices.h"
#include "convert/session_claims.h"
#include "gps_calendar/gps_calendar.h"
#include "host_session/host_session.h"
#include "prefilter/filtered_copy.h"
#include "prefilter/raw_file_scan.h"
#include "qc/session_check.h"
#include "quality/html_report.h"
#include "quality/json_report.h"

namespace zodadoz::cli {

namespace {

namespace fs = std::filesystem;

// Built once in RunConvert and read by every ConvertFile call; child processes see it through
// fork.
struct ConvertPlan {
  const ConvertOptions* options = nullptr;
  std::string output_prefix;  // the folder with its trailing separator
  host::SessionFiles lists;   // the list files; the rest is set per raw file
  std::size_t file_count = 0;
  bool show_progress = false;
  // Points at RunConvert's SessionClaims, whose folder is empty unless jobs run in parallel with
  // --name rinex.
  SessionClaims* claims = nullptr;
};

void Error(const std::string& raw_file, const std::string& what) {
  std::fprintf(stderr, "zodadoz: error: %s: %s\n", raw_file.c_str(), what.c_str());
}

// Makes two spellings of one file compare equal: with working folder /w, "out/../out/a.log" and
// "./out/a.log" both give "/w/out/a.log". weakly_canonical also resolves links in the part that
// exists; if it yields nothing, the absolute path is used.
std::string Comparable(const std::string& path) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(path, ignored);
  const fs::path canonical = fs::weakly_canonical(absolute, ignored);
  return (canonical.empty() ? absolute : canonical).lexically_normal().string();
}

struct FileCloser {
  // Lets ConvertFile's user log close on every return.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// One output file of a conversion, with the words of its notice.
struct Output {
  std::string final_path;
  const char* notice;  // "created RINEX observation file: "
};

// The file of an output kind as the library names it in its warnings.
std::string FileOfKind(const std::string& kind, const std::vector<Output>& outputs) {
  // Example: "RINEX OBS file" with outputs "out/day.26o" and "out/day.26n" gives "day.26o". Any
  // kind other than OBS or NAV is matched by ".log". The first match wins, and the kind itself
  // comes back when none matches.
  const std::string ending = kind == "RINEX OBS file"   ? "o"
                             : kind == "RINEX NAV file" ? "n"
                                                        : ".log";  // "SV REPORT file"
  for (const Output& output : outputs) {
    const std::string& path = output.final_path;
    if (path.size() >= ending.size() &&
        path.compare(path.size() - ending.size(), ending.size(), ending) == 0) {
      return fs::path(path).filename().string();
    }
  }
  return kind;
}

// The quality check's page and figures of the session, written to their
// staged files; false with `cause` set.
bool WriteQualityFiles(const host::HostSession& session, const std::string& raw_file,
                       const std::vector<Output>& outputs, StagedOutput* staged,
                       std::string* cause) {
  const quality::SessionQuality q = CheckDecodedSession(session, std::nullopt, std::nullopt);
  const std::string name = fs::path(raw_file).filename().string();
  // texts[i] pairs with outputs[i], so outputs must list the page first and the figures second, at
  // most two.
  const std::string texts[] = {quality::FormatQualityPage(name, q), quality::FormatQualityJson(q)};
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    std::string error;
    // Stage returns the temporary path ConvertFile already staged for this output.
    if (!WriteQualityDocument(staged->Stage(outputs[i].final_path), texts[i], &error)) {
      const std::string file = fs::path(outputs[i].final_path).filename().string();
      // A full disk is recognised by comparing the error text with the system's text for ENOSPC.
      if (error == std::strerror(ENOSPC)) {
        *cause = "disk full writing " + file;
      } else {
        *cause = "cannot write " + file;
        cause->append(": ").append(error);
      }
      return false;
    }
  }
  return true;
}

// Why the writers failed, in words a person can act on.
std::string WriteFailureCause(const MessageRelay& relay, const std::vector<Output>& outputs,
                              const std::string& what, const std::string& where) {
  const std::optional<FailedWrite>& failed = relay.failed_write();
  if (!failed) {
    // On a full disk even the library's messages may be lost.
    struct statvfs disk;
    // outputs must not be empty; both callers pass it only after the library was asked for a file
    // it lists. An empty parent falls back to the working folder.
    const std::string folder = fs::path(outputs.front().final_path).parent_path().string();
    // f_bavail of zero means no blocks are left to this user, so the lost message is put down to a
    // full disk.
    if (statvfs(folder.empty() ? "." : folder.c_str(), &disk) == 0 && disk.f_bavail == 0) {
      return "disk full writing into " + folder;
    }
    return what + " not written (" + where + ")";
  }
  const std::string file = FileOfKind(failed->output_kind, outputs);
  if (failed->cause == std::strerror(ENOSPC)) return "disk full writing " + file;
  return "cannot write " + file + ": " + failed->cause;
}

// The base name with the session character chosen for --name rinex; the
// marker name given on the command line stands for the recorded one.
bool ChooseSessionName(const ConvertPlan& plan, KTR_SITE_INFO* site, std::string* error) {
  const ConvertOptions& o = *plan.options;
  // The recorded name may lack a terminator, so at most seven characters are read and a shorter
  // name is padded: "ABC" becomes "ABC0000".
  std::string seven(site->rinex_short_name, strnlen(site->rinex_short_name, 7));
  seven.resize(7, '0');
  if (o.overrides.marker_name)
    seven = StationCharacters(*o.overrides.marker_name) + seven.substr(4);
  const std::string yy(site->year_2digit, strnlen(site->year_2digit, 2));
  std::vector<std::string> suffixes = {"." + yy + "o", "." + yy + "n", ".log"};
  if (o.write_quality) {
    // With an empty stem these give the quality files' suffixes, so every file the session would
    // create is checked for each candidate name.
    suffixes.push_back(QualityPagePath(""));
    suffixes.push_back(QualityJsonPath(""));
  }
  const std::optional<std::string> name =
      NextSessionName(seven, plan.output_prefix, suffixes, o.force, plan.claims);
  if (!name) {
    *error = "all ten sessions " + seven + "0 to " + seven +
             "9 exist already (--force replaces "
             "them)";
    return false;
  }
  // Zeroed first so no character of a longer recorded name survives after the chosen one.
  std::memset(site->rinex_short_name, 0, sizeof site->rinex_short_name);
  std::memcpy(site->rinex_short_name, name->data(), name->size());
  return true;
}

int ConvertFile(const ConvertPlan& plan, const std::string& raw_file) {
  const ConvertOptions& o = *plan.options;
  SetInterruptMessage("zodadoz: error: " + raw_file + ": interrupted; no output written\n");
  // A file that cannot be read is left to the library, which says so; the
  // failure then gives the system's reason.
  RawFileScan scan;
  std::string scan_error;
  const bool scanned = ScanRawFile(raw_file, &scan, &scan_error);
  // An empty or compressed raw file is refused before any folder is made. A failed scan goes on,
  // and its error is used only if decoding fails.
  if (scanned && (scan.size == 0 || scan.compression)) {
    Error(raw_file, DescribeMissingObservations(scan));
    return 1;
  }
  // The raw file's stem labels the hidden folder: day.raw gives .day.zodadoz-XXXXXX in the output
  // folder.
  StagedOutput staged(plan.output_prefix, fs::path(raw_file).stem().string(), o.force);
  std::string error;
  if (!staged.Open(&error)) {
    Error(raw_file, error);
    return 1;
  }

  FilePointer user_log;
  // where tells the reader where the library's messages went; with --log it names the log.
  std::string where = "see the messages above";
  if (o.log_file) {
    const std::string log = LogFileFor(*o.log_file, raw_file, plan.file_count);
    user_log.reset(std::fopen(log.c_str(), "w"));
    if (!user_log) {
      Error(raw_file, "cannot write the log " + log + ": " + std::strerror(errno));
      return 1;
    }
    where = "see " + log;
  }
  // Messages carry the raw file's name only when several files are converted.
  MessageRelay relay(plan.file_count > 1 ? raw_file : "", user_log.get(), o.quiet);

  host::SessionFiles files = plan.lists;
  // The library writes its outputs straight into the hidden folder, and its messages into a
  // scratch file there that the relay forwards and the folder's removal deletes.
  files.output_prefix = staged.folder();
  const std::string messages = staged.Scratch("messages");
  files.log_file = messages;

  FilteredCopy copy;
  files.raw_file = raw_file;
  // With a filter, the library decodes a filtered copy that lives in copy until the function
  // returns; messages still name the original file.
  if (o.filter.Active()) {
    FilterReport report;
    if (!copy.Create(raw_file, o.filter, &report, &error)) {
      std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
      return 1;
    }
    files.raw_file = copy.path();
    // The window is blamed only when the scan found epochs, and the error gives the data's span.
    if (report.epochs_kept == 0 && scan.first_epoch && (o.filter.from || o.filter.to)) {
      Error(raw_file, "no observations: the --from/--to window lies outside the data (" +
                          calendar::FormatCalendar(*scan.first_epoch) + " to " +
                          calendar::FormatCalendar(*scan.last_epoch) + ")");
      return 1;
    }
    // With one raw file the relay adds no name; this line has always had it.
    relay.Notice((plan.file_count > 1 ? "" : raw_file + ": ") +
                 DescribeFilterReport(report, o.filter));
  }

  host::HostSession session(files);
  bool decoded;
  {
    const std::string name = fs::path(raw_file).filename().string();
    // The progress object ends with this block, so its line is cleared before the messages are
    // forwarded. It watches files.raw_file, which is the copy when filtering.
    DecodeProgress progress(files.raw_file, name, plan.show_progress);
    decoded = session.Decode();
  }
  relay.Forward(messages);
  relay.Finish();
  const std::string corrupt = o.filter.skip_corrupt ? "" : DescribeDamage(scan);
  if (!decoded) {
    relay.Finish();
    // The cause is the scan's failure, else the damage it found, else missing observations; an
    // empty cause leaves just "not converted".
    const std::string cause = !scanned           ? scan_error
                              : !corrupt.empty() ? corrupt
                                                 : DescribeMissingObservations(scan);
    Error(raw_file, "not converted" + (cause.empty() ? "" : ": " + cause) + " (" + where + ")");
    return 1;
  }
  if (!o.quiet && !corrupt.empty()) {
    std::fprintf(stderr, "zodadoz: %s: %s\n", raw_file.c_str(), corrupt.c_str());
  }
  if (!o.quiet && scan.truncated_tail > 0 && !o.filter.skip_corrupt) {
    std::fprintf(stderr, "zodadoz: %s ends inside a frame: last %zu bytes ignored\n",
                 raw_file.c_str(), scan.truncated_tail);
  }
  KTR_SITE_INFO& site = session.site_info();
  // Host choices are applied before naming, since both ChooseSessionName and OutputBaseName read
  // site.
  ApplyHostChoices(o, &site);
  if (o.name_mode == NameMode::kRinex && !ChooseSessionName(plan, &site, &error)) {
    relay.Finish();
    Error(raw_file, error);
    return 1;
  }
  const std::string stem = plan.output_prefix + OutputBaseName(site);
  // rinex_stem is the stem, a dot and the two-digit year; the observation and navigation files add
  // "o" and "n".
  const std::string rinex_stem = stem + "." + std::string(site.year_2digit, 2);
  // The library writes the plain RINEX 2 files and report itself; the
  // exchange formats are written by the program after it.
  const bool exchange_rinex = o.write_rinex && o.exchange.Active();
  const bool gzip_report = o.write_report && o.exchange.gzip;
  std::vector<Output> outputs;
  if (o.write_rinex && !exchange_rinex) {
    outputs.push_back({rinex_stem + "o", "created RINEX observation file: "});
    outputs.push_back({rinex_stem + "n", "created RINEX navigation file: "});
  }
  if (o.write_report && !gzip_report) outputs.push_back({stem + ".log", "created SV Info file: "});
  // The page first, then the figures, as WriteQualityFiles writes them.
  std::vector<Output> quality_outputs;
  if (o.write_quality) {
    quality_outputs.push_back({QualityPagePath(stem), "created quality check page: "});
    quality_outputs.push_back({QualityJsonPath(stem), "created quality check figures: "});
  }
  // Every output is staged before anything is written, so a log clash or an existing file stops
  // the conversion with nothing written.
  std::vector<Output> all_outputs = outputs;
  all_outputs.insert(all_outputs.end(), quality_outputs.begin(), quality_outputs.end());
  for (const Output& output : all_outputs) {
    // With --name rinex the names exist only now, so CheckNoClash cannot make this check.
    if (o.log_file && Comparable(output.final_path) ==
                          Comparable(LogFileFor(*o.log_file, raw_file, plan.file_count))) {
      relay.Finish();
      Error(raw_file, "the log would replace the output " + output.final_path +
                          "; no output "
                          "written");
      return 1;
    }
    staged.Stage(output.final_path);
  }
  // Existing returns nothing with --force; otherwise the first existing final path is reported.
  const std::vector<std::string> existing = staged.Existing();
  if (!existing.empty()) {
    relay.Finish();
    Error(raw_file, existing.front() + " exists already (--force replaces it); no output written");
    return 1;
  }

  bool ok = true;
  std::string cause;
  ExchangeStaging exchange;
  exchange.staged = &staged;
  // The exchange writers stage their own files through exchange.staged and list them in
  // exchange.files for the notices.
  if (exchange_rinex && !WriteExchangeRinex(&session, o, plan.output_prefix, raw_file, &exchange)) {
    cause = "RINEX files not written (" + where + ")";
  }
  // Each later step runs only while cause is empty, so the first failure is the one reported.
  if (cause.empty() && gzip_report &&
      !WriteGzipReport(&session, o, plan.output_prefix, raw_file, &exchange)) {
    cause = "SV information report not written (" + where + ")";
  }
  relay.Forward(messages);
  if (cause.empty() && o.write_rinex && !exchange_rinex) {
    ok = session.WriteRinex();
    relay.Forward(messages);
    // A write that returns true may still have reported a failed write in its messages, which the
    // relay recorded.
    if (!ok || relay.failed_write())
      cause = WriteFailureCause(relay, outputs, "RINEX files", where);
  }
  if (cause.empty() && o.write_report && !gzip_report) {
    ok = session.WriteReport();
    relay.Forward(messages);
    if (!ok || relay.failed_write()) {
      cause = WriteFailureCause(relay, outputs, "SV information report", where);
    }
  }
  if (cause.empty() && o.write_quality) {
    // WriteQualityFiles sets cause itself on failure, so its result is not needed.
    WriteQualityFiles(session, raw_file, quality_outputs, &staged, &cause);
  }
  // The library may report a file it could not create only as a message.
  for (const Output& output : outputs) {
    std::error_code ignored;
    // Stage returns the path staged earlier for this output, not a new one.
    const std::string staged_path = staged.Stage(output.final_path);
    if (cause.empty() && !fs::is_regular_file(staged_path, ignored)) {
      cause = fs::path(output.final_path).filename().string() + " not written (" + where + ")";
    }
  }
  // A failed commit leaves its reason in cause and falls through to the abandon path below.
  if (cause.empty() && !staged.CommitAll(&cause)) {
    // CommitAll has said which file.
  } else if (cause.empty()) {
    SetInterruptMessage("");
    relay.Finish();
    // Notices come only after the commit, in order: library files, exchange files, quality files.
    for (const Output& output : outputs) relay.Notice(output.notice + output.final_path);
    for (const ExchangeStaging::File& file : exchange.files) {
      relay.Notice("created " + file.what + ": " + file.final_path);
    }
    for (const Output& output : quality_outputs) {
      relay.Notice(output.notice + output.final_path);
    }
    SetInterruptMessage("");
    return 0;
  }
  staged.AbandonAll();
  relay.Finish();
  Error(raw_file, cause + "; no output written");
  SetInterruptMessage("");
  return 1;
}

// Whether `log` (comparable) is one of the files NAME.log, NAME.YYo,
// NAME.YYn or, with `quality`, NAME.qc.html and NAME.qc.json of `folder`
// (comparable).
bool IsOutputFile(const std::string& log, const std::string& folder, const std::string& name,
                  bool quality) {
  const fs::path path(log);
  if (path.parent_path() != fs::path(folder)) return false;
  const std::string file = path.filename().string();
  if (file == name + ".log") return true;
  if (quality && (file == QualityPagePath(name) || file == QualityJsonPath(name))) return true;
  const std::size_t n = name.size();
  // Example: name "day" matches "day.26o": seven characters, "day." first, two digits, then o or
  // n.
  return file.size() == n + 4 && file.compare(0, n + 1, name + ".") == 0 &&
         std::isdigit(static_cast<unsigned char>(file[n + 1])) &&
         std::isdigit(static_cast<unsigned char>(file[n + 2])) &&
         (file[n + 3] == 'o' || file[n + 3] == 'n');
}

// Two raw files that would write the same files, or the same log, and a log
// that would be one of the run's inputs or outputs are refused before
// anything is written.
void CheckNoClash(const ConvertOptions& o, const std::vector<std::string>& raw_files) {
  const std::string output_folder = Comparable(o.output_directory);
  std::map<std::string, std::string> output_names;
  std::map<std::string, std::string> logs;
  std::map<std::string, std::string> inputs;
  // Inputs are the raw files plus any list files named, keyed by comparable path.
  for (const std::string& raw_file : raw_files) inputs[Comparable(raw_file)] = raw_file;
  for (const std::string& list : {o.antenna_list, o.receiver_list}) {
    if (!list.empty()) inputs[Comparable(list)] = list;
  }
  for (const std::string& raw_file : raw_files) {
    if (o.name_mode == NameMode::kRaw) {
      // Without rinex naming, outputs take the stem, so "a/day.raw" and "b/day.raw" clash.
      const auto [it, fresh] = output_names.emplace(fs::path(raw_file).stem().string(), raw_file);
      if (!fresh) {
        throw UsageError(it->second + " and " + raw_file +
                         " would write the same output files (convert them into different "
                         "folders, or use --name rinex)");
      }
    }
    if (!o.log_file) continue;
    const std::string log = LogFileFor(*o.log_file, raw_file, raw_files.size());
    const std::string key = Comparable(log);
    const auto [it, fresh] = logs.emplace(key, raw_file);
    if (!fresh) {
      std::string message = "--log: " + it->second;
      message.append(" and ").append(raw_file).append(" would share the log ").append(log);
      throw UsageError(message);
    }
    if (inputs.count(key) != 0) {
      throw UsageError("--log: the log " + log + " would replace the input " + inputs[key]);
    }
    const std::string name =
        o.name_mode == NameMode::kUser ? o.user_name : fs::path(raw_file).stem().string();
    // With --name rinex, output names are unknown until decoding, and ConvertFile checks them
    // then.
    if (o.name_mode != NameMode::kRinex &&
        IsOutputFile(key, output_folder, name, o.write_quality)) {
      std::string message = "--log: the log " + log;
      message.append(" would replace an output of ").append(raw_file);
      throw UsageError(message);
    }
  }
}

// A log that can be created now; a file the check created goes again. A
// log in the output folder waits for the folder to be created.
void CheckLogWritable(const ConvertOptions& o, const std::vector<std::string>& raw_files) {
  if (!o.log_file) return;
  const std::string output_folder = Comparable(o.output_directory);
  for (const std::string& raw_file : raw_files) {
    const std::string log = LogFileFor(*o.log_file, raw_file, raw_files.size());
    std::error_code ignored;
    const fs::path folder = fs::path(Comparable(log)).parent_path();
    // A log in an output folder that does not exist yet cannot be tried here; RunConvert creates
    // the folder later.
    if (folder == fs::path(output_folder) && !fs::exists(folder, ignored)) continue;
    struct stat info;
    const bool existed = stat(log.c_str(), &info) == 0;
    // Append mode leaves an existing log's content untouched, and only a file this check created
    // is removed.
    std::FILE* file = std::fopen(log.c_str(), "a");
    if (file == nullptr) {
      throw UsageError("--log: cannot write " + log + ": " + std::strerror(errno));
    }
    std::fclose(file);
    if (!existed) std::remove(log.c_str());
  }
}

void PrintSummary(const ConvertOptions& o, const std::vector<std::string>& files,
                  const std::vector<int>& results) {
  if (files.size() < 2) return;
  std::size_t converted = 0;
  std::string failed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A job that never started (kJobNotRun) counts as failed.
    if (results[i] == 0) {
      ++converted;
    } else {
      failed += (failed.empty() ? "" : ", ") + files[i];
    }
  }
  if (failed.empty()) {
    // Success goes to standard output and is silenced by --quiet; failures always go to standard
    // error.
    if (!o.quiet) std::printf("zodadoz: converted %zu of %zu files\n", converted, files.size());
  } else {
    std::fprintf(stderr, "zodadoz: converted %zu of %zu files; failed: %s\n", converted,
                 files.size(), failed.c_str());
  }
}

}  // namespace

int RunConvert(const ConvertOptions& options) {
  // Expansion errors are printed after the checks below and make the status 1, but the files found
  // still convert.
  const ExpandedInputs inputs = ExpandRawFiles(options.raw_files);
  if (options.name_mode == NameMode::kUser && inputs.files.size() > 1) {
    throw UsageError("--name NAME names the output of a single raw data file");
  }
  // A list file given by name must be there: without it the headers would
  // lack the antenna and the height would stay unreduced.
  for (const auto& [option, path] : {std::pair{"--antenna-list", options.antenna_list},
                                     std::pair{"--receiver-list", options.receiver_list}}) {
    std::string file = path;
    // The ReadableFile validator is called directly; it takes a non-const string, hence the copy.
    const std::string problem = file.empty() ? "" : ReadableFile()(file);
    if (!problem.empty()) throw UsageError(std::string(option) + ": " + problem);
  }
  // Both checks throw UsageError before the output folder is made.
  CheckNoClash(options, inputs.files);
  CheckLogWritable(options, inputs.files);
  for (const std::string& error : inputs.errors) {
    std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
  }

  ConvertPlan plan;
  plan.options = &options;
  std::error_code error;
  fs::create_directories(options.output_directory, error);
  if (error || !fs::is_directory(options.output_directory, error)) {
    std::fprintf(stderr, "zodadoz: error: cannot create the output directory %s: %s\n",
                 options.output_directory.c_str(),
                 error ? error.message().c_str() : "not a directory");
    return 1;
  }
  plan.output_prefix = options.output_directory;
  if (plan.output_prefix.back() != '/') plan.output_prefix += '/';
  plan.lists.antenna_list =
      options.antenna_list.empty() ? BundledListFile("antenna.lst") : options.antenna_list;
  plan.lists.receiver_list =
      options.receiver_list.empty() ? BundledListFile("receiver.lst") : options.receiver_list;
  plan.file_count = inputs.files.size();
  const bool parallel = options.jobs > 1 && plan.file_count > 1;
  // Progress is drawn only when jobs run one at a time and standard error is a terminal.
  plan.show_progress = !options.quiet && !parallel && isatty(STDERR_FILENO);

  // Conversions in child processes share the names they take through files
  // in a hidden folder of the run.
  std::string claims_folder;
  // Only parallel jobs with --name rinex get a claims folder; otherwise SessionClaims gets an
  // empty one.
  if (parallel && options.name_mode == NameMode::kRinex) {
    claims_folder = plan.output_prefix + ".zodadoz-sessions-XXXXXX";
    if (mkdtemp(claims_folder.data()) == nullptr) {
      std::fprintf(stderr, "zodadoz: error: cannot create a temporary folder in %s: %s\n",
                   plan.output_prefix.c_str(), std::strerror(errno));
      return 1;
    }
  }
  SessionClaims claims(claims_folder);
  plan.claims = &claims;

  // Handlers are installed before any job, so RunJobs and the cleanup registrations see
  // interrupts.
  InstallInterruptHandlers();
  const std::vector<int> results = RunJobs(plan.file_count, options.jobs, [&](std::size_t i) {
    return ConvertFile(plan, inputs.files[i]);
  });
  if (!claims_folder.empty()) fs::remove_all(claims_folder, error);
  if (InterruptSignal() != 0) {
    std::fprintf(stderr, "zodadoz: interrupted\n");
    // The exit status is 128 plus the signal number, so SIGINT gives 130.
    return 128 + InterruptSignal();
  }
  PrintSummary(options, inputs.files, results);
  bool ok = inputs.errors.empty();
  // Any failed or unstarted job, or any expansion error, makes the status 1.
  for (const int result : results) ok = ok && result == 0;
  return ok ? 0 : 1;
}

}  // namespace zodadoz::cli
