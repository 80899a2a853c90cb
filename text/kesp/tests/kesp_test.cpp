// KESP end to end: padding and unpadding in place, the totals, and every message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;
using namespace std::string_literals;

// Row 5 from `column` begins with `text` (the padding report goes on below it).
void ExpectRowFive(const RunResult& r, const std::string& text, int column = 5) {
  EXPECT_EQ(r.screen.RowText(5).substr(0, column - 1 + text.size()), std::string(column - 1, ' ') + text);
}

// n bytes, the first `high` of them `a` and the others `b`.
std::string Bytes(std::size_t n, char a, std::size_t high, char b) {
  return std::string(high, a) + std::string(n - high, b);
}

TEST(Kesp, PadsUntilHalfOfTheBitsAreOne) {
  struct Case {
    std::string name, input, expected, begin, added;
  } cases[] = {
      // 3000 one-bits in 1000 bytes: each byte gets its eighth bit.
      {"need 1000", std::string(1000, '\x07'), std::string(1000, '\x87'), " 3000", " 1000"},
      // 3500 one-bits: 500 bits, on every second byte.
      {"need 500", Bytes(1000, '\x07', 500, '\x0F'),
       [] {
         std::string s = Bytes(1000, '\x07', 500, '\x0F');
         for (std::size_t i = 0; i < s.size(); i += 2) s[i] = static_cast<char>(s[i] | 0x80);
         return s;
       }(),
       " 3500", " 500"},
      // Half or more already one: nothing changes.
      {"nothing needed", std::string(10, '\x7F'), std::string(10, '\x7F'), " 70", " 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.bin", c.input);
    RunResult r = box.Run("kesp data.bin /p");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    ExpectRowFive(r, "Bit-padding complete", 4);
    const std::string bits = "Total bits in source:  " + std::to_string(c.input.size() * 8);
    EXPECT_EQ(r.screen.RowText(7).substr(0, bits.size() + 1), bits + " ");
    EXPECT_EQ(r.screen.RowText(9).substr(0, 22 + c.begin.size()), "Total one-bits begin: " + c.begin);
    EXPECT_EQ(r.screen.RowText(11).substr(0, 22 + c.added.size()), "Total one-bits added: " + c.added);
    EXPECT_TRUE(box.Read("data.bin") == c.expected);
  }
}

TEST(Kesp, SpreadsFewBitsWithASpacingBeyond16Bits) {
  Sandbox box;
  // 100000 bytes of four one-bits but one of two: two bits are needed, spacing 50000.
  std::string input(100000, '\x0F');
  input[700] = '\x03';
  box.Write("data.bin", input);
  RunResult r = box.Run("kesp data.bin p");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.RowText(11).substr(0, 24), "Total one-bits added:  2");
  // Each block of 2048 bytes starts its own walk: the first byte of the first two blocks.
  std::string expected = input;
  expected[0] = '\x8F';
  expected[2048] = '\x8F';
  EXPECT_TRUE(box.Read("data.bin") == expected);
  // Unpadding gives the file back.
  EXPECT_EQ(box.Run("kesp data.bin /U").status, 0);
  EXPECT_TRUE(box.Read("data.bin") == input);
}

TEST(Kesp, UnpadsEveryByte) {
  Sandbox box;
  std::string input, expected;
  for (int i = 0; i < 5000; ++i) {
    input += static_cast<char>(i % 256);
    expected += static_cast<char>(i % 128);
  }
  box.Write("data.bin", input);
  RunResult r = box.Run("kesp data.bin /u");
  EXPECT_EQ(r.status, 0);
  ExpectRowFive(r, "Bit-unpadding complete", 4);
  EXPECT_TRUE(box.Read("data.bin") == expected);
  // Without any eighth bit set the file stays as it is.
  EXPECT_EQ(box.Run("kesp data.bin /u").status, 0);
  EXPECT_TRUE(box.Read("data.bin") == expected);
}

TEST(Kesp, CountsTheTotalsOfAFileOver512MiBIn64Bits) {
  Sandbox box;
  const std::uintmax_t length = 512u * 1024 * 1024 + 2048;
  {
    std::ofstream out(box.Dir() / "big.bin", std::ios::binary);
  }
  std::filesystem::resize_file(box.Dir() / "big.bin", length);  // sparse: all zero
  RunResult r = box.Run("kesp big.bin /p");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.RowText(7).substr(0, 33), "Total bits in source:  " + std::to_string(length * 8));
  EXPECT_EQ(r.screen.RowText(9).substr(0, 24), "Total one-bits begin:  0");
  EXPECT_EQ(r.screen.RowText(11).substr(0, 32), "Total one-bits added:  " + std::to_string(length));
  std::ifstream in(box.Dir() / "big.bin", std::ios::binary);
  in.seekg(static_cast<std::streamoff>(length - 3));
  char tail[3] = {};
  in.read(tail, 3);
  EXPECT_EQ(std::string(tail, 3), "\x80\x80\x80");
  EXPECT_EQ(std::filesystem::file_size(box.Dir() / "big.bin"), length);
}

TEST(Kesp, EveryFailureShowsItsMessageAndLeavesTheFile) {
  struct Case {
    std::string line, message;
    int column, status;
  } cases[] = {
      {"kesp", "Usage:  KESP  filename  [/p /u]", 5, 0},
      {"kesp data.bin", "'P'ad or 'U'npad parameter not specified", 5, 1},
      {"kesp data.bin /x", "'P'ad or 'U'npad parameter not specified", 5, 1},
      {"kesp data.bin pad", "'P'ad or 'U'npad parameter not specified", 5, 1},
      {"kesp ... /p", "Invalid filename", 5, 1},
      {"kesp *.bin /p", "Invalid filename", 5, 1},
      {"kesp missing.bin /p", "Missing.bin not found", 5, 1},
      {"kesp empty.bin /u", "Empty.bin not found", 5, 1},
      {"kesp high.bin /p", "8th bit(s) are ON - can't do bit-pad", 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.bin", "abc");
    box.Write("high.bin", "abc\x80xyz");
    box.Write("empty.bin", "");
    RunResult r = box.Run(c.line);
    ExpectRowFive(r, c.message, c.column);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_EQ(box.Read("data.bin"), "abc");
    EXPECT_EQ(box.Read("high.bin"), "abc\x80xyz");
    EXPECT_FALSE(box.Exists("missing.bin"));
  }
}

TEST(Kesp, RefusesAFileItCannotWriteBeforeAnyByteChanges) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through a read-only file";
  Sandbox box;
  box.Write("ro.bin", "\x81\x82");
  chmod((box.Dir() / "ro.bin").c_str(), 0444);
  RunResult r = box.Run("kesp ro.bin /u");
  ExpectRowFive(r, "Path/File access error");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("ro.bin"), "\x81\x82");
}

}  // namespace
