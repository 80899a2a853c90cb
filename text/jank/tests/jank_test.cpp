// JANK end to end: the column cut of every line, through the interpreter, the result
// bytes, the browser start and every message.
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

TEST(Jank, KeepsTheColumnOfEveryLine) {
  const std::string input = "0123456789abcdefghij  \r\nshort\n\n0123456789ABC\0\0  \r0123456789\xE9\xFF"
                            "xyz\r\n"s;
  struct Case {
    std::string args, expected;
  } cases[] = {
      // Without a length: from character 11 to the end, trailing blanks and NULs cut.
      {"10", Crlf({"abcdefghij", "", "", "ABC", "\xE9\xFFxyz"})},
      {"10 3", Crlf({"abc", "", "", "ABC", "\xE9\xFFx"})},
      {"0 5", Crlf({"01234", "short", "", "01234", "01234"})},
      // A length of 0 keeps nothing; an offset past every line gives empty lines.
      {"0 0", Crlf({"", "", "", "", ""})},
      {"100 5", Crlf({"", "", "", "", ""})},
      // A word that is no number reads 0.
      {"abc 3", Crlf({"012", "sho", "", "012", "012"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Sandbox box;
    box.Write("data.txt", input);
    RunResult r = box.Run("jank data.txt " + c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), c.expected);
    EXPECT_EQ(box.Read("data.txt"), input);
    EXPECT_EQ(r.commandLog.rfind("jank data.txt " + c.args + "\npelk data.out\n", 0), 0u) << r.commandLog;
  }
}

TEST(Jank, AColumnWithoutLengthRunsToTheEndOfALongLine) {
  Sandbox box;
  const std::string longLine = std::string(5, 'x') + std::string(12000, 'y') + "z";
  box.Write("long.txt", longLine + "\r\n\x1A" + "after the end\r\n");
  EXPECT_EQ(box.Run("jank long.txt 5").status, 0);
  EXPECT_EQ(box.Read("long.out"), std::string(12000, 'y') + "z\r\n");
  EXPECT_EQ(box.Run("jank long.txt 12004 2").status, 0);
  EXPECT_EQ(box.Read("long.out"), "yz\r\n");
}

TEST(Jank, NamesItsResultByTheOutputRule) {
  Sandbox box;
  box.Write("list.out", Crlf({"abc"}));
  box.Run("jank LIST.OUT 1");
  EXPECT_EQ(box.Read("list.tmp"), Crlf({"bc"}));
  EXPECT_EQ(box.Read("list.out"), Crlf({"abc"}));
}

TEST(Jank, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"jank", "Usage:  JANK  filename  offset  length", 0},
      {"jank data.txt", "Invalid number of parameters", 1},
      {"jank data.txt 1 2 3", "Invalid number of parameters", 1},
      {"jank ... 1", "Invalid filename", 1},
      {"jank *.txt 1", "Invalid filename", 1},
      {"jank dat?.txt 1", "Invalid filename", 1},
      {"jank data.txt -1", "Invalid offset", 1},
      {"jank data.txt 40000", "Invalid offset", 1},
      {"jank data.txt 0 -1", "Invalid length", 1},
      {"jank data.txt 0 32768", "Invalid length", 1},
      {"jank missing.txt 1", "Missing.txt not found", 1},
      {"jank empty.txt 1", "Empty.txt not found", 1},
      {"jank sub 1", "Sub not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.txt", Crlf({"abc"}));
    box.Write("empty.txt", "");
    std::filesystem::create_directory(box.Dir() / "sub");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("data.out"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_FALSE(box.Exists("empty.out"));
    EXPECT_EQ(box.Read("data.txt"), Crlf({"abc"}));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

TEST(Jank, ReportsAResultThatCannotBeWritten) {
  Sandbox box;
  box.Write("data.txt", Crlf({"abc"}));
  // A full disk: the result never takes its name (a link planted there would be replaced,
  // not written through).
  ASSERT_TRUE(box.FailWrites(0));
  RunResult r = box.Run("jank data.txt 1");
  ExpectMessage(r, "Error writing data.out");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
}

}  // namespace
