#include "convert/convert_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_paths.h"
#include "common/input_files.h"
#include "common/parallel_jobs.h"
#include "common/progress.h"
#include "common/usage_error.h"
#include "convert/exchange_outputs.h"
#include "convert/host_choices.h"
#include "host_session/host_session.h"
#include "prefilter/filtered_copy.h"

namespace zodadoz::cli {

namespace {

// With --quiet the library's notices of created files go nowhere; its
// warnings and errors still reach standard error.
class QuietStdout {
 public:
  explicit QuietStdout(bool quiet) {
    if (!quiet) return;
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0) return;
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_ = -1;
};

struct ConvertPlan {
  const ConvertOptions* options = nullptr;
  std::string output_prefix;  // the folder with its trailing separator
  host::SessionFiles lists;   // the list files; the rest is set per raw file
  std::size_t file_count = 0;
  bool show_progress = false;
};

void Error(const std::string& raw_file, const std::string& what) {
  std::fprintf(stderr, "zodadoz: error: %s: %s\n", raw_file.c_str(), what.c_str());
}

std::string WhereMessagesAre(const host::SessionFiles& files) {
  return files.log_file ? "see " + *files.log_file : "see the messages above";
}

// Runs one writer and checks that it produced `outputs`. The library
// reports an output file it could not create only as a message, so the files
// of an earlier run are removed first (the writer would empty them anyway)
// and must be there again afterwards.
bool RunWriter(host::HostSession* session, bool (host::HostSession::*writer)(),
               const std::vector<std::string>& outputs, const std::string& raw_file,
               const char* what) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  for (const std::string& path : outputs) {
    if (fs::is_regular_file(fs::symlink_status(path, ignored))) fs::remove(path, ignored);
  }
  bool written = (session->*writer)();
  for (const std::string& path : outputs) written = written && fs::is_regular_file(path, ignored);
  if (!written) {
    Error(raw_file,
          std::string(what) + " not written (" + WhereMessagesAre(session->files()) + ")");
  }
  return written;
}

int ConvertFile(const ConvertPlan& plan, const std::string& raw_file) {
  const ConvertOptions& o = *plan.options;
  host::SessionFiles files = plan.lists;
  files.output_prefix = plan.output_prefix;
  if (o.log_file) files.log_file = LogFileFor(*o.log_file, raw_file, plan.file_count);

  FilteredCopy copy;
  files.raw_file = raw_file;
  if (o.filter.Active()) {
    FilterReport report;
    std::string error;
    if (!copy.Create(raw_file, o.filter, &report, &error)) {
      std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
      return 1;
    }
    files.raw_file = copy.path();
    if (!o.quiet) {
      std::printf("zodadoz: %s: %s\n", raw_file.c_str(),
                  DescribeFilterReport(report, o.filter).c_str());
    }
  }

  QuietStdout quiet(o.quiet);
  host::HostSession session(files);
  bool decoded;
  {
    const std::string name = std::filesystem::path(raw_file).filename().string();
    DecodeProgress progress(files.raw_file, name, plan.show_progress);
    decoded = session.Decode();
  }
  if (!decoded) {
    Error(raw_file, "not converted (" + WhereMessagesAre(files) + ")");
    return 1;
  }
  ApplyHostChoices(o, &session.site_info());
  const std::string stem = plan.output_prefix + OutputBaseName(session.site_info());
  const std::string rinex_stem = stem + "." + session.site_info().year_2digit;
  bool ok = true;
  if (o.write_rinex && o.exchange.Active()) {
    ok = WriteExchangeRinex(&session, o, plan.output_prefix, raw_file) && ok;
  } else if (o.write_rinex) {
    ok = RunWriter(&session, &host::HostSession::WriteRinex, {rinex_stem + "o", rinex_stem + "n"},
                   raw_file, "RINEX files") &&
         ok;
  }
  if (o.write_report && o.exchange.gzip) {
    ok = WriteGzipReport(&session, o, plan.output_prefix, raw_file) && ok;
  } else if (o.write_report) {
    ok = RunWriter(&session, &host::HostSession::WriteReport, {stem + ".log"}, raw_file,
                   "SV information report") &&
         ok;
  }
  return ok ? 0 : 1;
}

}  // namespace

int RunConvert(const ConvertOptions& options) {
  const ExpandedInputs inputs = ExpandRawFiles(options.raw_files);
  for (const std::string& error : inputs.errors) {
    std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
  }
  if (options.name_mode == NameMode::kUser && inputs.files.size() > 1) {
    throw UsageError("--name NAME names the output of a single raw data file");
  }

  ConvertPlan plan;
  plan.options = &options;
  std::error_code error;
  std::filesystem::create_directories(options.output_directory, error);
  if (error || !std::filesystem::is_directory(options.output_directory, error)) {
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
  plan.show_progress = !options.quiet && !parallel && isatty(STDERR_FILENO);

  const int result = RunJobs(plan.file_count, options.jobs,
                             [&](std::size_t i) { return ConvertFile(plan, inputs.files[i]); });
  return inputs.errors.empty() ? result : 1;
}

}  // namespace zodadoz::cli
