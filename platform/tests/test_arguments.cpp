// The command tail split as a C start-up splits it.
#include <gtest/gtest.h>

#include "platform/arguments.h"

namespace {

TEST(StartupArguments, SplitsAtBlanksAndGroupsQuotes) {
  using W = std::vector<std::string>;
  EXPECT_EQ(plat::StartupArguments(""), W{});
  EXPECT_EQ(plat::StartupArguments("  z.bin \t 1   2 "), (W{"z.bin", "1", "2"}));
  EXPECT_EQ(plat::StartupArguments("\"my file\" /e\"x\" \"\""), (W{"my file", "/ex", ""}));
  EXPECT_EQ(plat::StartupArguments("a/e"), (W{"a/e"}));
  EXPECT_EQ(plat::StartupArguments("\"open to the end"), (W{"open to the end"}));
}

}  // namespace
