// KVOL in a real terminal: the usage screen, and Esc read from the keyboard while the
// progress text is shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

TEST(KvolTerminal, UsageScreenFromRowThree) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  term.Type(suite_testing::ProgramPath("kvol"));
  term.Keys({"Enter"});
  // The awaited words end the last usage line, so once they show, the whole text is drawn and the
  // screen can be read. The rows count from 0: rows[2] is screen row 3 and rows[20] is row 21.
  ASSERT_TRUE(term.WaitFor("(descending) order."));
  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 22u);
  EXPECT_EQ(rows[2], "    Usage:  KVOL  filename");
  EXPECT_EQ(rows[3], "    Usage:  KVOL  filename [offset  seglen .....]");
  EXPECT_EQ(rows[20], "    If '/R'   specified, sort data in reverse (descending) order.");
}

TEST(KvolTerminal, EscWhileSortingAbortsWithoutAResult) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  std::string lines;
  // The 64-bit counter is needed because 7919 * i reaches about 11.9 billion. The lines come to
  // about 16.3 million bytes, just within the 16777215 that KVOL accepts, which keeps the sort
  // busy until Esc is typed.
  for (int64_t i = 0; i < 1500000; ++i) lines += "line" + std::to_string(7919 * i % 1000003) + "\n";
  box.Write("big.txt", lines);
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  term.Type(suite_testing::ProgramPath("kvol") + " big.txt 0 12");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Sorting"));
  // The count of keys so far stands at column 13, between "Sorting" and "lines".
  const std::string progress = term.Screen()[4];
  EXPECT_EQ(progress.substr(0, 12), "    Sorting ");
  EXPECT_EQ(progress.substr(progress.size() - 5), "lines");
  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("Abort selected - Program terminated"));
  auto rows = term.Screen();
  EXPECT_EQ(rows[4], "    Abort selected - Program terminated");
  EXPECT_FALSE(box.Exists("big.out"));
}

TEST(KvolTerminal, FromBashAFileNameWithBlanksIsOneName) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("sub dir/to sort.txt", "pear\r\napple\r\nfig\r\n");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  ASSERT_TRUE(term.StartBash());
  // The single quotes keep bash from splitting the name at the blank and from taking the
  // backslash. The typed text holds "sorted-$?", so a row "sorted-0" can come only from echo,
  // after KVOL ended with status 0.
  term.Type(suite_testing::ProgramPath("kvol") + " 'sub dir\\to sort.txt' 0 5 /NO; echo sorted-$?");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitForRow("sorted-0"));
  EXPECT_EQ(box.Read("tosort~1.out"), "apple\r\nfig\r\npear\r\n");
}

}  // namespace
