// One host's view of a conversion for the hardening tests: the program's
// host session over a raw data file written to a fresh directory, with the
// bundled list files and a log file there; outputs go to the same directory.
#pragma once

#include <string>

#include "codec/byte_writers.h"
#include "host_session/host_session.h"
#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {

std::string BundledList(const char* name);  // a file of data/

// The directory comes first, so that the session's names can be made from it.
struct SessionDirectory {
  TempDir dir;
};

class ConversionSession : private SessionDirectory, public host::HostSession {
 public:
  explicit ConversionSession(const codec::Bytes& raw);

  // What each worker returned (0 or -1).
  int Decode() { return Run(GetSVInfoKTR); }
  int Convert() { return Run(ConvertRinexKTR); }
  int Report() { return Run(MakeSVInfoKTR); }

  // The log file's name and contents.
  const std::string& LogPath() const { return *files().log_file; }
  std::string Log() const { return ReadFile(LogPath()); }
  std::string OutputDirectory() const { return dir.path() + "/"; }
  std::string OutputFile(const std::string& name) const { return dir.File(name); }
};

// Every epoch's records and every PRN entry's records are where their counts
// say, and the record total is the sum of the entries' counts.
bool StoresConsistent(const KTR_OBS& obs, const KTR_EPH& eph);

}  // namespace zodadoz::testing
