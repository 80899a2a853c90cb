// YOSK end to end: the comment lines kept, code and blank lines by the rule, the result's
// name from the name as typed, and every message.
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

TEST(Yosk, KeepsOnlyTheCommentLines) {
  struct Case {
    std::string input, line, expected;
  } cases[] = {
      // A code line with a trailing comment is dropped; a comment line stays whole.
      {Crlf({"x = 1 ' set", "   ' indented note   ", "'first"}), "yosk f.bas", Crlf({"   ' indented note", "'first"})},
      // An apostrophe in a string starts no comment; after an unclosed quote none counts.
      {Crlf({"\"it's\"", "\"open 'x", "' real"}), "yosk f.bas", Crlf({"' real"})},
      // Blank runs become one empty line, none at the ends; /R removes them.
      {Crlf({"", "' a", "", "", "' b", ""}), "yosk f.bas", Crlf({"' a", "", "' b"})},
      {Crlf({"", "' a", "", "", "' b", ""}), "yosk f.bas /r", Crlf({"' a", "' b"})},
      // A dropped code line leaves the blank state as it is.
      {Crlf({"' a", "", "code", "", "' b"}), "yosk f.bas", Crlf({"' a", "", "' b"})},
      // Tabs expanded, a tab at the end too.
      {"\t' note\t\r\n", "yosk f.bas", Crlf({"        ' note"})},
      {"' a\n' b\r' c\x1a' d", "yosk f.bas", Crlf({"' a", "' b", "' c"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + ": " + c.input);
    Sandbox box;
    box.Write("f.bas", c.input);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 0);
    ExpectMessage(r, "YOSK output file: F.out");
    EXPECT_EQ(box.Read("F.out"), c.expected);
    EXPECT_EQ(r.commandLog.rfind(c.line + "\npelk F.out\n", 0), 0u) << r.commandLog;
  }
}

TEST(Yosk, AnInputNamedOutGivesATmpResult) {
  Sandbox box;
  box.Write("X.OUT", Crlf({"' a", "b"}));
  RunResult r = box.Run("yosk X.OUT");
  ExpectMessage(r, "YOSK output file: X.tmp");
  EXPECT_EQ(box.Read("X.tmp"), Crlf({"' a"}));
  EXPECT_EQ(box.Read("X.OUT"), Crlf({"' a", "b"}));
}

TEST(Yosk, KeepsThePathAsTypedAndWritesHere) {
  Sandbox box;
  box.Write("Src/LongSourceName.bas", Crlf({"' a"}));
  RunResult r = box.Run("yosk src\\longsourcename.bas");
  ExpectMessage(r, "YOSK output file: LONGSO~1.out");
  EXPECT_EQ(box.Read("LONGSO~1.out"), Crlf({"' a"}));
}

TEST(Yosk, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
  } cases[] = {
      {"yosk f.bas x", "Invalid blank line removal parameter"},
      {"yosk f.bas /q", "Invalid blank line removal parameter"},
      {"yosk f.bas /r x", "Invalid filename"},
      {"yosk *.bas", "Invalid filename"},
      {"yosk missing.bas", "MISSING.BAS not found"},
      {"yosk empty.bas", "EMPTY.BAS not found"},
      {"yosk g.bas", "Error writing G.out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.bas", "' a\r\n");
    box.Write("g.bas", "' a\r\n");
    box.Write("empty.bas", "");
    std::filesystem::create_directory(box.Dir() / "G.out");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_FALSE(box.Exists("F.out"));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

TEST(Yosk, AnEmptyLineShowsTheUsage) {
  Sandbox box;
  RunResult r = box.Run("yosk   ");
  EXPECT_EQ(r.status, 0);
  const std::string rows[] = {"    Usage:  YOSK  filename  [/R]", "", "    'filename' must be BASIC source code", "",
                              "    If '/R' specified, remove all blank lines"};
  for (int i = 0; i < 5; ++i) {
    const std::string row = r.screen.RowText(5 + i);
    EXPECT_EQ(row.substr(0, rows[i].size()), rows[i]);
    EXPECT_EQ(row.find_first_not_of(' ', rows[i].size()), std::string::npos);
  }
}

}  // namespace
