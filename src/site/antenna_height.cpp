#include "site/antenna_height.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/allocator.h"
#include "base/diagnostics.h"
#include "site/decimal_text.h"
#include "site/list_file.h"

namespace zodadoz {

namespace {

// Both antenna dimensions must lie within this bound, in metres.
constexpr double kMaxAntennaDimension = 1000.0;
constexpr int kMeasurementFields = 5;

// A heap copy of `text`, or null (errno set) when storage cannot be had.
char* CopyText(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = static_cast<char*>(LibMalloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

// Stores field `position` (1-based) of a measurement item; false when a name
// could not be copied.
bool StoreField(int position, const char* field, AntennaMeasurement* measurement,
                const LogSink& log) {
  switch (position) {
    case 1:
      measurement->japanese_name = CopyText(field);
      if (measurement->japanese_name == nullptr) {
        LogDiagnostic(log, "Warning: antenna JPN measurement method: malloc failed (%s)\n",
                      ErrorText().c_str());
        return false;
      }
      return true;
    case 2:
      measurement->english_name = CopyText(field);
      if (measurement->english_name == nullptr) {
        LogDiagnostic(log, "Warning: antenna ENG measurement method: malloc failed (%s)\n",
                      ErrorText().c_str());
        return false;
      }
      return true;
    case 3:
      measurement->code = field[0];
      return true;
    case 4:
      measurement->radius = DecimalTextToDouble(field);
      return true;
    case 5:
      measurement->vertical = DecimalTextToDouble(field);
      return true;
    default:
      return true;  // a sixth and later fields are ignored
  }
}

// The measurement methods of one antenna section, parsed one at a time in
// file order.
struct MeasurementWalk {
  MeasurementItemList items;
  AntennaMeasurement current;
  int next;
};

// Reads the antenna section's items; false when it is missing or empty.
bool StartWalk(const char* antenna_list, const char* antenna_type, MeasurementWalk* walk,
               const LogSink& log) {
  walk->items = MeasurementItemList{0, nullptr};
  walk->next = 0;
  ClearMeasurement(&walk->current);
  return ReadMeasurementItems(antenna_list, antenna_type, &walk->items, log) &&
         walk->items.count > 0;
}

// Parses the next item into walk->current. False after the last item and
// when an item is malformed (which ends the walk: later items are not
// tried).
bool NextMeasurement(MeasurementWalk* walk, const LogSink& log) {
  FreeMeasurement(&walk->current);
  if (walk->next >= walk->items.count) return false;
  ClearMeasurement(&walk->current);
  return ParseMeasurementItem(walk->items.items[walk->next++], &walk->current, log);
}

void EndWalk(MeasurementWalk* walk) {
  FreeMeasurementItems(&walk->items);
  FreeMeasurement(&walk->current);
}

// The first method of the section whose field matches, parsed into
// walk->current; false when none matches or an earlier item is malformed.
template <typename Matches>
bool FindMeasurement(const char* antenna_list, const char* antenna_type, MeasurementWalk* walk,
                     Matches matches, const LogSink& log) {
  if (!StartWalk(antenna_list, antenna_type, walk, log)) return false;
  while (NextMeasurement(walk, log)) {
    if (matches(walk->current)) return true;
  }
  return false;
}

// Checks the method's dimensions against the measured height, with the
// message for the first limit broken.
bool WithinLimits(const AntennaMeasurement& method, double height, const LogSink& log) {
  if (method.radius > kMaxAntennaDimension || method.radius < -kMaxAntennaDimension) {
    LogDiagnostic(log, "Warning: antenna dimension (radius) (%.4f) is out of range (+-%.4f)\n",
                  method.radius, kMaxAntennaDimension);
    return false;
  }
  if (method.vertical > kMaxAntennaDimension || method.vertical < -kMaxAntennaDimension) {
    LogDiagnostic(log, "Warning: antenna dimension (vertical) (%.4f) is out of range (+-%.4f)\n",
                  method.vertical, kMaxAntennaDimension);
    return false;
  }
  // A negative radius would let a height shorter than its magnitude through
  // and take the square root of a negative number: such a height is as
  // short as the antenna is wide, and is refused the same way.
  if (height < method.radius || std::pow(height, 2.0) - std::pow(method.radius, 2.0) < 0.0) {
    LogDiagnostic(log, "Warning: antenna height (%.4f) is shorter than antenna radius (%.4f)\n",
                  height, method.radius);
    return false;
  }
  return true;
}

// Copies a 61-byte record text, terminated within the field.
void CopyField(char (&destination)[kListTextSize], const char (&source)[kListTextSize]) {
  const void* zero = std::memchr(source, '\0', kListTextSize - 1);
  const std::size_t length =
      zero != nullptr ? static_cast<const char*>(zero) - source : kListTextSize - 1;
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

}  // namespace

void ClearMeasurement(AntennaMeasurement* measurement) {
  measurement->japanese_name = nullptr;
  measurement->english_name = nullptr;
  measurement->code = '\0';
  measurement->radius = 0.0;
  measurement->vertical = 0.0;
}

void FreeMeasurement(AntennaMeasurement* measurement) {
  LibFree(measurement->japanese_name);
  LibFree(measurement->english_name);
  measurement->japanese_name = nullptr;
  measurement->english_name = nullptr;
}

bool ParseMeasurementItem(const char* value, AntennaMeasurement* measurement, const LogSink& log) {
  char* copy = CopyText(value);
  if (copy == nullptr) {
    LogDiagnostic(log, "Warning: antenna measurement method: malloc failed (%s)\n",
                  ErrorText().c_str());
    return false;
  }
  int fields = 0;
  bool stored = true;
  char* field = copy;
  for (char* cursor = copy;; ++cursor) {
    const bool at_end = *cursor == '\0';
    if (!at_end && *cursor != ',') continue;
    *cursor = '\0';
    ++fields;
    stored = StoreField(fields, field, measurement, log);
    if (!stored || at_end) break;
    field = cursor + 1;
  }
  LibFree(copy);
  if (!stored) return false;
  if (fields < kMeasurementFields) {
    LogDiagnostic(log, "Warning: could not get all antenna measurement items (%d)\n", fields + 1);
    return false;
  }
  return true;
}

bool GetMeasurementName(const char* antenna_list, const char* antenna_type, char code, char* result,
                        std::size_t result_size, const LogSink& log) {
  MeasurementWalk walk;
  bool found = false;
  if (FindMeasurement(
          antenna_list, antenna_type, &walk,
          [code](const AntennaMeasurement& m) { return m.code == code; }, log)) {
    const std::size_t length = std::strlen(walk.current.english_name);
    if (result_size > 0 && length <= result_size - 1) {
      std::memcpy(result, walk.current.english_name, length + 1);
      found = true;
    } else {
      LogDiagnostic(log, "Warning: item name (%d) is longer than (%d) (antenna list file: %s)\n",
                    static_cast<int>(length), static_cast<int>(result_size) - 1, antenna_list);
    }
  }
  EndWalk(&walk);
  return found;
}

bool ReduceAntennaHeight(const char* antenna_list, const char* antenna_type,
                         const char* method_name, double height, double* north, double* east,
                         double* up, const LogSink& log) {
  MeasurementWalk walk;
  bool reduced = false;
  if (FindMeasurement(
          antenna_list, antenna_type, &walk,
          [method_name](const AntennaMeasurement& m) {
            return std::strcmp(m.english_name, method_name) == 0;
          },
          log) &&
      WithinLimits(walk.current, height, log)) {
    const AntennaMeasurement& method = walk.current;
    *north = 0.0;
    *east = 0.0;
    *up = std::sqrt(std::pow(height, 2.0) - std::pow(method.radius, 2.0)) - method.vertical;
    reduced = true;
  }
  EndWalk(&walk);
  return reduced;
}

void ComputeAntennaOffsets(const KTR_SITE_INFO& site, const char* antenna_list,
                           KTR_BESTPOS* bestpos, const LogSink& log) {
  // The record came back from the host: read at most 60 characters of each
  // text even when the host left a field unterminated.
  char antenna_type[sizeof(site.antenna_type)];
  char method_name[sizeof(site.antenna_measurement)];
  CopyField(antenna_type, site.antenna_type);
  CopyField(method_name, site.antenna_measurement);
  double north = 0.0;
  double east = 0.0;
  double up = 0.0;
  if (site.has_antenna_height != 0) {
    up = site.antenna_height;
    if (site.has_antenna_type != 0 && site.has_antenna_measurement != 0 &&
        !ReduceAntennaHeight(antenna_list, antenna_type, method_name, site.antenna_height, &north,
                             &east, &up, log)) {
      LogDiagnostic(log, "Warning: could not convert antenna height to NEH\n");
      north = 0.0;
      east = 0.0;
      up = site.antenna_height;
    }
  }
  bestpos->antenna_delta_n = north;
  bestpos->antenna_delta_e = east;
  bestpos->antenna_delta_h = up;
}

}  // namespace zodadoz
