// OSKE end to end: the result bytes for the comment, metacommand and blank-line rules,
// the switches in any place, the quiet mode, the result's name, and every message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

TEST(Oske, RemovesCommentsAndKeepsMetacommands) {
  struct Case {
    std::string input, expected;
  } cases[] = {
      // A trailing comment goes with the blanks before it.
      {Crlf({"x = 1   ' set x", "PRINT x"}), Crlf({"x = 1", "PRINT x"})},
      // An apostrophe in a string starts no comment.
      {Crlf({"PRINT \"it's\" ' said"}), Crlf({"PRINT \"it's\""})},
      // A comment line carrying a metacommand stays, also after doubled apostrophes,
      // asterisks and blanks; other comment lines and metacommands go.
      {Crlf({"' $INCLUDE: 'a.bi'", "'' $include: 'b.bi'", "'** OVERLAY: 1", "  'BC: x   ", "' $DYNAMIC",
             "' plain comment", "END"}),
       Crlf({"' $INCLUDE: 'a.bi'", "'' $include: 'b.bi'", "'** OVERLAY: 1", "  'BC: x", "END"})},
      // REM lines are code: cut at their apostrophe.
      {Crlf({"REM $INCLUDE: 'x.bi'", "REM note"}), Crlf({"REM $INCLUDE:", "REM note"})},
      // Blank runs become one empty line; none before the first or after the last kept line.
      {Crlf({"", "  ", "a", "", "", "", "b", "", ""}), Crlf({"a", "", "b"})},
      // A comment line between blank lines does not break the run.
      {Crlf({"a", "", "' note", "", "b"}), Crlf({"a", "", "b"})},
      {Crlf({"a", "' note", "b"}), Crlf({"a", "b"})},
      // Tabs are expanded, inside strings too.
      {Crlf({"\tx = \"a\tb\""}), Crlf({"        x = \"a  b\""})},
      // Line ends of every kind; a Ctrl-Z ends the input; the last line without a line end.
      {"a\nb\rc ' x\x1a" "d\r\n", Crlf({"a", "b", "c"})},
      {"a\r\nb", Crlf({"a", "b"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Sandbox box;
    box.Write("f.bas", c.input);
    RunResult r = box.Run("oske f.bas");
    EXPECT_EQ(r.status, 0);
    ExpectMessage(r, "OSKE output file: f.out");
    EXPECT_EQ(r.screen.bells, 0);
    EXPECT_EQ(box.Read("f.out"), c.expected);
    EXPECT_EQ(box.Read("f.bas"), c.input);
    EXPECT_EQ(r.commandLog.rfind("oske f.bas\npelk f.out\n", 0), 0u) << r.commandLog;
  }
}

TEST(Oske, TakesItsSwitchesAnywhereAndInAnyCase) {
  const std::string input = Crlf({"a", "", "", "b"});
  for (const std::string line : {"oske f.bas /R", "oske f.bas /r /n", "oske /R f.bas", "oske /n /R f.bas",
                                 "oske /N f.bas /r", "oske f.bas /N /R"}) {
    SCOPED_TRACE(line);
    Sandbox box;
    box.Write("f.bas", input);
    RunResult r = box.Run(line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("f.out"), Crlf({"a", "b"}));
    const bool quiet = line.find("/N") != std::string::npos || line.find("/n") != std::string::npos;
    if (quiet) {
      // Quiet: nothing on the screen, no browser.
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.screen.RowText(row), std::string(80, ' '));
      EXPECT_EQ(r.commandLog, line + "\n");
    } else {
      ExpectMessage(r, "OSKE output file: f.out");
    }
  }
}

TEST(Oske, AnInputNamedOutGivesATmpResult) {
  Sandbox box;
  box.Write("x.out", Crlf({"a ' b"}));
  RunResult r = box.Run("oske X.OUT");
  ExpectMessage(r, "OSKE output file: x.tmp");
  EXPECT_EQ(box.Read("x.tmp"), Crlf({"a"}));
  EXPECT_EQ(box.Read("x.out"), Crlf({"a ' b"}));
}

TEST(Oske, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"oske f.bas x", "Invalid filename", 1},
      {"oske f.bas /x", "Invalid filename", 1},
      {"oske *.bas", "Invalid filename", 1},
      {"oske ...", "Invalid filename", 1},
      {"oske missing.bas", "Missing.bas not found", 1},
      {"oske empty.bas", "Empty.bas not found", 1},
      {"oske missing.bas /N", "Missing.bas not found", 1},
      {"oske g.bas", "Error writing g.out", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.bas", "a\r\n");
    box.Write("g.bas", "a\r\n");
    box.Write("empty.bas", "");
    std::filesystem::create_directory(box.Dir() / "g.out");  // a result that cannot be made
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_FALSE(box.Exists("f.out"));
    EXPECT_FALSE(box.Exists("missing.bas"));
    EXPECT_TRUE(std::filesystem::is_directory(box.Dir() / "g.out"));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

TEST(Oske, AnEmptyLineShowsTheUsage) {
  Sandbox box;
  RunResult r = box.Run("oske");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  const std::string rows[] = {"    Usage:  OSKE  filename  [/R  /N]", "", "    'filename' must be BASIC source code", "",
                              "    If '/R' specified, remove all blank lines",
                              "    If '/N' specified, don't display messages"};
  for (int i = 0; i < 6; ++i) {
    const std::string row = r.screen.RowText(5 + i);
    EXPECT_EQ(row.substr(0, rows[i].size()), rows[i]);
    EXPECT_EQ(row.find_first_not_of(' ', rows[i].size()), std::string::npos);
  }
  EXPECT_EQ(r.screen.RowText(4), std::string(80, ' '));
}

}  // namespace
