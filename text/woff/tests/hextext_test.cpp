// HexTextToLong by a table.
#include <gtest/gtest.h>

#include "text/woff/hextext.h"

namespace {

// Values stay within 0 to 2147483647, so -1 can only mean a refusal. The text "-1" gives -1
// because the minus is no digit, not because it is read as a signed number.
TEST(HexTextToLong, ReadsOneToEightHexDigits) {
  struct Case {
    std::string text;
    int32_t value;
  } cases[] = {
      {"0", 0},
      {"F", 15},
      {"ff", 255},
      {"aBcD", 0xABCD},
      {"7FFFFFFF", 2147483647},
      {"7fffffff", 2147483647},
      {"00000001", 1},
      {"80000000", -1},  // 8 digits above 7FFFFFFF
      {"FFFFFFFF", -1},
      {"", -1},
      {"123456789", -1},  // 9 characters
      {"12G4", -1},
      {" 12", -1},
      {"-1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexTextToLong(c.text), c.value);
  }
}

}  // namespace
