// The speed tests' report: elapsed seconds and the fixed number formats.
#include <gtest/gtest.h>

#include "text/stopwatch/report.h"

namespace {

// The floor of 0.01 keeps a ratio such as 434.8357 / ElapsedSeconds finite when the watch reads
// zero; 1 h 2 min 3.45 s gives 3600 + 120 + 3.45 = 3723.45.
TEST(Report, ElapsedSecondsCountAHundredthAtLeast) {
  EXPECT_DOUBLE_EQ(ElapsedSeconds("01:02:03.45"), 3723.45);
  EXPECT_DOUBLE_EQ(ElapsedSeconds("00:00:00.00"), 0.01);
  EXPECT_DOUBLE_EQ(ElapsedSeconds("00:00:12.56"), 12.56);
}

// The format's length is the least width: "####.####" pads 541.4 to 9 characters, while 680000
// grows to 11 rather than lose digits.
TEST(Report, NumbersAreRoundedAndRightAligned) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  } cases[] = {
      {0.5, "#.##########", "0.5000000000"},  {1.23456789012e-5, "#.##########", "0.0000123457"},
      {541.4, "####.####", " 541.4000"},      {12.345678, "####.####", "  12.3457"},
      {680000, "####.####", "680000.0000"},  // too wide: shown whole
      {34.8, "###.####", " 34.8000"},          {43483.57, "###.####", "43483.5700"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.value, c.format), c.text) << c.value << " " << c.format;
}

}  // namespace
