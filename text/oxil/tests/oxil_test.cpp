// OXIL end to end: the byte sum shown on the screen against a plain sum on random files,
// the wrap at 2^32, and every message.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

TEST(Oxil, ShowsTheSumOfAllBytes) {
  struct Case {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"\xff", "255"},
      {"AA\n", "140"},
      {std::string("\0\0\0", 3), "0"},
      // 16,843,010 bytes of 255 sum to 4,294,967,550, which wraps to 254.
      {std::string(16843010, '\xff'), "254"},
      // Just below the wrap: shown unsigned, without a sign.
      {std::string(16843009, '\xff'), "4294967295"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Sandbox box;
    box.Write("f.bin", c.bytes);
    RunResult r = box.Run("oxil f.bin");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    ExpectMessage(r, "Total count: " + c.shown);
    if (c.bytes.size() < 1000) {
      EXPECT_EQ(box.Read("f.bin"), c.bytes);
    }
  }
}

TEST(Oxil, AgreesWithAPlainSumOnRandomFilesAndMemory) {
  std::mt19937 rng(77);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::string bytes(1 + rng() % 200000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    uint32_t sum = 0;
    for (char c : bytes) sum += static_cast<unsigned char>(c);
    Sandbox box;
    box.Write("f.bin", bytes);
    // Small memory makes small blocks: the sum is the same.
    if (round % 3 == 1) box.SetEnv("DOS_FREEMEM", std::to_string(4096 + 1 + rng() % 5000));
    if (round % 3 == 2) box.SetEnv("DOS_FREEMEM", "100");
    RunResult r = box.Run("oxil f.bin");
    EXPECT_EQ(r.status, 0);
    ExpectMessage(r, "Total count: " + std::to_string(sum));
  }
}

TEST(Oxil, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"oxil", "Usage:  OXIL  filename", 0},
      {"oxil f.bin x", "Invalid filename", 1},
      {"oxil f.bin /x", "Invalid filename", 1},
      {"oxil *.bin", "Invalid filename", 1},
      {"oxil f?.bin", "Invalid filename", 1},
      {"oxil ...", "Invalid filename", 1},
      {"oxil missing.bin", "Missing.bin not found", 1},
      {"oxil empty.bin", "Empty.bin not found", 1},
      {"oxil sub", "Sub not found", 1},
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
    EXPECT_FALSE(box.Exists("missing.bin"));
    EXPECT_EQ(box.Read("f.bin"), "abc");
  }
}

}  // namespace
