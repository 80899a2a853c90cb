// PELK in a real terminal of 100 columns and 40 lines: it fills the terminal, pages,
// searches, and on Esc leaves a cleared screen with the shell's prompt on row 6.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The field editor discards keys typed ahead before each key it reads, as a user types
// one key after another.
void TypeSlowly(suite_testing::TmuxSession& term, const std::string& text) {
  for (char c : text) {
    term.Type(std::string(1, c));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
}

TEST(PelkTerminal, FillsATerminalOf100By40PagesSearchesAndEnds) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + " " + std::string(120, static_cast<char>('a' + i % 26)) + "\r\n";
  box.Write("big.txt", text);
  suite_testing::TmuxSession term(box.Dir().string(), 100, 40);
  term.Type(suite_testing::ProgramPath("pelk") + " big.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("line 39 "));
  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    // Every row is a line of the file cut to the terminal's 100 columns.
    std::string want = "line " + std::to_string(i) + " " + std::string(120, static_cast<char>('a' + i % 26));
    EXPECT_EQ(Trimmed(rows[static_cast<std::size_t>(i)]), want.substr(0, 100)) << "row " << i + 1;
  }

  term.Keys({"PageDown"});
  ASSERT_TRUE(term.WaitFor("line 79 "));
  rows = term.Screen();
  EXPECT_EQ(rows[0].substr(0, 8), "line 40 ");

  term.Keys({"F5"});
  ASSERT_TRUE(term.WaitFor("Search Text Entry"));
  TypeSlowly(term, "line 321 ");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("line 360 "));
  rows = term.Screen();
  EXPECT_EQ(rows[0].substr(0, 9), "line 321 ");

  term.Keys({"F5"});
  ASSERT_TRUE(term.WaitFor("Search Text Entry"));
  TypeSlowly(term, "nowhere");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Text not found. Hit any key to continue."));
  term.Keys({"Space"});
  ASSERT_TRUE(term.WaitFor("line 360 "));
  EXPECT_EQ(term.Screen()[0].substr(0, 9), "line 321 ");

  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("$"));
  rows = term.Screen();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Trimmed(rows[static_cast<std::size_t>(i)]), "") << "row " << i + 1;
  EXPECT_EQ(rows[5].substr(0, 1), "$");
  term.Type("echo back-in-shell");
  term.Keys({"Enter"});
  EXPECT_TRUE(term.WaitForRow("back-in-shell"));
}

TEST(PelkTerminal, InterruptedFromTheInterpreterGivesThePromptItsCursor) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("short.txt", "first row\r\nsecond row\r\n");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25,
                                  {"DOS_C=/", "DOS_SCREEN=" + (box.Dir() / ".screen").string()});
  term.Type(suite_testing::ProgramPath("comspec"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor(">"));
  term.Type("pelk short.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitForRow("first row"));
  // The browser hides the cursor while it shows the file.
  EXPECT_FALSE(term.CursorShown());
  term.Keys({"C-c"});
  // The interpreter's prompt comes back on the browser's screen, the cursor shown there.
  ASSERT_TRUE(term.WaitForPrompt());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(term.CursorShown());
  term.Type("echo still-here");
  term.Keys({"Enter"});
  EXPECT_TRUE(term.WaitForRow("still-here"));
  EXPECT_TRUE(term.CursorShown());
}

}  // namespace
