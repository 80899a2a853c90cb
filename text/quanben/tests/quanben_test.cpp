// QUANBEN end to end: its report lines, the ratio agreeing with the elapsed time it shows.
#include <gtest/gtest.h>

#include <string>

#include "testing/fixtures.h"
#include "testing/sandbox.h"
#include "text/stopwatch/report.h"

namespace {

using suite_testing::RightTrimmed;

TEST(Quanben, ReportsTheTimeTheErrorAndTheRatio) {
  suite_testing::Sandbox box;
  suite_testing::RunResult r = box.Run("quanben");
  EXPECT_EQ(r.status, 0);
  const std::string time = RightTrimmed(r.screen.RowText(5));
  ASSERT_EQ(time.substr(0, 29), "    Total computation time = ");
  const std::string elapsed = time.substr(29, 11);
  EXPECT_EQ(time.substr(40), " seconds");
  EXPECT_EQ(RightTrimmed(r.screen.RowText(6)), "");
  EXPECT_EQ(RightTrimmed(r.screen.RowText(7)), "    Total accumulated error");
  const std::string error = RightTrimmed(r.screen.RowText(8));
  ASSERT_EQ(error.substr(0, 29), "    for 500,000 iterations = ");
  EXPECT_EQ(error.size(), 29u + 12u);  // one digit, the point and ten places
  EXPECT_LT(std::stod(error.substr(29)), 1.0);
  EXPECT_EQ(RightTrimmed(r.screen.RowText(10)), "    Compared to 8mhz PC/AT = " + FormatUsing(6800 / ElapsedSeconds(elapsed), "####.####"));
}

}  // namespace
