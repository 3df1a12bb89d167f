/*
 * Tests the list-file reader behind the antenna and receiver lists: blank trimming, section
 * headers, KEY=value items, section search by item value, and ANTENNA_MEASUREMENT item lists. Each
 * test writes a list with WriteList and passes a kSize result buffer, within which the tests
 * accept values and section names of up to 60 characters. Warnings pass through LogSink and are
 * compared between StartCapture and StopCapture. ReadMeasurementItems allocates its items, and
 * FreeMeasurementItems releases them whether or not the read succeeded.
 */
#include "site/list_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "site/site_fixture.h"

namespace zodadoz::testing {
namespace {

using ListFileTest = SiteTest;

constexpr std::size_t kSize = kListTextSize;

TEST(TrimBlanksTest, TrimsSixSpaceCharactersAtBothEndsButNeverHighBytes) {
  // Only the six space characters are removed, and only at the ends; 0xA0, 0x85 and the inner
  // blank stay.
  char text[] = " \t\v\f\r\n\xA0value\x85 inner\xA0 \t\n";
  TrimBlanks(text);
  EXPECT_STREQ(text, "\xA0value\x85 inner\xA0");
  // A string that is all blanks trims to "".
  char blank[] = " \t ";
  TrimBlanks(blank);
  EXPECT_STREQ(blank, "");
  EXPECT_FALSE(IsListSpace(0xA0));
  EXPECT_FALSE(IsListSpace(0x85));
}

TEST_F(ListFileTest, SectionHeaderSyntax) {
  const std::string path = WriteList(
      "[ spaced ]\n"
      "  [commented]   ; a note\n"
      "[with=equals]\n"
      "[cut;here]\n"
      "\t[tabbed]\t\r\n"
      "[]\n"
      "[\xE3\x81\x82\xA0]\n"
      "[lost]");
  // The name between the brackets is taken as it stands, so " spaced " matches and "spaced" does
  // not. Blanks outside the brackets and a ';' comment after them are allowed. An '=' inside means
  // no header, and a ';' inside cuts off the ']'. "[]" is a valid empty name, and the final line,
  // which has no line end, is not found.
  struct Case {
    const char* section;
    bool found;
  } cases[] = {
      {" spaced ", true}, {"spaced", false},      {"commented", true}, {"with=equals", false},
      {"cut", false},     {"tabbed", true},       {"", true},          {"\xE3\x81\x82\xA0", true},
      {"lost", false},    {"[commented]", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindListSection(path.c_str(), c.section, LogSink()), c.found)
        << "[" << c.section << "]";
  }
}

TEST_F(ListFileTest, LinesLongerThanOneReadAreSplitAndTheUnterminatedPieceIsDropped) {
  // The first 1023 characters of an over-long line carry no terminator and
  // are dropped; the remainder is a line of its own.
  const std::string path = WriteList("[head]" + std::string(1017, 'x') + "[tail]\n" + "[kept];" +
                                     std::string(5000, 'y') + "\n");
  EXPECT_FALSE(FindListSection(path.c_str(), "head", LogSink()));
  EXPECT_TRUE(FindListSection(path.c_str(), "tail", LogSink()));
  EXPECT_TRUE(FindListSection(path.c_str(), "kept", LogSink()));
}

TEST_F(ListFileTest, NulByteHidesTheRestOfItsLineOnly) {
  // sizeof − 1 keeps the embedded NULs and drops only the terminator.
  const char raw[] = "[nul\0name]\n[ok]\0;\n[after]\n";
  const std::string path = WriteList(std::string(raw, sizeof(raw) - 1));
  EXPECT_FALSE(FindListSection(path.c_str(), "nul", LogSink()));
  EXPECT_FALSE(FindListSection(path.c_str(), "ok", LogSink()));
  EXPECT_TRUE(FindListSection(path.c_str(), "after", LogSink()));
}

TEST_F(ListFileTest, ItemLookupFollowsSectionsKeysAndComments) {
  const std::string path = WriteList(
      "OFFICIAL_NAME=above any header\n"
      "[A]\n"
      "official_name=lower case\n"
      "stray words\n"
      "  OFFICIAL_NAME  =  first value  # comment\n"
      "OFFICIAL_NAME=second value\n"
      "manufacturer=lower\n"
      "Manufacturer=Maker\n"
      "[B]\n"
      "SOURCE=from B\n"
      "[A]\n"
      "SOURCE=from second A\n"
      "PPS_NAME=x=y\n");
  // The first match in a section wins ("first value"), and the case of a key matters, so
  // "official_name" and "manufacturer" are skipped. Blanks around the key and value, and a '#'
  // comment, are removed. Every occurrence of [A] is searched, and the first '=' divides key from
  // value. Lines above any header and lines without '=' are ignored.
  struct Case {
    const char* section;
    int key;
    bool found;
    const char* value;
  } cases[] = {
      {"A", kAntennaOfficialName, true, "first value"},
      {"A", kAntennaManufacturer, true, "Maker"},
      {"A", kAntennaSource, true, "from second A"},  // both occurrences are searched
      {"A", kAntennaPpsName, true, "x=y"},           // the first "=" divides
      {"A", kAntennaRxCode, false, nullptr},
      {"B", kAntennaOfficialName, false, nullptr},
      {"C", kAntennaOfficialName, false, nullptr},
  };
  StartCapture();
  for (const Case& c : cases) {
    char result[kSize] = "untouched";
    EXPECT_EQ(GetAntennaListItem(path.c_str(), c.section, c.key, result, kSize, LogSink()), c.found)
        << c.section << " " << c.key;
    EXPECT_STREQ(result, c.value != nullptr ? c.value : "untouched");
  }
  // None of these lookups warns, not even the misses.
  EXPECT_EQ(StopCapture(), "");
}

TEST_F(ListFileTest, ReceiverAndAntennaListsNumberTheirKeysDifferently) {
  // One list serves both lookups; only the key numbers differ.
  const std::string path = WriteList("[R]\nSOURCE=src\nL2=YES\nManufacturer=M\n");
  char result[kSize] = "";
  ASSERT_TRUE(GetReceiverListItem(path.c_str(), "R", kReceiverL2, result, kSize, LogSink()));
  EXPECT_STREQ(result, "YES");
  ASSERT_TRUE(GetReceiverListItem(path.c_str(), "R", kReceiverSource, result, kSize, LogSink()));
  EXPECT_STREQ(result, "src");
  ASSERT_TRUE(GetAntennaListItem(path.c_str(), "R", kAntennaSource, result, kSize, LogSink()));
  EXPECT_STREQ(result, "src");
}

TEST_F(ListFileTest, ValueLengthLimitOfTheResultBuffer) {
  const std::string fits(60, 'a');
  const std::string too_long(61, 'b');
  const std::string path =
      WriteList("[fits]\nOFFICIAL_NAME=" + fits + "\n[long]\nOFFICIAL_NAME=" + too_long + "\n");
  char result[kSize] = "";
  EXPECT_TRUE(
      GetAntennaListItem(path.c_str(), "fits", kAntennaOfficialName, result, kSize, LogSink()));
  EXPECT_EQ(result, fits);

  StartCapture();
  EXPECT_FALSE(
      GetReceiverListItem(path.c_str(), "long", kReceiverOfficialName, result, kSize, LogSink()));
  EXPECT_EQ(
      StopCapture(),
      "zodadoz: Warning: item name (61) is longer than (60) (receiver list file: " + path + ")\n");
  // The buffer still holds the earlier "fits", so a failed lookup does not write to it.
  EXPECT_EQ(result, fits);
}

TEST_F(ListFileTest, UnknownKeyIsReportedAtTheFirstItemInsideTheSection) {
  const std::string path = WriteList("X=1\n[empty]\n[full]\nX=1\n");
  char result[kSize] = "";
  StartCapture();
  // No item is reached inside the empty section, so nothing warns; the X=1 above the headers does
  // not count.
  EXPECT_FALSE(GetAntennaListItem(path.c_str(), "empty", 8, result, kSize, LogSink()));
  EXPECT_EQ(StopCapture(), "");
  StartCapture();
  EXPECT_FALSE(GetAntennaListItem(path.c_str(), "full", 1, result, kSize, LogSink()));
  EXPECT_FALSE(GetReceiverListItem(path.c_str(), "full", 8, result, kSize, LogSink()));
  // Key 1 is unknown to the antenna lookup and key 8 to the receiver lookup, and each warning
  // names its own kind of list.
  EXPECT_EQ(StopCapture(), "zodadoz: Warning: unknown KEY [1] (antenna list file: " + path +
                               ")\nzodadoz: Warning: unknown KEY [8] (receiver list file: " + path +
                               ")\n");
}

TEST_F(ListFileTest, UnopenableFileIsReportedByEveryLookup) {
  const std::string path = dir_.File("missing.lst");
  char result[kSize] = "";
  MeasurementItemList list{0, nullptr};
  StartCapture();
  EXPECT_FALSE(FindListSection(path.c_str(), "A", LogSink()));
  EXPECT_FALSE(
      GetAntennaListItem(path.c_str(), "A", kAntennaOfficialName, result, kSize, LogSink()));
  EXPECT_FALSE(FindReceiverSection(path.c_str(), kReceiverRxId, "16", result, kSize, LogSink()));
  EXPECT_FALSE(ReadMeasurementItems(path.c_str(), "A", &list, LogSink()));
  EXPECT_FALSE(FindListSection(nullptr, "A", LogSink()));
  const std::string tail = path + "): No such file or directory\n";
  // Each function labels its file in its own way, and ReadMeasurementItems uses the antenna label.
  // A null path is printed as "(null)" with "Invalid argument".
  EXPECT_EQ(StopCapture(), "zodadoz: Warning: fopen (list file: " + tail +
                               "zodadoz: Warning: fopen (antenna list file: " + tail +
                               "zodadoz: Warning: fopen (receiver list file: " + tail +
                               "zodadoz: Warning: fopen (antenna list file: " + tail +
                               "zodadoz: Warning: fopen (list file: (null)): Invalid argument\n");
  // A failed open leaves the list unchanged.
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.items, nullptr);
}

// Items whose key or value exceed the format's 511 characters are ignored.
TEST_F(ListFileTest, KeysAndValuesBeyondTheFormatLimitAreIgnored) {
  const std::string path =
      WriteList("[A]\nOFFICIAL_NAME=" + std::string(512, 'v') + "\n" + std::string(512, 'k') +
                "=value\n" + "OFFICIAL_NAME=" + std::string(511, 'w') + "\n");
  // With a 1024-byte buffer only the format's 511-character limit applies. The 512-character value
  // and the 512-character key are skipped, and the 511-character value is accepted.
  char result[1024] = "";
  ASSERT_TRUE(GetAntennaListItem(path.c_str(), "A", kAntennaOfficialName, result, sizeof(result),
                                 LogSink()));
  EXPECT_EQ(result, std::string(511, 'w'));
}

TEST_F(ListFileTest, SectionSearchByItem) {
  const std::string path = WriteList(
      "[first]\n"
      "RX_CODE = AB \n"
      "[second]\n"
      "SOURCE=S\n"
      "RX_CODE=CD\n"
      "[second]\n"
      "RX_CODE=EF\n");
  // Values are compared after trimming and with case, so "ab" misses. A repeated section name is
  // returned either way. Searching by source (key 6) or by type fails with no warning, as does the
  // receiver search by source below.
  struct Case {
    int key;
    const char* value;
    bool found;
    const char* section;
  } cases[] = {
      {kAntennaRxCode, "AB", true, "first"},  {kAntennaRxCode, "CD", true, "second"},
      {kAntennaRxCode, "EF", true, "second"}, {kAntennaRxCode, "ab", false, nullptr},
      {kAntennaSource, "S", false, nullptr},  // key 6 is not searchable
      {kAntennaType, "AB", false, nullptr},
  };
  StartCapture();
  for (const Case& c : cases) {
    char result[kSize] = "";
    EXPECT_EQ(FindAntennaSection(path.c_str(), c.key, c.value, result, kSize, LogSink()), c.found)
        << c.key << " " << c.value;
    if (c.section != nullptr) {
      EXPECT_STREQ(result, c.section);
    }
  }
  char result[kSize] = "";
  EXPECT_FALSE(FindReceiverSection(path.c_str(), kReceiverSource, "S", result, kSize, LogSink()));
  EXPECT_EQ(StopCapture(), "");
}

TEST_F(ListFileTest, SectionSearchMatchAboveTheFirstHeaderKeepsTheCallersText) {
  const std::string path = WriteList("RX_ID=16\n[R]\nRX_ID=17\n");
  char result[kSize] = "caller";
  // A match above any header succeeds but has no section name to give, so the caller's text stays
  // in the buffer.
  EXPECT_TRUE(FindReceiverSection(path.c_str(), kReceiverRxId, "16", result, kSize, LogSink()));
  EXPECT_STREQ(result, "caller");
}

TEST_F(ListFileTest, OverLongSectionNameFailsAnySearchThatPassesIt) {
  const std::string name60(60, 'n');
  const std::string name61(61, 'm');
  const std::string path =
      WriteList("[" + name60 + "]\nRX_CODE=AB\n[" + name61 + "]\nSOURCE=x\n[short]\nRX_CODE=CD\n");
  char result[kSize] = "";
  // The search for AB stops in the first section, before the 61-character name. The search for CD
  // has to pass that name and fails with a warning, even though [short] holds CD.
  EXPECT_TRUE(FindAntennaSection(path.c_str(), kAntennaRxCode, "AB", result, kSize, LogSink()));
  EXPECT_EQ(result, name60);
  StartCapture();
  EXPECT_FALSE(FindAntennaSection(path.c_str(), kAntennaRxCode, "CD", result, kSize, LogSink()));
  EXPECT_EQ(StopCapture(),
            "zodadoz: Warning: section name (61) is longer than (60) (antenna list file: " + path +
                ")\n");
}

TEST_F(ListFileTest, MeasurementItemsOfTheFirstOccurrence) {
  const std::string path = WriteList(
      "[other]\nANTENNA_MEASUREMENT=not mine\n"
      "[A]\n"
      "ANTENNA_MEASUREMENT=plain\n"
      "ANTENNA_MEASURE=partial key\n"
      "X_ANTENNA_MEASUREMENT2=prefixed\n"
      "SOURCE=not a measurement\n"
      "ANTENNA_MEASUREMENT1 =  trimmed  \n"
      "[B]\n"
      "[A]\n"
      "ANTENNA_MEASUREMENT=second occurrence\n");
  MeasurementItemList list{0, nullptr};
  // Only the first [A] is read. Any key that contains ANTENNA_MEASUREMENT counts, with a prefix or
  // a suffix, but ANTENNA_MEASURE does not. Values are trimmed.
  ASSERT_TRUE(ReadMeasurementItems(path.c_str(), "A", &list, LogSink()));
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list.items[0], "plain");
  EXPECT_STREQ(list.items[1], "prefixed");
  EXPECT_STREQ(list.items[2], "trimmed");
  FreeMeasurementItems(&list);
  EXPECT_EQ(list.items, nullptr);
  // The first free sets items to null, so the second finds nothing to release.
  FreeMeasurementItems(&list);  // a second release is harmless

  // A section that exists but is empty succeeds with count 0; a missing section fails.
  ASSERT_TRUE(ReadMeasurementItems(path.c_str(), "B", &list, LogSink()));
  EXPECT_EQ(list.count, 0);
  EXPECT_FALSE(ReadMeasurementItems(path.c_str(), "missing", &list, LogSink()));
  EXPECT_EQ(list.count, 0);
  FreeMeasurementItems(&list);
}

TEST_F(ListFileTest, ThirtyTwoMeasurementItemsAtMost) {
  std::string section = "[A]\n";
  for (int i = 0; i < 32; ++i) section += "ANTENNA_MEASUREMENT=m" + std::to_string(i) + "\n";
  const std::string path32 = WriteList(section, "32.lst");
  // One item more than the 32 allowed.
  const std::string path33 = WriteList(section + "ANTENNA_MEASUREMENT=m32\n", "33.lst");

  MeasurementItemList list{0, nullptr};
  EXPECT_TRUE(ReadMeasurementItems(path32.c_str(), "A", &list, LogSink()));
  EXPECT_EQ(list.count, 32);
  FreeMeasurementItems(&list);

  StartCapture();
  EXPECT_FALSE(ReadMeasurementItems(path33.c_str(), "A", &list, LogSink()));
  EXPECT_EQ(StopCapture(),
            "zodadoz: Warning: antenna measurement number (32) is bigger than limited number "
            "(32)\n");
  // After the overflow the list keeps the first 32 items, so the caller must still free it.
  ASSERT_EQ(list.count, 32);
  EXPECT_STREQ(list.items[31], "m31");
  FreeMeasurementItems(&list);
}

TEST_F(ListFileTest, MeasurementStorageFailureKeepsWhatWasRead) {
  const std::string path = WriteList("[A]\nANTENNA_MEASUREMENT=one\nANTENNA_MEASUREMENT=two\n");
  // Allocations: array, copy "one", grown array, copy "two".
  struct Case {
    long failing_call;
    int count;
    const char* message;
  } cases[] = {
      {1, 0, "malloc failed"},
      {2, 0, "malloc failed"},
      {3, 1, "realloc failed"},
      {4, 1, "malloc failed"},
  };
  // A failure at call 1 or 2 leaves nothing stored. A failure at call 3 (the realloc that grows
  // the array) or call 4 keeps "one" with count 1. The message names the function that failed.
  for (const Case& c : cases) {
    MeasurementItemList list{0, nullptr};
    StartCapture();
    SetAllocationFailure(c.failing_call);
    EXPECT_FALSE(ReadMeasurementItems(path.c_str(), "A", &list, LogSink()));
    SetAllocationFailure(0);
    EXPECT_EQ(StopCapture(), std::string("zodadoz: Warning: antenna measurement method: ") +
                                 c.message + " (Cannot allocate memory)\n");
    EXPECT_EQ(list.count, c.count);
    if (c.count > 0) {
      EXPECT_STREQ(list.items[0], "one");
    }
    // The list is freed after each case, including after a failure.
    FreeMeasurementItems(&list);
  }
}

TEST_F(ListFileTest, ThousandsOfSectionsAreSearchedToTheEnd) {
  std::string content;
  for (int i = 0; i < 5000; ++i) {
    content += "[S" + std::to_string(i) + "]\nRX_CODE=" + std::to_string(i) + "\n";
  }
  const std::string path = WriteList(content);
  char result[kSize] = "";
  // The last of 5000 sections is found, so there is no cap on how many sections are searched.
  ASSERT_TRUE(FindAntennaSection(path.c_str(), kAntennaRxCode, "4999", result, kSize, LogSink()));
  EXPECT_STREQ(result, "S4999");
  EXPECT_TRUE(FindListSection(path.c_str(), "S4998", LogSink()));
}

// Random bytes (NULs, high bytes, long lines, missing line ends) through every
// lookup: whatever the results, nothing is written beyond a buffer (checked
// by the sanitizer build) and nothing crashes.
TEST_F(ListFileTest, ArbitraryBytesAreReadSafely) {
  // The fixed seed makes every run build the same 200 files, so a failure can be reproduced.
  std::mt19937 random(20240611);
  // The pieces bias the bytes toward list syntax and key text; sizeof − 1 leaves out the
  // terminator. About one character in four is an arbitrary byte, NUL included.
  const char pieces[] = "[]=;#!\r\n \tAB0ANTENNA_MEASUREMENT\xA0\xFF";
  StartCapture();
  for (int round = 0; round < 200; ++round) {
    std::string content;
    const int length = static_cast<int>(random() % 4000);
    for (int i = 0; i < length; ++i) {
      content += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                   : pieces[random() % (sizeof(pieces) - 1)];
    }
    const std::string path = WriteList(content);
    char result[kSize] = "";
    MeasurementItemList list{0, nullptr};
    FindListSection(path.c_str(), "AB", LogSink());
    GetAntennaListItem(path.c_str(), "", kAntennaOfficialName, result, kSize, LogSink());
    FindAntennaSection(path.c_str(), kAntennaRxCode, "AB", result, kSize, LogSink());
    // Whatever the lookups wrote, the result must still end with a NUL inside the buffer.
    ASSERT_LT(std::strlen(result), kSize);
    ReadMeasurementItems(path.c_str(), "", &list, LogSink());
    ASSERT_LE(list.count, kMaxMeasurementItems);
    FreeMeasurementItems(&list);
  }
  StopCapture();
}

TEST_F(ListFileTest, BundledListsHoldTheCodesTheirCommentsDocument) {
  const std::string antennas = BundledList("antenna.lst");
  const std::string receivers = BundledList("receiver.lst");
  char result[kSize] = "";
  ASSERT_TRUE(FindAntennaSection(antennas.c_str(), kAntennaRxCode, "AB", result, kSize, LogSink()));
  EXPECT_STREQ(result, "ZDA-110 COMPACT");
  ASSERT_TRUE(
      FindReceiverSection(receivers.c_str(), kReceiverRxId, "17", result, kSize, LogSink()));
  EXPECT_STREQ(result, "ZDR-5100");
  for (const char* section : {"ZDR-5000", "ZDR-5100", "ZDR-3000"}) {
    ASSERT_TRUE(GetReceiverListItem(receivers.c_str(), section, kReceiverOfficialName, result,
                                    kSize, LogSink()));
    // Each official name in the shipped lists must fit in 20 characters.
    EXPECT_LE(std::strlen(result), 20u) << section;
  }
  for (const char* section : {"ZDA-110 COMPACT", "ZDA-220 GEODETIC", "ZDA-340 CHOKE"}) {
    ASSERT_TRUE(GetAntennaListItem(antennas.c_str(), section, kAntennaOfficialName, result, kSize,
                                   LogSink()));
    EXPECT_LE(std::strlen(result), 20u) << section;
  }
}

}  // namespace
}  // namespace zodadoz::testing
