// SMOP end to end: one byte range of a file copied to the result, through the
// interpreter, and every message.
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

// Bytes 0 to 255 over and over, Ctrl-Z and NUL among them.
std::string Bytes(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 31 % 256);
  return out;
}

TEST(Smop, CopiesTheSegment) {
  const std::string data = Bytes(20000);
  struct Case {
    std::string args;
    std::size_t from, count;
  } cases[] = {
      {"100", 99, 20000 - 99},                // to the end of the file
      {"1 100000", 0, 20000},                 // a length past the end: the whole file
      {"3 17000", 2, 17000},                  // over several pieces of 8192 bytes
      {"8193 8192", 8192, 8192},              // exactly one piece
      {"20000", 19999, 1},                    // the last byte
      {"20001", 0, 0},                        // just past the end: empty
      {"2000000000 5", 0, 0},                 // far past it: empty as well
      {"100 2147483647", 99, 20000 - 99},     // begin + length - 1 does not overflow
      {"2147483647 2147483647", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Sandbox box;
    box.Write("data.bin", data);
    box.Write("data.out", std::string(30000, 'o'));  // an older, longer result
    RunResult r = box.Run("smop data.bin " + c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    ExpectMessage(r, "File segment extracted to: data.out");
    EXPECT_EQ(box.Read("data.out"), data.substr(c.from, c.count));
    EXPECT_EQ(box.Read("data.bin"), data);
    EXPECT_EQ(r.commandLog, "smop data.bin " + c.args + "\n");
  }
}

TEST(Smop, NamesItsResultByTheOutputRule) {
  Sandbox box;
  box.Write("x.out", "abcdef");
  EXPECT_EQ(box.Run("smop X.OUT 2 3").status, 0);
  EXPECT_EQ(box.Read("x.tmp"), "bcd");
  EXPECT_EQ(box.Read("x.out"), "abcdef");
}

TEST(Smop, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"smop", "Usage:  SMOP  filename  begin  length", 0},
      {"smop data.bin", "Invalid number of parameters", 1},
      {"smop data.bin 1 2 3", "Invalid number of parameters", 1},
      {"smop ... 1", "Invalid filename", 1},
      {"smop data?.bin 1", "Invalid filename", 1},
      {"smop data.bin 0", "Invalid begin byte parameter", 1},
      {"smop data.bin -5", "Invalid begin byte parameter", 1},
      {"smop data.bin x", "Invalid begin byte parameter", 1},
      {"smop data.bin 1 0", "Invalid segment length parameter", 1},
      {"smop data.bin 1 -1", "Invalid segment length parameter", 1},
      {"smop missing.bin 1", "Missing.bin not found", 1},
      {"smop empty.bin 1", "Empty.bin not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.bin", "abc");
    box.Write("empty.bin", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("data.out"));
    EXPECT_FALSE(box.Exists("missing.bin"));
    EXPECT_EQ(box.Read("data.bin"), "abc");
  }
}

}  // namespace
