// Text fields of the records that come back from the host.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Every text field of the records holds 60 characters and a zero.
inline constexpr std::size_t kRecordTextLength = 60;

// A record's text field up to its zero, but never more than 60 characters:
// a host may have filled the field to the last byte.
inline std::string_view RecordText(const char* field) {
  return {field,
          static_cast<std::size_t>(std::find(field, field + kRecordTextLength, '\0') - field)};
}

}  // namespace zodadoz
