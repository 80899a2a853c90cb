// The command line in-process: switches only from the end of the line, exclusions from
// anywhere, and the split into source and target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dir/tavo/edition.h"
#include "dir/tavo/options.h"

namespace {

// Each row of the table gives one command line, the error it should produce and the options it
// should leave. The loop hands it to ReadCommandOptions with a fresh CommandOptions, so that no
// row sees switches or exclusions of the row before. The options are compared only for rows that
// expect no error.
TEST(CommandOptions, SwitchesFromTheEndExclusionsFromAnywhere) {
  struct Case {
    std::string line;
    OptionError error;
    std::string source, target;
    std::vector<std::string> exclusions;
    // Without a switch these stay 0, 0 and -1; /D gives diffMode 1, /P/N gives 3, /S sets showSame
    // to -1, and /P sets confirmSingle to 0.
    int16_t diffMode, showSame, confirmSingle;
  } cases[] = {
      {"C:\\A", OptionError::None, "C:\\A", "C:\\A", {}, 0, 0, -1},
      {"C:\\A C:\\B /E*.BAK /EOLD*.* /D /P", OptionError::None, "C:\\A", "C:\\B", {"*.BAK", "OLD*.*"}, 1, 0, 0},
      {"C:\\A C:\\B /D /E*.BAK", OptionError::None, "C:\\A", "C:\\B /D", {"*.BAK"}, 0, 0, -1},
      {"C:\\A C:\\B /D /D", OptionError::None, "C:\\A", "C:\\B", {}, 1, 0, -1},
      {"C:\\A C:\\B /P/N", OptionError::None, "C:\\A", "C:\\B", {}, 3, 0, 0},
      {"C:\\A C:\\B /S", OptionError::None, "C:\\A", "C:\\B", {}, 0, -1, -1},
      {"C:\\A C:\\B /E *.BAK/ETMP", OptionError::None, "C:\\A", "C:\\B", {"*.BAK", "TMP"}, 0, 0, -1},
      {"C:\\A   C:\\B", OptionError::None, "C:\\A", "C:\\B", {}, 0, 0, -1},
      {"C:\\A C:\\B /S /D", OptionError::Conflict, "", "", {}, 0, 0, 0},
      {"C:\\A C:\\B /D /S", OptionError::Conflict, "", "", {}, 0, 0, 0},
      {"C:\\A C:\\B /M /N", OptionError::Conflict, "", "", {}, 0, 0, 0},
      {"C:\\A C:\\B /D /M", OptionError::Conflict, "", "", {}, 0, 0, 0},
      {"C:\\A /E1 /E2 /E3 /E4 /E5 /E6 /E7 /E8 /E9 /E10", OptionError::None, "C:\\A", "C:\\A",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 0, 0, -1},
      {"C:\\A /E1 /E2 /E3 /E4 /E5 /E6 /E7 /E8 /E9 /E10 /E11", OptionError::TooManyExclusions, "", "", {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandOptions o;
    ASSERT_EQ(ReadCommandOptions(c.line, Tavo9x(), o), c.error);
    if (c.error != OptionError::None) continue;
    EXPECT_EQ(o.source, c.source);
    EXPECT_EQ(o.target, c.target);
    // lastExclusion is an index, not a count: two patterns give 1, none gives -1. The cast stands
    // before the subtraction because size() is unsigned and 0 - 1 would wrap.
    EXPECT_EQ(o.lastExclusion, static_cast<int16_t>(c.exclusions.size()) - 1);
    for (std::size_t i = 0; i < c.exclusions.size(); ++i) EXPECT_EQ(o.exclusions[i], c.exclusions[i]);
    EXPECT_EQ(o.diffMode, c.diffMode);
    EXPECT_EQ(o.showSame, c.showSame);
    EXPECT_EQ(o.confirmSingle, c.confirmSingle);
  }
}

}  // namespace
