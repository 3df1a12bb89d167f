// The RINEX files and the report in the exchange formats: RINEX 3.04 with
// long names written by the program, the library's RINEX 2.10 files and
// report passed through Compact RINEX and gzip as they are written, daily
// and hourly sets. Every file is complete or absent.
#pragma once

#include <string>

#include "convert/convert_options.h"
#include "host_session/host_session.h"

namespace zodadoz::cli {

// The observation and navigation files as the exchange options ask, after
// the decode and the host's choices. False, with the reason on standard
// error, when any file could not be written.
bool WriteExchangeRinex(host::HostSession* session, const ConvertOptions& options,
                        const std::string& output_prefix, const std::string& raw_file);

// The SV information report gzipped as the library writes it.
bool WriteGzipReport(host::HostSession* session, const ConvertOptions& options,
                     const std::string& output_prefix, const std::string& raw_file);

}  // namespace zodadoz::cli
