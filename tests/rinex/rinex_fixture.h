// Shared set-up of the RINEX writer tests: a fresh library context whose two
// RINEX handles write into a temporary directory, and small stores built in
// memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {

class RinexTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points the context's two RINEX handles at obs.txt and nav.txt.
  void OpenOutputs();
  std::vector<std::string> ObsLines();
  std::vector<std::string> NavLines();
  // A heap copy, as the worker preamble makes of the names it is given (the
  // cleanup frees it).
  static char* HeapCopy(const std::string& text);
  // Observation type codes of KTR_BESTPOS, in list order.
  static void SetObservationTypes(std::initializer_list<std::uint8_t> codes);

  TempDir dir_;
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
