// Whole texts through the line-by-line streams, for tests that compare
// texts.
#pragma once

#include <string>

namespace zodadoz::compression::testing {

// The program and date of the tests' "CRINEX PROG / DATE" lines.
inline constexpr const char* kProgram = "zodadoz test";
inline constexpr const char* kDate = "01-Mar-26 00:00";

std::string Compress(const std::string& rinex);
std::string Restore(const std::string& compact_rinex);
// Every line without its trailing blanks: the sense in which a restored file
// equals the original.
std::string WithoutTrailingBlanks(const std::string& text);

}  // namespace zodadoz::compression::testing
