// JANKB end to end: a field of every fixed-length record, through the interpreter, the result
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

// A binary file of `records` records of `length` bytes: record r holds bytes r*7 + i.
std::string Records(int records, int length, int tail = 0) {
  std::string out;
  for (int r = 0; r < records; ++r)
    for (int i = 0; i < length; ++i) out += static_cast<char>('A' + (r * 7 + i) % 26);
  return out + std::string(static_cast<std::size_t>(tail), 'z');
}

TEST(Jankb, WritesOneLineOfExactlyLengthCharactersPerWholeRecord) {
  Sandbox box;
  box.Write("data.bin", Records(2, 100, 50));
  RunResult r = box.Run("jankb data.bin 100 10 5");
  EXPECT_EQ(r.status, 0);
  // Two whole records; the last 50 bytes are not read.
  EXPECT_EQ(box.Read("data.out"), Crlf({"KLMNO", "RSTUV"}));
  EXPECT_EQ(r.commandLog.rfind("jankb data.bin 100 10 5\npelk data.out\n", 0), 0u) << r.commandLog;
  // Without a length the field is the record from the offset, padded to recordlen.
  box.Write("small.bin", "abcdefgh");
  EXPECT_EQ(box.Run("jankb small.bin 4 1").status, 0);
  EXPECT_EQ(box.Read("small.out"), Crlf({"bcd ", "fgh "}));
  // An offset past the record's end gives blanks only.
  EXPECT_EQ(box.Run("jankb small.bin 4 9998 3").status, 0);
  EXPECT_EQ(box.Read("small.out"), Crlf({"   ", "   "}));
}

TEST(Jankb, ControlBytesAreDotsAndHighBytesStay) {
  Sandbox box;
  box.Write("ctl.bin", "\0\x01\x1F \x7F\x80\xFF\r\n\x1A"s);
  EXPECT_EQ(box.Run("jankb ctl.bin 10 0").status, 0);
  EXPECT_EQ(box.Read("ctl.out"), "... \x7F\x80\xFF...\r\n"s);
  // A file shorter than one record gives an empty result.
  EXPECT_EQ(box.Run("jankb ctl.bin 11 0").status, 0);
  EXPECT_EQ(box.Read("ctl.out"), "");
}

TEST(Jankb, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"jankb", "Usage:  JANKB  filename  recordlen  offset  length", 0},
      {"jankb data.bin 10", "Invalid number of parameters", 1},
      {"jankb data.bin 10 1 2 3", "Invalid number of parameters", 1},
      {"jankb ... 10 1", "Invalid filename", 1},
      {"jankb *.bin 10 1", "Invalid filename", 1},
      {"jankb data.bin 1 0", "Invalid recordlen", 1},
      {"jankb data.bin 10000 0", "Invalid recordlen", 1},
      {"jankb data.bin x 0", "Invalid recordlen", 1},
      {"jankb data.bin 10 -1", "Invalid offset", 1},
      {"jankb data.bin 10 9999", "Invalid offset", 1},
      {"jankb data.bin 10 0 0", "Invalid length", 1},
      {"jankb data.bin 10 0 10000", "Invalid length", 1},
      {"jankb missing.bin 10 0", "Missing.bin not found", 1},
      {"jankb empty.bin 10 0", "Empty.bin not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.bin", Records(3, 10));
    box.Write("empty.bin", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("data.out"));
    EXPECT_FALSE(box.Exists("missing.bin"));
    EXPECT_EQ(box.Read("data.bin"), Records(3, 10));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

}  // namespace
