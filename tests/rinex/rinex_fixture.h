// Shared set-up of the RINEX writer tests: the records a conversion reads,
// two output files in a temporary directory, and small stores built in
// memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "rinex/rinex_files.h"
#include "site/list_file.h"
#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {

class RinexTest : public ::testing::Test {
 protected:
  // Opens (or empties) obs.txt and nav.txt as the two output files.
  void OpenOutputs();
  std::vector<std::string> ObsLines();
  std::vector<std::string> NavLines();
  // Antenna and receiver list files of the temporary directory.
  void UseListFiles(const std::string& antenna_list, const std::string& receiver_list);
  // Observation type codes of KTR_BESTPOS, in list order.
  void SetObservationTypes(std::initializer_list<std::uint8_t> codes);

  TempDir dir_;
  const LogSink log_{};  // standard error and output
  KTR_SITE_INFO site_{};
  KTR_BESTPOS bestpos_{};
  KTR_IONUTC ionutc_{};
  KTR_OBS_INFO obs_info_{};
  ListFiles lists_{nullptr, nullptr};
  OutputFile obs_file_{kRinexObservationMessages, log_};
  OutputFile nav_file_{kRinexNavigationMessages, log_};

 private:
  std::string antenna_list_;
  std::string receiver_list_;
};

// "yyyymmdd hh:mm:ssUTC", the date stamp of "PGM / RUN BY / DATE".
bool IsUtcStamp(const std::string& text);

// A record with every observation present and no flag set.
KTR_OBS_EPOCH_REC FullRecord(std::uint8_t prn);

// Epochs and their records, kept alive for the store that points into them.
class ObservationStoreBuilder {
 public:
  ObservationStoreBuilder& AddEpoch(std::uint32_t week, double seconds,
                                    std::vector<KTR_OBS_EPOCH_REC> records,
                                    double clock_offset = 0.0);
  // Records for the given PRNs, each FullRecord.
  static std::vector<KTR_OBS_EPOCH_REC> Records(std::initializer_list<std::uint8_t> prns);
  static std::vector<KTR_OBS_EPOCH_REC> RecordsForPrns(int first, int count);
  KTR_OBS* Store();

 private:
  std::vector<std::vector<KTR_OBS_EPOCH_REC>> records_;
  std::vector<KTR_OBS_EPOCH> epochs_;
  KTR_OBS store_{};
};

}  // namespace zodadoz::testing
