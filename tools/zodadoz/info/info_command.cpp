#include "info/info_command.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/data_paths.h"
#include "host_session/host_session.h"
#include "info/info_report.h"

namespace zodadoz::cli {

int RunInfo(const InfoOptions& options) {
  host::SessionFiles files;
  files.raw_file = options.raw_file;
  // Nothing is written: the output folder is never used.
  files.output_prefix = "./";
  files.antenna_list =
      options.antenna_list.empty() ? BundledListFile("antenna.lst") : options.antenna_list;
  files.receiver_list =
      options.receiver_list.empty() ? BundledListFile("receiver.lst") : options.receiver_list;
  host::HostSession session(files);
  if (!session.Decode()) {
    std::fprintf(stderr, "zodadoz: error: %s: cannot be decoded (see the messages above)\n",
                 options.raw_file.c_str());
    return 1;
  }
  struct stat info;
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
