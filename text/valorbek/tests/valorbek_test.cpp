// VALORBEK end to end: lines right-justified in place through the copy in orty.asc, the
// refusals that leave the file as it was, and every message.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using namespace std::string_literals;

// The width comes from the lines after their trailing blanks and TABs are cut, so "abcd  " counts
// 4 and "ab" gets two blanks. A leading TAB is kept and counts as one character: "\tabc" is also 4
// wide, and the blank lines beside it become 4 blanks.
TEST(Valorbek, RightJustifiesEveryLineToTheLongest) {
  struct Case {
    std::string name, input, expected;
  } cases[] = {
      {"two lines", Crlf({"ab", "abcd  "}), Crlf({"  ab", "abcd"})},
      {"blank and empty lines", "x\r\n   \r\n\r\n\tabc\t \r\n", Crlf({"   x", "    ", "    ", "\tabc"})},
      {"LF and CR ends", "a\nbb\rccc", Crlf({"  a", " bb", "ccc"})},
      {"a Ctrl-Z as the last byte", "a\r\nbb\r\n\x1A", Crlf({" a", "bb"})},
      {"bytes above 127", "\xE9t\xE9\r\nx\r\n", Crlf({"\xE9t\xE9", "  x"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("valorbek data.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    ExpectMessage(r, "Right-justify complete for data.txt");
    EXPECT_EQ(box.Read("data.txt"), c.expected);
    EXPECT_FALSE(box.Exists("orty.asc"));
    // The whole log is compared, so one copy is the only command the program may start; the quotes
    // let a name with a blank stay one word.
    EXPECT_EQ(r.commandLog, "valorbek data.txt\ncopy \"data.txt\" orty.asc\n");
  }
}

TEST(Valorbek, TakesANameWithABlankAndIgnoresAnOldCopy) {
  Sandbox box;
  box.Write("my file.txt", Crlf({"a", "bcd"}));
  box.Write("orty.asc", Crlf({"old table"}));
  // The two blanks after the name must not become part of it, and the old table in orty.asc must
  // not reach the result.
  RunResult r = box.Run("valorbek my file.txt  ");
  EXPECT_EQ(r.status, 0);
  ExpectMessage(r, "Right-justify complete for my file.txt");
  EXPECT_EQ(box.Read("my file.txt"), Crlf({"  a", "bcd"}));
  EXPECT_FALSE(box.Exists("orty.asc"));
}

// An orty.asc left by another run must never pass for the new copy: after a failed copy it is
// gone, and the input still holds its own lines.
TEST(Valorbek, LeavesTheFileWhenTheCopyFails) {
  Sandbox box;
  // A path long enough that the copy command passes 122 characters and is not run.
  std::string dir;
  for (int i = 0; i < 14; ++i) dir += "folder" + std::to_string(i) + "\\";
  const std::string name = dir + "data.txt";
  // The 16 are the characters around the name in the command, 6 for copy and the opening quote, 10
  // for the closing quote and orty.asc. The name has 124 here, which makes 140.
  ASSERT_GT(name.size() + 16, 122u);
  std::string host = name;
  // The sandbox writes the file under a path with slashes, while the program is given the same
  // path with backslashes.
  for (char& c : host)
    if (c == '\\') c = '/';
  box.Write(host, Crlf({"a", "bb"}));
  box.Write("orty.asc", Crlf({"an old copy", "of another file"}));
  // Started from a Linux shell, so that its own command line has no limit.
  RunResult r = box.RunDirect("valorbek", {name});
  // The message runs on over the next row.
  const std::string text = "    Copy to orty.asc failed - " + name + " left unchanged";
  // The text is 4 + 26 + 124 + 15 = 169 characters, more than two rows of 80 hold, so three are
  // joined.
  const std::string rows = r.screen.RowText(5) + r.screen.RowText(6) + r.screen.RowText(7);
  EXPECT_EQ(rows.substr(0, text.size()), text);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(box.Read(host), Crlf({"a", "bb"}));
  EXPECT_FALSE(box.Exists("orty.asc"));
}

// Unlike a failed copy, a refusal comes before the work file is touched: orty.asc keeps its lines
// and no copy command is logged.
TEST(Valorbek, EveryRefusalLeavesTheFileAsItWas) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"valorbek", "Usage:  VALORBEK  filename", 0},
      {"valorbek missing.txt", "missing.txt not found", 1},
      {"valorbek empty.txt", "empty.txt not found", 1},
      {"valorbek sub", "sub not found", 1},
      {"valorbek *.txt", "*.txt not found", 1},
      {"valorbek orty.asc", "orty.asc is the work file orty.asc", 1},
      {"valorbek ORTY.ASC", "ORTY.ASC is the work file orty.asc", 1},
      {"valorbek ctrlz.txt", "ctrlz.txt holds a Ctrl-Z before its end", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("empty.txt", "");
    box.Write("orty.asc", Crlf({"  a", "b"}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x1A escape.
    box.Write("ctrlz.txt", "a\r\n\x1A" "b\r\n");
    std::filesystem::create_directory(box.Dir() / "sub");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    // Status and bell count agree in each case: 0 for the usage text, 1 for an error.
    EXPECT_EQ(r.screen.bells, c.status);
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_EQ(box.Read("empty.txt"), "");
    EXPECT_EQ(box.Read("orty.asc"), Crlf({"  a", "b"}));
    EXPECT_EQ(box.Read("ctrlz.txt"), "a\r\n\x1A" "b\r\n");
    EXPECT_EQ(r.commandLog.find("copy"), std::string::npos);
  }
}

TEST(Valorbek, RefusesANameThatWouldSteerTheCopyCommand) {
  Sandbox box;
  box.Write("x.txt", Crlf({"a", "bcd"}));
  // Put between the quotes of the copy command, this name would close them early and turn the rest
  // into a redirection to victim.txt.
  RunResult r = box.RunDirect("valorbek", {"x.txt\" > \"victim.txt"});
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Invalid filename");
  EXPECT_FALSE(box.Exists("victim.txt"));
  EXPECT_FALSE(box.Exists("orty.asc"));
  EXPECT_EQ(box.Read("x.txt"), Crlf({"a", "bcd"}));
}

}  // namespace
