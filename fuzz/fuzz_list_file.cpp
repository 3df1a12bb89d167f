// A list file as both the antenna and the receiver list: every lookup, the
// measurement items of the section found, their parse and the height
// reduction by each method.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/diagnostics.h"
#include "fuzz_support.h"
#include "site/antenna_height.h"
#include "site/list_file.h"

namespace {

using zodadoz::kListTextSize;

// Messages go to a log that goes nowhere instead of flooding standard error.
const zodadoz::LogSink& Log() {
  static const zodadoz::LogSink log(1, std::fopen("/dev/null", "w"));
  return log;
}

void ItemLookups(const char* list, const char* antenna_type, const char* receiver_type) {
  char result[kListTextSize];
  for (int key = 0; key <= 8; ++key) {
    zodadoz::GetAntennaListItem(list, antenna_type, key, result, sizeof result, Log());
    zodadoz::GetReceiverListItem(list, receiver_type, key, result, sizeof result, Log());
  }
  for (int key = 1; key <= 6; ++key) {
    result[0] = '\0';
    zodadoz::FindAntennaSection(list, key, "AB", result, sizeof result, Log());
    result[0] = '\0';
    zodadoz::FindReceiverSection(list, key, "16", result, sizeof result, Log());
  }
  zodadoz::FindListSection(list, antenna_type, Log());
  zodadoz::FindListSection(list, receiver_type, Log());
}

// Parses every measurement item of the section and reduces a height by each
// method that parses.
void MeasurementLookups(const char* list, const char* antenna_type) {
  zodadoz::MeasurementItemList items{0, nullptr};
  zodadoz::ReadMeasurementItems(list, antenna_type, &items, Log());
  for (int i = 0; i < items.count; ++i) {
    if (items.items[i] == nullptr) continue;
    zodadoz::AntennaMeasurement measurement;
    zodadoz::ClearMeasurement(&measurement);
    if (zodadoz::ParseMeasurementItem(items.items[i], &measurement, Log()) &&
        measurement.english_name != nullptr) {
      double north = 0.0;
      double east = 0.0;
      double up = 0.0;
      zodadoz::ReduceAntennaHeight(list, antenna_type, measurement.english_name, 1.5, &north, &east,
                                   &up, Log());
      char name[kListTextSize];
      zodadoz::GetMeasurementName(list, antenna_type, measurement.code, name, sizeof name, Log());
    }
    zodadoz::FreeMeasurement(&measurement);
  }
  zodadoz::FreeMeasurementItems(&items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string list = zodadoz::fuzz::ScratchPath("list.lst");
  if (!zodadoz::fuzz::WriteScratchFile(list, data, size)) return 0;

  // The sections the library itself would look up: by antenna code and by
  // receiver code; the names of the bundled lists when those find nothing.
  char antenna_type[kListTextSize] = "ZDA-110 COMPACT";
  char receiver_type[kListTextSize] = "ZDR-5000";
  char found[kListTextSize] = "";
  if (zodadoz::FindAntennaSection(list.c_str(), zodadoz::kAntennaRxCode, "AB", found, sizeof found,
                                  Log())) {
    std::snprintf(antenna_type, sizeof antenna_type, "%s", found);
  }
  found[0] = '\0';
  if (zodadoz::FindReceiverSection(list.c_str(), zodadoz::kReceiverRxId, "16", found, sizeof found,
                                   Log())) {
    std::snprintf(receiver_type, sizeof receiver_type, "%s", found);
  }
  ItemLookups(list.c_str(), antenna_type, receiver_type);
  MeasurementLookups(list.c_str(), antenna_type);
  return 0;
}
