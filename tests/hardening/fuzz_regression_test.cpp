// Faults the fuzz targets found, each kept as the smallest case that shows
// it. Several show only in the sanitizer build, where the undefined
// behaviour stops the test.
#include <gtest/gtest.h>

#include <string_view>

#include "format/line_buffer.h"

namespace zodadoz::testing {
namespace {

// A header line without a "RUN BY" text appends an empty view that holds no
// pointer; copying from it was undefined even for no characters.
TEST(FuzzRegressionTest, EmptyTextWithoutStorageAppendsNothing) {
  LineBuffer line;
  line.Text(std::string_view()).Field(std::string_view(), 3).Text("|");
  EXPECT_EQ(line.View(), "   |");
}

}  // namespace
}  // namespace zodadoz::testing
