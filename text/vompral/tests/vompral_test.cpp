// VOMPRAL end to end: its two report lines, the ratio agreeing with the elapsed time.
#include <gtest/gtest.h>

#include <string>

#include "testing/sandbox.h"
#include "text/stopwatch/report.h"

namespace {

TEST(Vompral, ReportsTheTimeAndTheRatio) {
  suite_testing::Sandbox box;
  suite_testing::RunResult r = box.Run("vompral");
  EXPECT_EQ(r.status, 0);
  const std::string time = r.screen.RowText(5);
  ASSERT_EQ(time.substr(0, 29), "    Total computation time = ");
  const std::string elapsed = time.substr(29, 11);
  EXPECT_EQ(time.substr(40, 8), " seconds");
  std::string ratio = r.screen.RowText(7);
  ratio.erase(ratio.find_last_not_of(' ') + 1);
  EXPECT_EQ(ratio, "    Compared to 8mhz PC/AT = " + FormatUsing(434.8357 / ElapsedSeconds(elapsed), "###.####"));
}

}  // namespace
