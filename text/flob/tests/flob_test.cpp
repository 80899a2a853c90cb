// FLOB end to end: run through the interpreter in a scratch directory, check the result
// bytes, the browser start and every message of the failure table.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::Lf;
using suite_testing::RunResult;
using suite_testing::Sandbox;

TEST(Flob, ThinsNeighbouringLinesByKey) {
  const std::string input = Crlf({"apple 1", "APPLE 2", "Apple 3", "banana", "apple 4", "", "", "cherry"});
  struct Case {
    std::string args;
    std::string expected;
  } cases[] = {
      // Whole line as key: only neighbours that match without regard to case go.
      {"0", Crlf({"apple 1", "APPLE 2", "Apple 3", "banana", "apple 4", "", "cherry"})},
      // Key of five characters from column 0: case folded.
      {"0 5", Crlf({"apple 1", "banana", "apple 4", "", "cherry"})},
      // Key from offset 6 of length 1: "1", "2", "3", then empty keys for the lines too
      // short to reach it (banana, "", cherry), which thin each other like any key.
      {"6 1", Crlf({"apple 1", "APPLE 2", "Apple 3", "banana", "apple 4", ""})},
      // Offset past every line: all keys empty, so only the first line stays.
      {"40 3", Crlf({"apple 1"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Sandbox box;
    box.Write("list.txt", input);
    RunResult r = box.Run("flob list.txt " + c.args + " /N");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("list.out"), c.expected);
    EXPECT_EQ(box.Read("list.txt"), input);
  }
}

TEST(Flob, ReadsEveryLineEndAndWritesCrLf) {
  Sandbox box;
  box.Write("lf.txt", Lf({"Same", "same", "other"}));
  box.Write("cr.txt", "Same\rsame\rother");
  box.Write("z.txt", "one\r\none\r\ntwo\r\n\x1Athree\r\n");
  EXPECT_EQ(box.Run("flob lf.txt 0 /n").status, 0);
  EXPECT_EQ(box.Read("lf.out"), Crlf({"Same", "other"}));
  EXPECT_EQ(box.Run("flob cr.txt 0 /N").status, 0);
  EXPECT_EQ(box.Read("cr.out"), Crlf({"Same", "other"}));
  EXPECT_EQ(box.Run("flob z.txt 0 /N").status, 0);
  EXPECT_EQ(box.Read("z.out"), Crlf({"one", "two"}));
}

TEST(Flob, KeyCutShortByTheLineEndDiffersFromAFullKey) {
  Sandbox box;
  box.Write("k.txt", Crlf({"abc", "abcdef", "ABCDEF", "abcdeg"}));
  box.Run("flob k.txt 0 5 /N");
  EXPECT_EQ(box.Read("k.out"), Crlf({"abc", "abcdef"}));
}

TEST(Flob, OnlyTheLettersAToZMatchTheirCapitals) {
  // The neighbours of a to z in the code table ("@" "[" "`" "{") and bytes over 127 keep
  // their case; letters in the key match their capitals, past the key nothing counts.
  Sandbox box;
  box.Write("c.txt", Crlf({"x`{ 1", "X@[ 2", "x`{ 3", "\x82t 4", "\x90T 5", "\x82T 6", "mIxEd 7", "MiXeD 8"}));
  box.Run("flob c.txt 0 3 /N");
  EXPECT_EQ(box.Read("c.out"), Crlf({"x`{ 1", "X@[ 2", "x`{ 3", "\x82t 4", "\x90T 5", "\x82T 6", "mIxEd 7"}));
}

TEST(Flob, NamesItsResultByTheOutputRule) {
  Sandbox box;
  box.Write("list.out", Crlf({"x", "x"}));
  box.Write("Mixed.Txt", Crlf({"y"}));
  box.Run("flob LIST.OUT 0 /N");
  EXPECT_EQ(box.Read("list.tmp"), Crlf({"x"}));
  EXPECT_EQ(box.Read("list.out"), Crlf({"x", "x"}));
  box.Run("flob Mixed.Txt 0 /N");
  EXPECT_TRUE(box.Exists("mixed.out"));
}

TEST(Flob, StartsTheBrowserUnlessToldNot) {
  Sandbox box;
  box.Write("list.txt", Crlf({"a"}));
  RunResult shown = box.Run("flob list.txt 0 20");
  EXPECT_EQ(shown.commandLog.rfind("flob list.txt 0 20\npelk list.out\n", 0), 0u) << shown.commandLog;
  RunResult quiet = box.Run("flob list.txt 0 20 /N");
  EXPECT_EQ(quiet.commandLog, "flob list.txt 0 20 /N\n");
  // The option may stand anywhere on the line.
  RunResult early = box.Run("flob /n list.txt 0 20");
  EXPECT_EQ(early.commandLog, "flob /n list.txt 0 20\n");
  EXPECT_EQ(box.Read("list.out"), Crlf({"a"}));
}

TEST(Flob, CommandLinesOfOtherTools) {
  Sandbox box;
  box.Write("dsrc00.dir", Crlf({"A        TXT        10 2001-01-01 10:00", "A        TXT        10 2002-02-02 11:00",
                                "B        TXT        10 2001-01-01 10:00"}));
  box.Write("x1.tx3", Crlf({"12345MAIN        rest", "67890main        other", "11111SUB         x"}));
  EXPECT_EQ(box.Run("flob dsrc00.dir 0 20 /N > nul").status, 0);
  EXPECT_EQ(box.Read("dsrc00.out"),
            Crlf({"A        TXT        10 2001-01-01 10:00", "B        TXT        10 2001-01-01 10:00"}));
  EXPECT_EQ(box.Run("flob x1.tx3 5 12 /N").status, 0);
  EXPECT_EQ(box.Read("x1.out"), Crlf({"12345MAIN        rest", "11111SUB         x"}));
}

TEST(Flob, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line;
    std::string message;
    int status;
  } cases[] = {
      {"flob", "Usage:  FLOB  filename  offset  comparelen  [/N]", 0},
      {"flob list.txt", "Invalid number of parameters", 1},
      {"flob list.txt 0 1 2", "Invalid number of parameters", 1},
      {"flob /N", "Invalid number of parameters", 1},
      {"flob ... 0", "Invalid filename", 1},
      {"flob sub\\ 0", "Invalid filename", 1},
      {"flob *.txt 0", "Invalid filename", 1},
      {"flob list?.txt 0", "Invalid filename", 1},
      {"flob list.txt -1", "Invalid compare offset", 1},
      {"flob list.txt 32767", "Invalid compare offset", 1},
      {"flob list.txt 0 0", "Invalid comparelen", 1},
      {"flob list.txt 0 -5", "Invalid comparelen", 1},
      {"flob missing.txt 0", "Missing.txt not found", 1},
      {"flob empty.txt 0", "Empty.txt not found", 1},
      {"flob missing.txt 0 /N", "Missing.txt not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("list.txt", Crlf({"a", "a"}));
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("list.out"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_FALSE(box.Exists("missing.out"));
    EXPECT_EQ(box.Read("list.txt"), Crlf({"a", "a"}));
    EXPECT_EQ(box.Read("empty.txt"), "");
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

TEST(Flob, ALiteralSlashInThePathLeadsIntoTheFolder) {
  // "//" is a literal "/", a separator: the file in sub is read, never the one beside sub,
  // and the result is written here, never in sub.
  const struct {
    std::string line;
    int status;
    std::string message;  // "" when the run thins sub\x.txt
  } cases[] = {
      {"flob sub//x.txt 0 /N", 0, ""},
      {"flob sub//x.txt. 0 /N", 0, ""},
      {"flob SUB//X.TXT 0 /N", 0, ""},
      {"flob sub//n.txt 0", 0, ""},  // the "/N" of a "//N" is no switch
      {"flob \"sub\\x.txt\\\" 0 /N", 1, "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("sub/x.txt", Crlf({"in", "in", "sub"}));
    box.Write("sub/n.txt", Crlf({"in", "in", "sub"}));
    box.Write("x.txt", Crlf({"beside"}));
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, c.status);
    if (c.message.empty()) {
      const std::string result = c.line.find("n.txt") != std::string::npos ? "n.out" : "x.out";
      EXPECT_EQ(box.Read(result), Crlf({"in", "sub"}));
    } else {
      ExpectMessage(r, c.message);
      EXPECT_FALSE(box.Exists("x.out"));
    }
    EXPECT_FALSE(box.Exists("sub/x.out"));
    EXPECT_FALSE(box.Exists("sub/n.out"));
  }
}

TEST(Flob, NonNumericOffsetReadsAsZero) {
  Sandbox box;
  box.Write("list.txt", Crlf({"a", "A", "b"}));
  EXPECT_EQ(box.Run("flob list.txt abc /N").status, 0);
  EXPECT_EQ(box.Read("list.out"), Crlf({"a", "b"}));
}

TEST(Flob, ReportsAResultThatCannotBeWritten) {
  Sandbox box;
  box.Write("list.txt", Crlf({"a", "b"}));
  box.Write("list.out", "older");
  ASSERT_TRUE(box.FailWrites(2));
  RunResult r = box.Run("flob list.txt 0 /N");
  ExpectMessage(r, "Error writing list.out");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("list.txt"), Crlf({"a", "b"}));
  EXPECT_EQ(box.Read("list.out"), "older");
}

TEST(Flob, RunsFromALinuxShellToo) {
  Sandbox box;
  box.Write("list.txt", Lf({"a", "a", "b"}));
  RunResult r = box.RunDirect("flob", {"list.txt", "0", "/N"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("list.out"), Crlf({"a", "b"}));
  // A headless run prints its last screen, so a script sees the message.
  RunResult usage = box.RunDirect("flob", {});
  EXPECT_NE(usage.output.find("Usage:  FLOB  filename  offset  comparelen  [/N]"), std::string::npos);
}

}  // namespace
