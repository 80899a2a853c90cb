// GWIM end to end: text and binary splits into numbered segments, the limits, and every
// message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using namespace std::string_literals;

std::string Segment(const std::string& base, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return base + "." + digits;
}

int SegmentCount(const Sandbox& box, const std::string& base) {
  int n = 0;
  while (box.Exists(Segment(base, n))) ++n;
  return n;
}

TEST(Gwim, SplitsTextAtLineEnds) {
  Sandbox box;
  // Lines of 98 characters + CR LF: ten fit in 1000 bytes.
  std::string input;
  for (int i = 0; i < 25; ++i) input += std::string(97, static_cast<char>('a' + i)) + "\n";
  box.Write("data.txt", input);
  RunResult r = box.Run("gwim data.txt 1000");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  ExpectMessage(r, "Process completed for: Data.txt");
  EXPECT_EQ(SegmentCount(box, "data"), 3);
  std::string all;
  for (int n = 0; n < 3; ++n) all += box.Read(Segment("data", n));
  std::string crlf;
  for (int i = 0; i < 25; ++i) crlf += std::string(97, static_cast<char>('a' + i)) + "\r\n";
  EXPECT_EQ(all, crlf);
  EXPECT_EQ(box.Read("data.000").size(), 990u);
  EXPECT_EQ(box.Read("data.002").size(), 495u);
  EXPECT_EQ(box.Read("data.txt"), input);
  EXPECT_EQ(r.commandLog, "gwim data.txt 1000\n");
}

TEST(Gwim, ALongLineStandsInASegmentOfItsOwn) {
  Sandbox box;
  box.Write("data.txt", Crlf({std::string(50, 'x'), "ab", "cd", std::string(40, 'y')}));
  EXPECT_EQ(box.Run("gwim data.txt 10").status, 0);
  // The first line is too long: the first segment stays empty.
  EXPECT_EQ(box.Read("data.000"), "");
  EXPECT_EQ(box.Read("data.001"), Crlf({std::string(50, 'x')}));
  EXPECT_EQ(box.Read("data.002"), Crlf({"ab", "cd"}));
  EXPECT_EQ(box.Read("data.003"), Crlf({std::string(40, 'y')}));
  EXPECT_FALSE(box.Exists("data.004"));
}

TEST(Gwim, WithoutMaxsizeSplitsAt900000Bytes) {
  Sandbox box;
  std::string input;
  for (int i = 0; i < 10000; ++i) input += std::string(98, 'z') + "\r\n";  // 1000000 bytes
  box.Write("big.txt", input);
  EXPECT_EQ(box.Run("gwim big.txt").status, 0);
  EXPECT_EQ(box.Read("big.000").size(), 900000u);
  EXPECT_EQ(box.Read("big.001").size(), 100000u);
}

TEST(Gwim, SplitsBinaryAtByteCounts) {
  std::string data(12000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 256);
  struct Case {
    std::string args;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"5000 /B", {5000, 5000, 2000}},
      {"10000 /b", {10000, 2000}},
      {"/B 20000", {12000}},  // at least the file's length: one segment, the whole file
      {"12000 /B", {12000}},
      {"9000 /B", {9000, 3000}},  // pieces of 8192 bytes never cross a segment's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Sandbox box;
    box.Write("data.bin", data);
    box.Write("data.001", std::string(20000, 'o'));  // an older, longer segment
    EXPECT_EQ(box.Run("gwim data.bin " + c.args).status, 0);
    std::string all;
    std::size_t n = 0;
    for (; n < c.sizes.size(); ++n) {
      const std::string part = box.Read(Segment("data", static_cast<int>(n)));
      EXPECT_EQ(part.size(), c.sizes[n]);
      all += part;
    }
    EXPECT_TRUE(all == data);
    if (c.sizes.size() < 2) {
      EXPECT_EQ(box.Read("data.001").size(), 20000u);  // not part of this split
    }
    EXPECT_FALSE(box.Exists(Segment("data", static_cast<int>(c.sizes.size() < 2 ? 2 : n))));
  }
}

TEST(Gwim, SplitsIntoAtMost1000Segments) {
  Sandbox box;
  box.Write("data.bin", std::string(1001, 'b'));
  // /B refuses before writing anything.
  RunResult r = box.Run("gwim data.bin 1 /B");
  ExpectMessage(r, "More than 1000 segments: split not written");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(box.Exists("data.000"));
  // 1000 segments are fine.
  box.Write("data.bin", std::string(1000, 'b'));
  EXPECT_EQ(box.Run("gwim data.bin 1 /B").status, 0);
  EXPECT_EQ(SegmentCount(box, "data"), 1000);
  EXPECT_EQ(box.Read("data.999"), "b");
  // Text mode stops at the 1001st and removes what it wrote.
  Sandbox text;
  std::string lines;
  for (int i = 0; i < 1001; ++i) lines += "l\r\n";
  text.Write("many.txt", lines);
  r = text.Run("gwim many.txt 3");
  ExpectMessage(r, "More than 1000 segments: split not written");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(SegmentCount(text, "many"), 0);
  EXPECT_EQ(text.Read("many.txt"), lines);
}

TEST(Gwim, RefusesAnInputNamedLikeItsOwnSegment) {
  Sandbox box;
  box.Write("data.000", Crlf({"one", "two"}));
  RunResult r = box.Run("gwim data.000 5");
  ExpectMessage(r, "Data.000 would be overwritten by a segment");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("data.000"), Crlf({"one", "two"}));
  EXPECT_FALSE(box.Exists("data.001"));
  // One in another directory is split as any file.
  box.Write("sub/data.000", Crlf({"one", "two"}));
  EXPECT_EQ(box.Run("gwim sub\\data.000 5").status, 0);
  EXPECT_EQ(box.Read("data.000"), Crlf({"one"}));
  EXPECT_EQ(box.Read("data.001"), Crlf({"two"}));
}

TEST(Gwim, ShowsItsUsageScreen) {
  Sandbox box;
  RunResult r = box.Run("gwim");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 39), "    Usage:  GWIM  filename  maxsize    ");
  EXPECT_EQ(r.screen.RowText(6).substr(0, 40), "            GWIM  filename  maxsize  /B ");
  EXPECT_EQ(r.screen.RowText(8).substr(0, 20), "    If '/B' (binary ");
  EXPECT_EQ(r.screen.RowText(13).substr(0, 71), "    will be split at the text line which does not exceed 900,000 bytes.");
}

TEST(Gwim, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
  } cases[] = {
      {"gwim data.txt 1 2", "Invalid number of parameters"},
      {"gwim data.txt /B", "Invalid number of parameters"},
      {"gwim ... 10", "Invalid filename"},
      {"gwim *.txt 10", "Invalid filename"},
      {"gwim data.txt 0", "Invalid maximum segment size"},
      {"gwim data.txt -5 /B", "Invalid maximum segment size"},
      {"gwim data.txt +10", "Invalid maximum segment size"},
      {"gwim missing.txt 10", "Missing.txt not found"},
      {"gwim empty.txt 10", "Empty.txt not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.txt", Crlf({"abc"}));
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_FALSE(box.Exists("data.000"));
    EXPECT_FALSE(box.Exists("empty.000"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_EQ(box.Read("data.txt"), Crlf({"abc"}));
  }
}

}  // namespace
