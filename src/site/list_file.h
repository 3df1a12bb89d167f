// Antenna and receiver list files: sections, items and the six lookups.
// Every lookup opens, reads and closes its file; nothing is cached.
//
// A list file is outside input. Lines are read 1023 characters at a time and
// a piece without a terminator (CR, LF, ";", "#", "!") is dropped, so a last
// line without its line end is lost. A NUL byte ends the text of its line.
// An item whose key or value is longer than 511 characters lies outside the
// format and is ignored as if it were a comment.
#pragma once

#include <cstddef>

#include "base/diagnostics.h"

namespace zodadoz {

// Key numbers are part of the interface.
enum AntennaListKey : int {
  kAntennaType = 2,
  kAntennaOfficialName = 3,
  kAntennaPpsName = 4,
  kAntennaRxCode = 5,
  kAntennaSource = 6,
  kAntennaManufacturer = 7,
};

enum ReceiverListKey : int {
  kReceiverType = 2,
  kReceiverOfficialName = 3,
  kReceiverRxId = 4,
  kReceiverSource = 5,
  kReceiverL2 = 6,
  kReceiverManufacturer = 7,
};

inline constexpr std::size_t kListTextSize = 61;  // result buffers of the callers
inline constexpr int kMaxMeasurementItems = 32;

// Blank, tab, line feed, vertical tab, form feed, carriage return. Bytes
// 0x80 and above are never white space.
bool IsListSpace(unsigned char c);

// Trims white space at the end, then at the start, in place.
void TrimBlanks(char* text);

// The two list files a worker is given (either may be null: its lookups
// then fail with a warning).
struct ListFiles {
  const char* antenna_list_file;
  const char* receiver_list_file;
};

// Each lookup is false when the file cannot be opened (with a warning) or
// holds no match (with a warning where the value found does not fit the
// result buffer of `result_size` bytes).
//
// Whether the file has a section of that name.
bool FindListSection(const char* file_name, const char* section, const LogSink& log);
// The value of the item `key` in the section `section`.
bool GetAntennaListItem(const char* file_name, const char* section, int key, char* result,
                        std::size_t result_size, const LogSink& log);
bool GetReceiverListItem(const char* file_name, const char* section, int key, char* result,
                         std::size_t result_size, const LogSink& log);
// The name of the section whose item `key` has the value `value`.
bool FindAntennaSection(const char* file_name, int key, const char* value, char* result,
                        std::size_t result_size, const LogSink& log);
bool FindReceiverSection(const char* file_name, int key, const char* value, char* result,
                         std::size_t result_size, const LogSink& log);

struct MeasurementItemList {
  int count;
  char** items;
};

// The values of the ANTENNA_MEASUREMENT items of the first section of that
// name, in file order; false when the section is missing or an item could
// not be kept (logged).
bool ReadMeasurementItems(const char* file_name, const char* section, MeasurementItemList* list,
                          const LogSink& log);
void FreeMeasurementItems(MeasurementItemList* list);

}  // namespace zodadoz
