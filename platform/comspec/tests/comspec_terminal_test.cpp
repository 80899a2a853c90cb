// The interpreter at a real terminal: a typed command, its output, and the prompt again.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

// Waits until some row is exactly `text`.
bool WaitForRow(suite_testing::TmuxSession& term, const std::string& text) {
  for (int i = 0; i < 200; ++i) {
    for (const auto& row : term.Screen())
      if (row == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ComspecTerminal, TypedCommandShowsItsOutputAndThePromptAgain) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("note.txt", "from the file\r\n");
  box.Write("esc.txt", "before\x1b[2J\x1b[Hafter-the-escape\r\n");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25,
                                  {"DOS_C=/", "DOS_SCREEN=" + (box.Dir() / ".screen").string()});
  term.Type(suite_testing::ProgramPath("comspec"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor(">"));
  term.Type("echo hellx");
  term.Keys({"BSpace"});
  term.Type("o there");
  term.Keys({"Enter"});
  ASSERT_TRUE(WaitForRow(term, "hello there"));
  term.Type("type note.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(WaitForRow(term, "from the file"));

  // The prompt stands on the row after the empty line that follows the output.
  auto rows = term.Screen();
  std::size_t out = 0;
  while (out < rows.size() && rows[out] != "from the file") ++out;
  ASSERT_LT(out + 2, rows.size());
  EXPECT_EQ(rows[out + 1], "");
  EXPECT_EQ(rows[out + 2].back(), '>');
  EXPECT_EQ(rows[out + 2].substr(0, 3), "C:\\");
  // Typed lines stand after their prompts.
  bool typed = false;
  for (const auto& row : rows) typed = typed || row.ends_with(">echo hello there");
  EXPECT_TRUE(typed);

  // Esc drops the typed line; the next line runs.
  term.Type("echo dropped");
  term.Keys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  term.Type("echo kept");
  term.Keys({"Enter"});
  ASSERT_TRUE(WaitForRow(term, "kept"));
  for (const auto& row : term.Screen()) EXPECT_NE(row, "dropped");

  // A file's escape sequences never reach the terminal: the screen is not cleared.
  term.Type("type esc.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("after-the-escape"));
  EXPECT_TRUE(WaitForRow(term, "hello there"));

  term.Type("exit");
  term.Keys({"Enter"});
  ASSERT_TRUE(WaitForRow(term, "$"));
  term.Type("echo back-in-the-shell");
  term.Keys({"Enter"});
  EXPECT_TRUE(WaitForRow(term, "back-in-the-shell"));
}

}  // namespace
