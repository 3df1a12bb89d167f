/*
 * Runs the info command: it scans the raw file, decodes it (or a copy without corrupt frames)
 * through a host session with the library's messages relayed to the terminal, and prints the
 * collected facts as text or JSON. It returns 1 when a successful scan shows the file empty or
 * with compression set, when the copy fails, or when decoding fails, and 0 otherwise.
 */
#include "info/info_command.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/data_paths.h"
#include "common/interrupt.h"
#include "common/message_relay.h"
#include "common/scratch_file.h"
#include "host_session/host_session.h"
#include "info/info_report.h"
#include "prefilter/filtered_copy.h"
#include "prefilter/raw_file_scan.h"

namespace zodadoz::cli {

int RunInfo(const InfoOptions& options) {
  // The copy made for --skip-corrupt goes when the command is interrupted.
  InstallInterruptHandlers();
  RawFileScan scan;
  std::string error;
  const bool scanned = ScanRawFile(options.raw_file, &scan, &error);
  // A failed scan does not stop the command: decoding still runs, and the scan is then left out of
  // any error text.
  if (scanned && (scan.size == 0 || scan.compression)) {
    std::fprintf(stderr, "zodadoz: error: %s: %s\n", options.raw_file.c_str(),
                 DescribeMissingObservations(scan).c_str());
    return 1;
  }
  host::SessionFiles files;
  files.raw_file = options.raw_file;
  FilteredCopy copy;
  if (options.skip_corrupt) {
    FilterOptions filter;
    filter.skip_corrupt = true;
    FilterReport report;
    if (!copy.Create(options.raw_file, filter, &report, &error)) {
      std::fprintf(stderr, "zodadoz: error: %s\n", error.c_str());
      return 1;
    }
    // Only the session reads the copy; the file name shown and the size read by stat below still
    // come from the original path.
    files.raw_file = copy.path();
  }
  // Nothing is written: the output folder is never used.
  files.output_prefix = "./";
  files.antenna_list =
      options.antenna_list.empty() ? BundledListFile("antenna.lst") : options.antenna_list;
  files.receiver_list =
      options.receiver_list.empty() ? BundledListFile("receiver.lst") : options.receiver_list;
  // The library's messages reach the terminal through the relay, as
  // convert's do: at most ten of a kind.
  MessageRelay relay("", nullptr, options.quiet);
  // The library writes its messages into a scratch file, which is forwarded only after Decode
  // returns, so they appear before the error or the report; if the scratch file has no path,
  // log_file stays unset.
  const ScratchFile messages("info");
  if (!messages.path().empty()) files.log_file = messages.path();
  host::HostSession session(files);
  const bool decoded = session.Decode();
  relay.Forward(messages.path());
  relay.Finish();
  if (!decoded) {
    // Damage is described only when the original file was decoded, since the copy made for
    // --skip-corrupt has already lost the damaged frames. If no damage is found, the
    // missing-observation description is used, and the cause is appended as ": cause".
    std::string cause = scanned && !options.skip_corrupt ? DescribeDamage(scan) : "";
    if (cause.empty() && scanned) cause = DescribeMissingObservations(scan);
    std::fprintf(stderr, "zodadoz: error: %s: cannot be decoded%s (see the messages above)\n",
                 options.raw_file.c_str(), cause.empty() ? "" : (": " + cause).c_str());
    return 1;
  }
  struct stat info;
  // A failing stat gives a size of 0 instead of an error.
  const std::uint64_t size =
      stat(options.raw_file.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  const RawFileFacts facts =
      CollectFacts(options.raw_file, size, session.site_info(), session.bestpos(),
                   session.obs_info(), session.eph_store());
  const std::string text = options.json ? FormatFactsJson(facts) : FormatFactsText(facts);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace zodadoz::cli
