// VEMB end to end: the column removed from every line, through the interpreter, the result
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

TEST(Vemb, RemovesTheColumnFromEveryLine) {
  const std::string input = "0123456789abcdefghij  \r\nshort\n\n0123456789ABC\0\0  \r0123456789     \xE9\xFF\r\n"s;
  struct Case {
    std::string args, expected;
  } cases[] = {
      // Without a length: the first 10 characters of every line, trailing blanks cut.
      {"10", Crlf({"0123456789", "short", "", "0123456789", "0123456789"})},
      {"10 3", Crlf({"0123456789defghij", "short", "", "0123456789", "0123456789  \xE9\xFF"})},
      // From the start: the first five characters go.
      {"0 5", Crlf({"56789abcdefghij", "", "", "56789ABC", "56789     \xE9\xFF"})},
      // Tail made only of blanks and NULs: the head loses its own trailing blanks too.
      {"13 20", Crlf({"0123456789abc", "short", "", "0123456789ABC", "0123456789"})},
      {"0 0", Crlf({"0123456789abcdefghij", "short", "", "0123456789ABC", "0123456789     \xE9\xFF"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Sandbox box;
    box.Write("data.txt", input);
    RunResult r = box.Run("vemb data.txt " + c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), c.expected);
    EXPECT_EQ(box.Read("data.txt"), input);
    EXPECT_EQ(r.commandLog.rfind("vemb data.txt " + c.args + "\npelk data.out\n", 0), 0u) << r.commandLog;
  }
}

TEST(Vemb, TheTailOfALongLineIsRemovedWholeOrKept) {
  Sandbox box;
  const std::string longLine = std::string(5, 'x') + std::string(12000, 'y') + "z";
  box.Write("long.txt", longLine + "\r\n");
  // Without a length nothing of the tail stays, however long the line.
  EXPECT_EQ(box.Run("vemb long.txt 5").status, 0);
  EXPECT_EQ(box.Read("long.out"), "xxxxx\r\n");
  // A column far inside the line: what follows it stays.
  EXPECT_EQ(box.Run("vemb long.txt 3 11000").status, 0);
  EXPECT_EQ(box.Read("long.out"), "xxx" + std::string(1002, 'y') + "z\r\n");
  // A column that starts past the end keeps the line.
  EXPECT_EQ(box.Run("vemb long.txt 32000 5").status, 0);
  EXPECT_EQ(box.Read("long.out"), longLine + "\r\n");
}

TEST(Vemb, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"vemb", "Usage:  VEMB  filename  offset  length", 0},
      {"vemb data.txt", "Invalid number of parameters", 1},
      {"vemb data.txt 1 2 3", "Invalid number of parameters", 1},
      {"vemb ... 1", "Invalid filename", 1},
      {"vemb *.txt 1", "Invalid filename", 1},
      {"vemb data.txt -1", "Invalid offset", 1},
      {"vemb data.txt 40000", "Invalid offset", 1},
      {"vemb data.txt 0 -1", "Invalid length", 1},
      {"vemb missing.txt 1", "Missing.txt not found", 1},
      {"vemb empty.txt 1", "Empty.txt not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.txt", Crlf({"abc"}));
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("data.out"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_EQ(box.Read("data.txt"), Crlf({"abc"}));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

}  // namespace
