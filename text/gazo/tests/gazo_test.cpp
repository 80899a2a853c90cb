// The character charts: in a real terminal the code rows and glyph rows of each edition,
// clipped on a screen of fewer rows; after Esc a screen cleared in the chart's colours.
#include <gtest/gtest.h>

#include <string>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;

// The code row of codes from..from+15 as the chart writes it, trailing blanks cut.
std::string CodeRow(int from) {
  std::string row;
  for (int c = from; c < from + 16; ++c) {
    std::string code = std::to_string(c);
    row += std::string(4 - code.size(), ' ') + code;
  }
  return row;
}

TEST(Gazo, EscLeavesAScreenClearedInTheChartsColours) {
  for (const char* program : {"gazo", "gazo1", "gazo2"}) {
    SCOPED_TRACE(program);
    Sandbox box;
    box.SetEnv("DOS_SCREEN_SIZE", "80x50");
    RunResult r = box.Run(program, "\"x\" Enter Esc");
    EXPECT_EQ(r.status, 0);
    for (int row = 1; row <= r.screen.rows; ++row) {
      EXPECT_EQ(r.screen.RowText(row), std::string(80, ' ')) << row;
      EXPECT_EQ(r.screen.At(row, 1).attr, 112) << row;
      EXPECT_EQ(r.screen.At(row, 80).attr, 112) << row;
    }
    EXPECT_EQ(r.screen.cursorRow, 1);
    EXPECT_EQ(r.screen.cursorColumn, 1);
    EXPECT_TRUE(r.screen.cursorVisible);
  }
}

TEST(GazoTerminal, ChartsShowTheirCodesAndGlyphsUntilEsc) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* program;
    int rows;
    int firstCode;
    int lastCodeRow;  // the row of the last code row that fits
    int lastCode;
  } cases[] = {
      {"gazo", 50, 0, 46, 240},
      {"gazo", 25, 0, 25, 128},  // rows beyond 25 are clipped
      {"gazo1", 25, 0, 22, 112},
      {"gazo2", 25, 128, 22, 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.program << " on " << c.rows << " rows");
    Sandbox box;
    suite_testing::TmuxSession term(box.Dir().string(), 80, c.rows);
    term.Type(suite_testing::ProgramPath(c.program));
    term.Keys({"Enter"});
    ASSERT_TRUE(term.WaitForRow(CodeRow(c.lastCode)));
    auto rows = term.Screen();
    EXPECT_EQ(rows[0], CodeRow(c.firstCode));
    EXPECT_EQ(rows[static_cast<std::size_t>(c.lastCodeRow - 1)], CodeRow(c.lastCode));
    if (c.firstCode == 0) {
      // Codes 64 to 79 stand on glyph row 14, each under the last digit of its code.
      EXPECT_EQ(rows[13], "   @   A   B   C   D   E   F   G   H   I   J   K   L   M   N   O");
    }
    EXPECT_EQ(rows[2], "");  // every group is followed by a blank row
    EXPECT_FALSE(term.CursorShown());
    term.Keys({"a"});
    term.Keys({"Escape"});
    ASSERT_TRUE(term.WaitForRow("$"));
    EXPECT_EQ(term.Screen()[0].substr(0, 1), "$");
  }
}

}  // namespace
