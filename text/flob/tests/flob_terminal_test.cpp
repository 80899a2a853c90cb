// FLOB in a real terminal: the usage line on row 5, and the shell's prompt back on row 6.
#include <gtest/gtest.h>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

TEST(FlobTerminal, UsageStaysReadableAndThePromptComesBackBelowIt) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  term.Type(suite_testing::ProgramPath("flob"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Usage:"));
  ASSERT_TRUE(term.WaitFor("$"));
  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[4], "    Usage:  FLOB  filename  offset  comparelen  [/N]");
  EXPECT_EQ(rows[5].substr(0, 1), "$");
  // The terminal still takes commands.
  term.Type("echo still-here");
  term.Keys({"Enter"});
  EXPECT_TRUE(term.WaitForRow("still-here"));
}

TEST(FlobTerminal, FromBashAFileNameWithBlanksIsOneName) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("my list.txt", "b 1\r\nb 2\r\na 1\r\n");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  ASSERT_TRUE(term.StartBash());
  term.Type(suite_testing::ProgramPath("flob") + " 'my list.txt' 0 1");
  term.Keys({"Enter"});
  // The result is shown in the browser, under the name the file goes by in 8.3 names.
  ASSERT_TRUE(term.WaitForRow("a 1"));
  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("$"));
  EXPECT_EQ(box.Read("mylist~1.out"), "b 1\r\na 1\r\n");
}

}  // namespace
