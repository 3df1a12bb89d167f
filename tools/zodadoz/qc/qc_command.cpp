/*
 * Runs the qc command over each expanded raw file and works out the exit status. For each file,
 * CheckFile stages the HTML page, opens the optional log, and makes a filtered copy when
 * pre-filter options are given. It then decodes through a HostSession while showing progress and
 * forwards the library's messages through the relay. Finally it computes the quality and prints
 * it, returns it as JSON, or commits the page. The interrupt message is set before staging and
 * cleared only once the page is committed.
 */
#include "qc/qc_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/data_paths.h"
#include "common/input_files.h"
#include "common/interrupt.h"
#include "common/message_relay.h"
#include "common/progress.h"
#include "common/scratch_file.h"
#include "common/staged_output.h"
#include "host_session/host_session.h"
#include "prefilter/filtered_copy.h"
#include "qc/session_check.h"
#include "quality/html_report.h"
#include "quality/json_report.h"
#include "quality/text_summary.h"

namespace zodadoz::cli {

namespace {

namespace fs = std::filesystem;

void Error(const std::string& raw_file, const std::string& what) {
  std::fprintf(stderr, "zodadoz: error: %s: %s\n", raw_file.c_str(), what.c_str());
}

// With one file and an --html path that is not a folder, the page goes to that path. Otherwise it
// goes into the folder as the raw file's stem plus .qc.html, so out with a/site1.raw gives
// out/site1.qc.html.
std::string PagePath(const QcOptions& o, const std::string& raw_file, std::size_t file_count) {
  if (file_count == 1 && !fs::is_directory(*o.html)) return *o.html;
  return (fs::path(*o.html) / (fs::path(raw_file).stem().string() + ".qc.html")).string();
}

// Deleter for the log's unique_ptr, so the log is closed on every return from CheckFile.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// JSON of one file; several files make a JSON array.
int CheckFile(const QcOptions& o, const std::string& raw_file, std::size_t file_count,
              std::string* json) {
  // The page is staged first, so that an existing one fails the file before
  // the work of decoding it.
  std::optional<StagedOutput> staged;
  std::string page_path;
  if (o.html) {
    page_path = PagePath(o, raw_file, file_count);
    // Said before the staging folder exists, so that a signal at any moment
    // from here on names the file.
    SetInterruptMessage("zodadoz: error: " + raw_file + ": interrupted; no page written\n");
    staged.emplace(fs::path(page_path).parent_path().string(), fs::path(raw_file).stem().string(),
                   o.force);
    std::string error;
    if (!staged->Open(&error)) {
      Error(raw_file, error);
      return 1;
    }
    // The page is registered before Existing is read, so an existing page is reported now rather
    // than at commit.
    staged->Stage(page_path);
    if (!staged->Existing().empty()) {
      Error(raw_file, page_path + " exists already (--force replaces it)");
      return 1;
    }
  }
  host::SessionFiles files;
  files.output_prefix = "./";  // nothing is written through the library
  files.antenna_list = o.antenna_list.empty() ? BundledListFile("antenna.lst") : o.antenna_list;
  files.receiver_list = o.receiver_list.empty() ? BundledListFile("receiver.lst") : o.receiver_list;
  files.raw_file = raw_file;
  // The library's messages reach the user's log or the terminal through the
  // relay, as convert's do.
  std::unique_ptr<std::FILE, FileCloser> user_log;
  // Where the decode error sends the user: the terminal's messages by default, or the log file
  // when one is given.
  std::string where = "see the messages above";
  if (o.log_file) {
    const std::string log = LogFileFor(*o.log_file, raw_file, file_count);
    // The log is never the raw file or the page.
    for (const std::string& other : {raw_file, page_path}) {
      std::error_code ignored;
      // Both a lexical match and filesystem equivalence are tested: the first catches a path not
      // yet created, the second another spelling of an existing file. Errors from equivalent are
      // ignored.
      if (!other.empty() &&
          (fs::path(log).lexically_normal() == fs::path(other).lexically_normal() ||
           fs::equivalent(log, other, ignored))) {
        std::string message = "the log " + log;
        message.append(" would replace ").append(other);
        Error(raw_file, message);
        return 1;
      }
    }
    user_log.reset(std::fopen(log.c_str(), "w"));
    if (!user_log) {
      Error(raw_file, "cannot write the log " + log + ": " + std::strerror(errno));
      return 1;
    }
    where = "see " + log;
  }
  // With several files, each relayed message is labelled by its raw file; a single file needs no
  // label.
  MessageRelay relay(file_count > 1 ? raw_file : "", user_log.get(), o.quiet);
  const ScratchFile messages("qc");
  // The library writes its messages to a scratch file, which the relay forwards once decoding
  // ends.
  if (!messages.path().empty()) files.log_file = messages.path();
  FilteredCopy copy;
  if (o.filter.Active()) {
    FilterReport report;
    std::string error;
    if (!copy.Create(raw_file, o.filter, &report, &error)) {
      std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
      return 1;
    }
    // The session reads the filtered copy, which lives in copy until CheckFile returns and so
    // outlives the session declared after it.
    files.raw_file = copy.path();
    if (!o.quiet && !o.json) {
      std::printf("zodadoz: %s: %s\n", raw_file.c_str(),
                  DescribeFilterReport(report, o.filter).c_str());
    }
  }
  host::HostSession session(files);
  bool decoded;
  {
    const std::string name = fs::path(raw_file).filename().string();
    DecodeProgress progress(files.raw_file, name, !o.quiet && isatty(2) != 0);
    decoded = session.Decode();
  }
  relay.Forward(messages.path());
  relay.Finish();
  if (!decoded) {
    Error(raw_file, "cannot be decoded (" + where + ")");
    return 1;
  }
  const quality::SessionQuality q = CheckDecodedSession(session, o.mask_deg, o.position);
  const std::string name = fs::path(raw_file).filename().string();
  if (o.json) {
    *json = quality::FormatQualityJson(q);
  } else if (!o.quiet) {
    const std::string text = quality::FormatQualitySummary(name, q);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  if (o.html) {
    std::string error;
    // The page is written to its staged place, and only CommitAll puts it at page_path, so a
    // failure before then leaves no page behind.
    if (!WriteQualityDocument(staged->Stage(page_path), quality::FormatQualityPage(name, q),
                              &error)) {
      Error(raw_file, "cannot write " + page_path + ": " + error);
      return 1;
    }
    if (!staged->CommitAll(&error)) {
      Error(raw_file, error);
      return 1;
    }
    // Cleared after the commit, so a later signal does not claim that no page was written.
    SetInterruptMessage("");
    if (!o.quiet && !o.json) std::printf("zodadoz: wrote %s\n", page_path.c_str());
  }
  return 0;
}

}  // namespace

int RunQc(const QcOptions& options) {
  // An interrupted page goes with its temporary folder.
  InstallInterruptHandlers();
  // Input errors set the status to 1, but the files that were found are still checked.
  const ExpandedInputs inputs = ExpandRawFiles(options.raw_files);
  for (const std::string& error : inputs.errors) {
    std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
  }
  int status = inputs.errors.empty() ? 0 : 1;
  // Checked before any file is decoded, since several pages cannot share one file path.
  if (options.html && inputs.files.size() > 1 && !fs::is_directory(*options.html)) {
    std::fprintf(stderr, "zodadoz: error: --html %s: with several files, give a folder\n",
                 options.html->c_str());
    return 1;
  }
  std::vector<std::string> documents;
  for (const std::string& raw_file : inputs.files) {
    std::string json;
    if (CheckFile(options, raw_file, inputs.files.size(), &json) != 0) {
      status = 1;
    } else if (options.json) {
      documents.push_back(json);
    }
  }
  if (options.json) {
    std::string out;
    // A single checked file prints its document alone. Otherwise the documents form an array, each
    // stripped of its final newline and followed by a comma except the last, so a lone file that
    // failed gives an empty array.
    if (inputs.files.size() == 1 && documents.size() == 1) {
      out = documents.front();
    } else {
      out = "[\n";
      for (std::size_t i = 0; i < documents.size(); ++i) {
        std::string d = documents[i];
        if (!d.empty() && d.back() == '\n') d.pop_back();
        out += d + (i + 1 < documents.size() ? ",\n" : "\n");
      }
      out += "]\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return status;
}

}  // namespace zodadoz::cli
