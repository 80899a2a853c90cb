/*
 * Pins down the 1-based position scanners and the number parsers on short fixed strings. A forward
 * scan that finds nothing gives the length plus one, a backward one gives 0.
 */
#include <gtest/gtest.h>

#include "shared/numparse.h"
#include "shared/scans.h"

namespace {

TEST(Scans, ForwardAndBackward) {
  // The comma is at position 7, the blanks at 3, 4 and 11, and the length is 14, so a failed
  // forward scan gives 15.
  const std::string s = "ab  12,345 x.y";
  EXPECT_EQ(ScanToChar(1, s, " "), 3);
  EXPECT_EQ(ScanToChar(1, s, "zzz"), 15);
  EXPECT_EQ(ScanToChar(1, s, ""), 15);
  EXPECT_EQ(ScanToChar(20, s, "a"), 20);
  EXPECT_EQ(ScanToChar(-3, s, "b"), 2);
  EXPECT_EQ(ScanPastChar(3, s, " "), 5);
  EXPECT_EQ(ScanPastChar(3, s, ""), 3);
  EXPECT_EQ(ScanPastDigits(5, s), 7);
  EXPECT_EQ(ScanPastNumberComma(3, s), 11);
  EXPECT_EQ(ScanPastNumberDot(3, s), 7);
  EXPECT_EQ(BackToChar(14, s, " "), 11);
  EXPECT_EQ(BackToChar(14, s, "q"), 0);
  EXPECT_EQ(BackPastChar(4, s, " "), 2);
  EXPECT_EQ(BackPastDigits(10, s), 7);
  EXPECT_EQ(BackPastNumberComma(11, s), 4);
  EXPECT_EQ(BackPastNumberDot(10, s), 7);
  EXPECT_EQ(BackFindText(14, s, "12"), 5);
  EXPECT_EQ(BackFindText(14, s, "y!"), 0);
  // The explicit length 8 keeps the embedded NUL, where a plain literal would end.
  EXPECT_EQ(TrimBlanks(std::string("  a b \0 ", 8)), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(ParseInt, ReadsCharacterByCharacter) {
  EXPECT_EQ(ParseInt("- 1 2"), -12);
  EXPECT_EQ(ParseInt("5-3"), 5);
  EXPECT_EQ(ParseInt(""), 0);
  EXPECT_EQ(ParseInt("--4"), 0);
  // Results wrap to 16 bits: 40000 - 65536 = -25536. ParseLong wraps likewise at 32.
  EXPECT_EQ(ParseInt("40000"), -25536);
  EXPECT_EQ(ParseLong("3000000000"), -1294967296);
  EXPECT_EQ(ParseLong(" 12x9"), 12);
  EXPECT_EQ(CharCodeAt("AB", 2), 66);
  EXPECT_EQ(CharCodeAt("AB", 3), 0);
}

}  // namespace
