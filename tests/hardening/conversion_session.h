// One host's view of a conversion: its records and stores, a raw data file
// and the bundled list files, a log file, and the three workers run the way
// a host runs them.
#pragma once

#include <cstdint>
#include <string>

#include "codec/byte_writers.h"
#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {

std::string BundledList(const char* name);  // a file of data/

class ConversionSession {
  TempDir dir_;  // first: the paths below are made from it

 public:
  // Writes `raw` to a fresh directory; outputs go to the same directory.
  explicit ConversionSession(const codec::Bytes& raw);
  ~ConversionSession();
  ConversionSession(const ConversionSession&) = delete;
  ConversionSession& operator=(const ConversionSession&) = delete;

  int Decode();
  int Convert();
  int Report();
  // DestroySVDataKTR, then fresh stores.
  void ResetStores();

  std::string Log() const { return ReadFile(log_); }
  const std::string& RawPath() const { return raw_; }
  const std::string& OutputDirectory() const { return output_directory_; }
  std::string OutputFile(const std::string& name) const { return dir_.File(name); }

  // Every path the workers are given; tests may point them elsewhere.
  std::string raw_;
  std::string output_directory_;
  std::string antenna_list_;
  std::string receiver_list_;
  std::string log_;

  KTR_SITE_INFO site_info{};
  KTR_BESTPOS bestpos{};
  KTR_IONUTC ionutc{};
  KTR_OBS_INFO obs_info{};
  KTR_EPH_INFO eph_info{};
  KTR_OBS obs{};
  KTR_EPH eph{};

 private:
  int Run(KTR_WORKER worker);
};

// Every epoch's records and every PRN entry's records are where their counts
// say, and the record total is the sum of the entries' counts.
bool StoresConsistent(const KTR_OBS& obs, const KTR_EPH& eph);

}  // namespace zodadoz::testing
