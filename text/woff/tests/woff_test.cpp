// WOFF end to end: the runs of neighbouring lines with equal keys, through the
// interpreter, the result bytes, the browser start and every message.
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

TEST(Woff, WritesEveryRunWithDashLinesBetween) {
  struct Case {
    std::string name, input, args, expected;
  } cases[] = {
      {"keys in mixed case", Crlf({"Smith 1", "SMITH 2", "smith 3", "Jones 1", "Brown 1", "BROWN two"}), "0 5",
       Crlf({"Smith 1", "SMITH 2", "smith 3", "-------", "Brown 1", "BROWN two"})},
      // Repeats that are not neighbours are not found.
      {"keys A, B, A", Crlf({"A", "B", "A"}), "0", ""},
      {"no repeat at all", Crlf({"a", "b", "c"}), "0", ""},
      // Lines too short to reach the key all have the empty key; the first of them
      // starts the run.
      {"lines shorter than the offset", Crlf({"ab", "", "x", "abcdefgh", "abcdefgi"}), "5 1",
       Crlf({"ab", "", "x", "--------", "abcdefgh", "abcdefgi"})},
      // Two runs of one key that lie apart are two runs.
      {"two runs of one key apart", Crlf({"k1", "k2", "z", "k3", "k4"}), "0 1", Crlf({"k1", "k2", "--", "k3", "k4"})},
      // The dash line is as long as the first line of the run it precedes.
      {"dash line length", Crlf({"a", "a", "long line", "LONG LINE", "LONG LINE"}), "0",
       Crlf({"a", "a", "---------", "long line", "LONG LINE", "LONG LINE"})},
      // A "+" word reads 0 in this tool: the offset is 0, not 1.
      {"plus word", Crlf({"xA", "yA"}), "+1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("woff data.txt " + c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("DATA.OUT"), c.expected);
    EXPECT_EQ(box.Read("data.txt"), c.input);
    EXPECT_EQ(r.commandLog.rfind("woff data.txt " + c.args + "\npelk DATA.OUT\n", 0), 0u) << r.commandLog;
  }
}

TEST(Woff, NamesItsResultInUpperCase) {
  Sandbox box;
  box.Write("x.out", Crlf({"a", "A"}));
  EXPECT_EQ(box.Run("woff X.OUT 0").status, 0);
  // The input is never its own result.
  EXPECT_EQ(box.Read("x.out"), Crlf({"a", "A"}));
  EXPECT_TRUE(box.Exists("X.TMP"));
  EXPECT_EQ(box.Read("X.TMP"), Crlf({"a", "A"}));
}

TEST(Woff, ALongLineAndALongRun) {
  Sandbox box;
  const std::string longLine(12000, 'q');
  std::string input = longLine + "\r\n" + longLine + "\n";
  for (int i = 0; i < 40000; ++i) input += "same\r\n";
  box.Write("big.txt", input);
  EXPECT_EQ(box.Run("woff big.txt 0").status, 0);
  std::string expected = longLine + "\r\n" + longLine + "\r\n" + "----\r\n";
  for (int i = 0; i < 40000; ++i) expected += "same\r\n";
  // Compared whole, without printing twelve thousand characters on a failure.
  const std::string result = box.Read("BIG.OUT");
  EXPECT_EQ(result.size(), expected.size());
  EXPECT_TRUE(result == expected);
}

TEST(Woff, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"woff", "Usage:  WOFF  filename  offset  comparelen", 0},
      {"woff data.txt", "Invalid number of parameters", 1},
      {"woff data.txt 1 2 3", "Invalid number of parameters", 1},
      {"woff ... 1 2 3", "Invalid number of parameters", 1},
      {"woff ... 1", "Invalid filename", 1},
      {"woff *.txt 1", "Invalid filename", 1},
      {"woff data.txt -1", "Invalid compare offset", 1},
      {"woff data.txt 40000", "Invalid compare offset", 1},
      {"woff data.txt 0 0", "Invalid comparelen", 1},
      {"woff data.txt 0 +5", "Invalid comparelen", 1},
      {"woff missing.txt 1", "MISSING.TXT not found", 1},
      {"woff empty.txt 1", "EMPTY.TXT not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.txt", Crlf({"a", "a"}));
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("DATA.OUT"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_EQ(box.Read("data.txt"), Crlf({"a", "a"}));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

}  // namespace
