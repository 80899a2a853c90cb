// The command-line rules the cipher tools share: both editions' file-name checks, the
// second editions' argument split and key reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/command.h"

namespace {

// Both editions allow eight characters, one dot and three more, and drop a single dot at the end.
// They differ in two rows: the name with nothing before the dot, and the lower-case one.
TEST(FileNameRules, FirstAndSecondEditions) {
  struct Case {
    std::string name;
    bool first;
    std::string firstName;
    bool second;
    std::string secondName;
  } cases[] = {
      {"Z.BIN", true, "Z.BIN", true, "Z.BIN"},
      {"ABCDEFGH.TXT", true, "ABCDEFGH.TXT", true, "ABCDEFGH.TXT"},
      {"ABCDEFGHI", false, "", false, ""},
      {"ABCDEFGHI.TX", false, "", false, ""},
      {"ABCDEFGH", true, "ABCDEFGH", true, "ABCDEFGH"},
      {"A.TEXT", false, "", false, ""},
      {"A.B.C", false, "", false, ""},
      {"A.", true, "A", true, "A"},
      {"ABCDEFGH.", true, "ABCDEFGH", true, "ABCDEFGH"},
      {".TXT", true, ".TXT", false, ""},
      {"A..", false, "", false, ""},
      {"z.bin", true, "z.bin", true, "Z.BIN"},  // the second edition upper-cases
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both checks rewrite their argument, so each gets its own copy.
    std::string a = c.name, b = c.name;
    EXPECT_EQ(FirstEditionName(a), c.first);
    // A refused name has no defined result to compare; the empty strings only fill the table.
    if (c.first) {
      EXPECT_EQ(a, c.firstName);
    }
    EXPECT_EQ(SecondEditionName(b), c.second);
    if (c.second) {
      EXPECT_EQ(b, c.secondName);
    }
  }
}

// Reading stops at the first character that is no digit. 4294967297 is 2^32 + 1 and keeps its low
// 32 bits, which gives 1.
TEST(SecondEditionKey, ReadsDecimalWithASign) {
  struct Case {
    std::string word;
    int32_t value;
  } cases[] = {{"5", 5},   {"+5", 5},     {"-5", -5},         {"  7", 7},           {"&H10", 0},
               {"12ab", 12}, {"abc", 0}, {"4294967297", 1}, {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(SecondEditionKey(c.word), c.value) << c.word;
}

}  // namespace
