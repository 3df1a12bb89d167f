/*
 * Tests the helpers that build output file names: FileNamePart takes the text after the last
 * separator, SelectBaseName picks a stored name by file_name_mode, and ComposeOutputFileName joins
 * directory, base name, '.', year and type letter into a fixed buffer, refusing rather than
 * cutting.
 */
#include "site/output_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zodadoz::testing {
namespace {

// Whichever separator comes last ends the directory, and a trailing separator or an empty path
// gives an empty part.
TEST(OutputNamesTest, FileNamePartEndsAtEitherSeparator) {
  struct Case {
    const char* path;
    const char* part;
  } cases[] = {
      {"C:\\data\\site01.dat", "site01.dat"},
      {"/home/survey/site01.dat", "site01.dat"},
      {"mixed\\dir/name", "name"},
      {"mixed/dir\\name", "name"},
      {"plain.dat", "plain.dat"},
      {"dir/", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(FileNamePart(c.path), c.part) << c.path;
}

// Mode 1 picks the RINEX short name and mode 2 the user name; any other mode, 3 and 255 included,
// falls back to the base name.
TEST(OutputNamesTest, BaseNameByMode) {
  KTR_SITE_INFO site{};
  std::strcpy(site.file_base_name, "base");
  std::strcpy(site.rinex_short_name, "ABCD3650");
  std::strcpy(site.user_file_name, "user");
  const struct {
    std::uint8_t mode;
    const char* name;
  } cases[] = {{0, "base"}, {1, "ABCD3650"}, {2, "user"}, {3, "base"}, {255, "base"}};
  for (const auto& c : cases) {
    site.file_name_mode = c.mode;
    EXPECT_STREQ(SelectBaseName(site), c.name) << int{c.mode};
  }
}

// A null directory adds nothing, empty parts still leave the dot, and on refusal the buffer holds
// an empty string.
TEST(OutputNamesTest, ComposesOrRefusesNeverCuts) {
  char name[16];
  ASSERT_TRUE(ComposeOutputFileName(name, sizeof(name), "/out/", "site", "14", "o"));
  EXPECT_STREQ(name, "/out/site.14o");
  ASSERT_TRUE(ComposeOutputFileName(name, sizeof(name), nullptr, "", "log", ""));
  EXPECT_STREQ(name, ".log");
  // 15 characters fit a 16-byte buffer; 16 do not.
  ASSERT_TRUE(ComposeOutputFileName(name, sizeof(name), "/o/", "abcdefg", "14", "o"));
  EXPECT_STREQ(name, "/o/abcdefg.14o");
  // 3 + 8 + 1 + 2 + 1 = 15 characters plus the terminator fill all 16 bytes.
  ASSERT_TRUE(ComposeOutputFileName(name, sizeof(name), "/o/", "abcdefgh", "14", "o"));
  EXPECT_FALSE(ComposeOutputFileName(name, sizeof(name), "/o/", "abcdefghi", "14", "o"));
  EXPECT_STREQ(name, "");
}

// Both host fields are filled to their full size with no zero byte; the expected name shows each
// is read only up to its width.
TEST(OutputNamesTest, UnterminatedHostFieldsAreReadOnlyToTheirWidth) {
  KTR_SITE_INFO site{};
  std::memset(site.user_file_name, 'u', sizeof(site.user_file_name));
  std::memset(site.year_2digit, '9', sizeof(site.year_2digit));
  site.file_name_mode = 2;
  char name[1024];
  ASSERT_TRUE(
      ComposeOutputFileName(name, sizeof(name), "", SelectBaseName(site), site.year_2digit, "n"));
  EXPECT_EQ(std::string(name), std::string(60, 'u') + ".999n");
}

}  // namespace
}  // namespace zodadoz::testing
