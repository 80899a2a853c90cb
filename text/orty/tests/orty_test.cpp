// ORTY end to end: "orty.asc" byte for byte for the edge cases and against a plain count
// on random files, the browser started on it, a count too wide for its field, the table
// refused as its own input, and every message.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;
using suite_testing::ExpectMessage;

std::string Pad(const std::string& s, std::size_t width) {
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

// The table as it must be: value in 3, two blanks, the character above 32, two blanks,
// the count in 9 (or wider).
std::string Table(const std::vector<uint64_t>& counts) {
  std::string out;
  for (int v = 0; v < 256; ++v)
    out += Pad(std::to_string(v), 3) + "  " + (v > 32 ? std::string(1, static_cast<char>(v)) : " ") + "  " +
           Pad(std::to_string(counts[static_cast<std::size_t>(v)]), 9) + "\r\n";
  return out;
}

std::vector<uint64_t> Counts(const std::string& bytes) {
  std::vector<uint64_t> counts(256);
  for (char c : bytes) ++counts[static_cast<unsigned char>(c)];
  return counts;
}

TEST(Orty, WritesTheTableAndShowsIt) {
  Sandbox box;
  box.Write("f.txt", "AA\n");
  RunResult r = box.Run("orty f.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  const std::string table = box.Read("orty.asc");
  EXPECT_EQ(table, Table(Counts("AA\n")));
  EXPECT_EQ(table.substr(10 * 19, 19), " 10" + std::string(13, ' ') + "1\r\n");
  EXPECT_EQ(table.substr(65 * 19, 19), " 65  A" + std::string(10, ' ') + "2\r\n");
  EXPECT_EQ(table.substr(255 * 19, 19), "255  \xff" + std::string(10, ' ') + "0\r\n");
  EXPECT_EQ(r.commandLog.rfind("orty f.txt\npelk orty.asc\n", 0), 0u) << r.commandLog;
  // The end clears the screen: an empty message.
  EXPECT_EQ(r.screen.RowText(5), std::string(80, ' '));
  EXPECT_EQ(r.screen.cursorRow, 6);
}

TEST(Orty, AgreesWithAPlainCountOnRandomFilesAndMemory) {
  std::mt19937 rng(3);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    std::string bytes(1 + rng() % 100000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() % (round % 2 ? 256 : 7));
    Sandbox box;
    box.Write("f.bin", bytes);
    if (round % 4 == 1) box.SetEnv("DOS_FREEMEM", std::to_string(4096 + 1 + rng() % 3000));
    if (round % 4 == 3) box.SetEnv("DOS_FREEMEM", "0");
    EXPECT_EQ(box.Run("orty f.bin").status, 0);
    EXPECT_EQ(box.Read("orty.asc"), Table(Counts(bytes)));
  }
}

TEST(Orty, ACountOfTenDigitsWidensItsField) {
  // A sparse file of a billion NUL bytes and one "x".
  Sandbox box;
  {
    std::string path = (box.Dir() / "big.bin").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, 1000000000L, SEEK_SET), 0);
    std::fputc('x', f);
    std::fclose(f);
  }
  EXPECT_EQ(box.Run("orty big.bin").status, 0);
  const std::string table = box.Read("orty.asc");
  EXPECT_EQ(table.substr(0, 20), "  0     1000000000\r\n");
  EXPECT_NE(table.find("120  x          1\r\n"), std::string::npos);
}

TEST(Orty, RefusesItsOwnTableAsInput) {
  Sandbox box;
  box.Write("orty.asc", "old table\r\n");
  RunResult r = box.Run("orty orty.asc");
  ExpectMessage(r, "Path/File access error");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(box.Read("orty.asc"), "old table\r\n");
  EXPECT_EQ(r.commandLog, "orty orty.asc\n");
}

TEST(Orty, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"orty", "Usage:  ORTY  filename", 0},
      {"orty f.bin x", "Invalid filename", 1},
      {"orty *.bin", "Invalid filename", 1},
      {"orty missing.bin", "Missing.bin not found", 1},
      {"orty empty.bin", "Empty.bin not found", 1},
      {"orty sub", "Sub not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.bin", "abc");
    box.Write("empty.bin", "");
    box.Write("sub/x", "x");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status);
    EXPECT_FALSE(box.Exists("orty.asc"));
    EXPECT_FALSE(box.Exists("missing.bin"));
  }
}

}  // namespace
