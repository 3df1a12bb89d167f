#include "text_difference.h"

#include <gtest/gtest.h>

#include <string>

namespace zodadoz::compression {
namespace {

struct Case {
  const char* old_text;
  const char* text;
  const char* difference;
};

// Each case read both ways: the writer's difference, and the reader's text
// rebuilt from the old one.
TEST(TextDifference, WritesAndAppliesTheFormatsDifference) {
  const Case cases[] = {
      {"abc", "abc", ""},        // unchanged: all blanks, cut
      {"abc", "abd", "  d"},     // a changed character as itself
      {"abc", "a c", " &"},      // turned blank
      {"abc", "a", " &&"},       // shorter: the rest turned blank
      {"ab", "abcd", "  cd"},    // longer: appended
      {"ab", "ab  x", "  &&x"},  // blanks past the old end
      {"", " 7 5", "&7&5"},      // nothing before
      {"  ", " 7", " 7"},        // flags of a new satellite: blank stays blank
      {" 7 5", "    ", " & &"},  // flags that disappear
      {"1 ", " 1", "&1"},        // a flag moving
  };
  for (const Case& c : cases) {
    std::string difference = "prefix:";
    AppendTextDifference(c.old_text, c.text, &difference);
    EXPECT_EQ(difference, std::string("prefix:") + c.difference) << c.old_text << " -> " << c.text;

    std::string text = c.old_text;
    ApplyTextDifference(c.difference, &text);
    // The reader's text keeps blanks where the writer's is shorter.
    EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
    EXPECT_EQ(text.find_first_not_of(' ', std::string(c.text).size()), std::string::npos);
  }
}

}  // namespace
}  // namespace zodadoz::compression
