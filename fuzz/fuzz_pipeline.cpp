// Raw data file to RINEX observation and navigation files and the SV
// information report, with the host's choices taken from the input's last
// byte.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

namespace {

const std::string& OutputDirectory() {
  static const std::string directory = [] {
    const std::string path = zodadoz::fuzz::ScratchPath("out");
    mkdir(path.c_str(), 0700);
    return path + "/";
  }();
  return directory;
}

void SetHostChoices(std::uint8_t choices, KTR_SITE_INFO* site) {
  site->file_name_mode = choices % 3;
  site->write_doppler = (choices >> 2) & 1;
  site->clock_offset_applied = (choices >> 3) & 1;
  site->has_run_by = (choices >> 4) & 1;
  if (site->has_run_by != 0) {
    static const char kRunBy[] = "FUZZ %s%n RUN";
    static_assert(sizeof kRunBy <= sizeof site->run_by);
    for (std::size_t i = 0; i < sizeof kRunBy; ++i) site->run_by[i] = kRunBy[i];
  }
  if (site->file_name_mode == 2) {
    static const char kUserName[] = "user";
    for (std::size_t i = 0; i < sizeof kUserName; ++i) site->user_file_name[i] = kUserName[i];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string raw = zodadoz::fuzz::ScratchPath("pipeline.dat");
  const auto bytes = zodadoz::fuzz::SealFrames(data, size);
  if (!zodadoz::fuzz::WriteScratchFile(raw, bytes.data(), bytes.size())) return 0;
  zodadoz::host::HostSession host(zodadoz::fuzz::FuzzSessionFiles(raw, OutputDirectory()));
  if (!host.Decode()) return 0;
  SetHostChoices(size > 0 ? data[size - 1] : 0, &host.site_info());
  host.WriteRinex();
  host.WriteReport();
  // Output names follow the input: without this the directory would fill.
  zodadoz::fuzz::EmptyDirectory(OutputDirectory());
  return 0;
}
