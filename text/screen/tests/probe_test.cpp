// The screen-size probe: the report of "mode con" read for its columns and lines.
#include <gtest/gtest.h>

#include <string>

#include "testing/sandbox.h"
#include "text/screen/probe.h"

namespace {

using suite_testing::Sandbox;

TEST(ScreenProbe, ReadsTheNumberAfterTheLaterSeparatorWithinItsBounds) {
  const struct {
    std::string report;
    int columns, rows;
  } cases[] = {
      {"", 80, 25},
      {"COLUMNS=100\r\nLINES=40\r\n", 100, 40},
      {"COLUMNS: 90\r\nLINES: 30\r\n", 90, 30},
      {"COLUMNS=200\r\nLINES=60\r\n", 128, 50},      // lowered to the largest screen
      {"COLUMNS=20\r\nLINES=10\r\n", 80, 25},        // raised to the smallest
      {"COLUMNS 100\r\nLINES 40\r\n", 80, 25},       // no separator: the default
      {"COLUMNS:=100 LINES=:40", 100, 40},            // the later separator counts
      {"COLUMNS=100 : LINES=40", 80, 40},             // a later ":" holds no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(ProbeValue(c.report, "COLUMNS", 80, 80, 128), c.columns);
    EXPECT_EQ(ProbeValue(c.report, "LINES", 25, 25, 50), c.rows);
  }
}

TEST(ScreenProbe, ReadsTheInterpretersReportOfEachScreenSize) {
  const struct {
    std::string size;
    int columns, rows;
  } cases[] = {{"", 80, 25}, {"100x40", 100, 40}, {"128x50", 128, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Sandbox box;
    if (!c.size.empty()) box.SetEnv("DOS_SCREEN_SIZE", c.size);
    ASSERT_EQ(box.Run("mode con > mode.nol").status, 0);
    std::string report = box.Read("mode.nol");
    for (char& ch : report)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(ProbeValue(report, "COLUMNS", 80, 80, 128), c.columns);
    EXPECT_EQ(ProbeValue(report, "LINES", 25, 25, 50), c.rows);
  }
}

}  // namespace
