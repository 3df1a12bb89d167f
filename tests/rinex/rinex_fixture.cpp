/*
 * Builds the inputs of the RINEX writer tests: two output files in the fixture's temporary
 * directory, list-file paths, observation types and in-memory observation stores.
 * ObservationStoreBuilder collects epochs and their record vectors, and Store then points each
 * epoch at its records. Call Store only after the last AddEpoch: a later push_back can move the
 * vectors those pointers refer to.
 */
#include "rinex/rinex_fixture.h"

#include <cstdio>
#include <cstring>

namespace zodadoz::testing {

void RinexTest::OpenOutputs() {
  ASSERT_TRUE(obs_file_.Open(dir_.File("obs.txt").c_str()));
  ASSERT_TRUE(nav_file_.Open(dir_.File("nav.txt").c_str()));
}

std::vector<std::string> RinexTest::ObsLines() {
  // Flushing first is needed: lines still held in the stream buffer would be missing from the file
  // that is read.
  obs_file_.Flush();
  return ReadLines(dir_.File("obs.txt"));
}

std::vector<std::string> RinexTest::NavLines() {
  nav_file_.Flush();
  return ReadLines(dir_.File("nav.txt"));
}

void RinexTest::UseListFiles(const std::string& antenna_list, const std::string& receiver_list) {
  antenna_list_ = antenna_list;
  receiver_list_ = receiver_list;
  // ListFiles keeps the c_str pointers of the two member strings, so the strings are assigned
  // first and live as long as the fixture. Pointers into the arguments would dangle once the call
  // returns.
  lists_ = ListFiles{antenna_list_.c_str(), receiver_list_.c_str()};
}

void RinexTest::SetObservationTypes(std::initializer_list<std::uint8_t> codes) {
  KTR_BESTPOS& bestpos = bestpos_;
  // Resetting the count means each call replaces the list and does not extend it.
  bestpos.obs_type_count = 0;
  for (std::uint8_t code : codes) bestpos.obs_types[bestpos.obs_type_count++] = code;
}

bool IsUtcStamp(const std::string& text) {
  const std::string pattern = "dddddddd dd:dd:ddUTC";
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' in the pattern needs a digit and every other character must match exactly; e.g.
    // "12345678 12:34:56UTC" passes, and anything with a twenty-first character fails at the size
    // check.
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

KTR_OBS_EPOCH_REC FullRecord(std::uint8_t prn) {
  KTR_OBS_EPOCH_REC rec{};
  rec.prn = prn;
  rec.has_l1_code = rec.has_l2_code = rec.has_l1_phase = rec.has_l2_phase = 1;
  rec.l1_phase_ok = rec.l2_phase_ok = 1;
  rec.has_l1_doppler = rec.has_l1_cn0 = rec.has_l2_cn0 = 1;
  rec.anti_spoofing = 2;
  rec.l1_code_kind = 1;
  rec.l2_code_kind = 4;
  // Every value is offset by the PRN so that satellites differ; e.g. PRN 3 gets an L1 pseudorange
  // of 21000003.0.
  rec.l1_pseudorange = 21000000.0 + prn;
  rec.l2_pseudorange = 21000005.0 + prn;
  rec.l1_phase = 110000000.0 + prn;
  rec.l2_phase = 85000000.0 + prn;
  rec.l1_doppler = -1000.0f - prn;
  rec.l1_cn0 = 45.0f;
  rec.l2_cn0 = 35.0f;
  return rec;
}

ObservationStoreBuilder& ObservationStoreBuilder::AddEpoch(std::uint32_t week, double seconds,
                                                           std::vector<KTR_OBS_EPOCH_REC> records,
                                                           double clock_offset) {
  KTR_OBS_EPOCH epoch{};
  epoch.gps_week = week;
  epoch.gps_seconds = seconds;
  epoch.clock_offset = clock_offset;
  epoch.record_count = static_cast<std::uint32_t>(records.size());
  // The records are moved in, and epoch.records stays null until Store sets it.
  records_.push_back(std::move(records));
  epochs_.push_back(epoch);
  return *this;
}

std::vector<KTR_OBS_EPOCH_REC> ObservationStoreBuilder::Records(
    std::initializer_list<std::uint8_t> prns) {
  std::vector<KTR_OBS_EPOCH_REC> records;
  for (std::uint8_t prn : prns) records.push_back(FullRecord(prn));
  return records;
}

std::vector<KTR_OBS_EPOCH_REC> ObservationStoreBuilder::RecordsForPrns(int first, int count) {
  std::vector<KTR_OBS_EPOCH_REC> records;
  for (int i = 0; i < count; ++i)
    records.push_back(FullRecord(static_cast<std::uint8_t>(first + i)));
  return records;
}

KTR_OBS* ObservationStoreBuilder::Store() {
  for (std::size_t i = 0; i < epochs_.size(); ++i) {
    // The pointers are set here and not in AddEpoch, because push_back can reallocate records_. An
    // empty record list gives nullptr.
    epochs_[i].records = records_[i].empty() ? nullptr : records_[i].data();
  }
  store_.epoch_count = static_cast<std::uint32_t>(epochs_.size());
  // An empty builder gives a store with no epochs and a null epochs pointer.
  store_.epochs = epochs_.empty() ? nullptr : epochs_.data();
  return &store_;
}

}  // namespace zodadoz::testing
