// The RINEX files and the report in the exchange formats: RINEX 3.04 with
// long names written by the program, the library's RINEX 2.10 files and
// report passed through Compact RINEX and gzip as they are written, daily
// and hourly sets. Every file is complete or absent.
#pragma once

#include <string>
#include <vector>

#include "common/staged_output.h"
#include "convert/convert_options.h"
#include "host_session/host_session.h"

namespace zodadoz::cli {

// Where the exchange files of one raw data file are staged, and those staged
// so far with what the user is told once they are in place.
struct ExchangeStaging {
  struct File {
    std::string final_path;
    std::string what;  // "RINEX observation file"
  };
  StagedOutput* staged = nullptr;
  std::vector<File> files;
};

// The observation and navigation files as the exchange options ask, after
// the decode and the host's choices, written under the staged names of
// `staging` (the caller commits or abandons them). False, with the reason on
// standard error, when any file could not be written.
bool WriteExchangeRinex(host::HostSession* session, const ConvertOptions& options,
                        const std::string& output_prefix, const std::string& raw_file,
                        ExchangeStaging* staging);

// The SV information report gzipped as the library writes it, staged alike.
bool WriteGzipReport(host::HostSession* session, const ConvertOptions& options,
                     const std::string& output_prefix, const std::string& raw_file,
                     ExchangeStaging* staging);

}  // namespace zodadoz::cli
