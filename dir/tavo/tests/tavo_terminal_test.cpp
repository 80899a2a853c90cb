// tavo9x in a real terminal of 80 x 30: the frame fills rows 1-3 and 27-30, the keys of
// the loop reach the program through the terminal's own key sequences, and Esc leaves a
// cleared screen to the shell.
#include <gtest/gtest.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "testing/fixtures.h"
#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

using namespace std::chrono_literals;
using suite_testing::RightTrimmed;

// Sets access and modification time to the given hour, local time, on 5 May 2024: `tm_year` counts
// from 1900 and `tm_mon` from 0. With `tm_isdst` at -1, `mktime` itself works out whether summer
// time applies.
void Stamp(const std::filesystem::path& path, int hour) {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 4;
  tm.tm_mday = 5;
  tm.tm_hour = hour;
  tm.tm_isdst = -1;
  utimbuf times{};
  times.actime = times.modtime = std::mktime(&tm);
  utime(path.c_str(), &times);
}

// Waits until screen row `row` (1-based) begins with `text`.
bool WaitForRowStart(suite_testing::TmuxSession& term, int row, const std::string& text) {
  // The screen is redrawn some time after a key is sent, so it is polled: 100 tries with 50 ms
  // between them give the program at least five seconds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto rows = term.Screen();
    // The size test comes first because a capture may hold fewer rows than asked for. `rfind(text,
    // 0) == 0` is true only for a match at the very start of the row.
    if (static_cast<int>(rows.size()) >= row && rows[static_cast<std::size_t>(row - 1)].rfind(text, 0) == 0) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The steps form one chain: each expected row depends on the list position, mark and filter that
// the earlier keys left. Inserting or reordering a key changes what the later rows must show.
TEST(TavoTerminal, FrameKeysAndTheWayBackToTheShell) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("A/Close.txt", "close");
  box.Write("B/Close.txt", "close");
  // Equal in size but an hour apart, this pair is the one that Ctrl-F1 is about; the One.txt pair
  // below has the same hour on both sides.
  Stamp(box.Dir() / "A/Close.txt", 11);
  Stamp(box.Dir() / "B/Close.txt", 10);
  box.Write("A/One.txt", "one");
  box.Write("B/One.txt", "one");
  Stamp(box.Dir() / "A/One.txt", 9);
  Stamp(box.Dir() / "B/One.txt", 9);
  box.Write("A/Two.txt", "two");
  box.Write("B/Three.txt", "three");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 30, {"DOS_C=" + box.Dir().string()});
  // Single quotes keep the shell from taking the backslashes as escapes.
  term.Type(suite_testing::ProgramPath("tavo9x") + " 'C:\\A' 'C:\\B'");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Enter=ChgDir"));
  auto rows = term.Screen();
  // Fatal on failure, since the checks below index up to `rows[29]`.
  ASSERT_GE(rows.size(), 30u);
  EXPECT_EQ(RightTrimmed(rows[0]), " Source: C:\\A");
  EXPECT_EQ(RightTrimmed(rows[1]), " Target: C:\\B");
  EXPECT_EQ(rows[2], std::string("────────────────────────────────────────┬───────────────────────────────────────"));
  EXPECT_EQ(rows[3].substr(0, 10), " Close.txt");
  EXPECT_EQ(rows[26].rfind("─────────────── 3 files ───", 0), 0u) << rows[26];
  EXPECT_EQ(RightTrimmed(rows[27]).substr(0, 19), " F1=All/Diff./Same;");
  EXPECT_EQ(RightTrimmed(rows[28]).substr(0, 14), " F6=DOS Shell;");
  EXPECT_EQ(RightTrimmed(rows[29]).substr(0, 14), " Enter=ChgDir;");
  const std::string allColours = term.ScreenWithColours();

  // Down scrolls the list; "+" marks and moves on; Up shows the mark.
  term.Keys({"Down"});
  ASSERT_TRUE(WaitForRowStart(term, 4, " One.txt"));
  term.Type("+");
  // Three.txt exists only in B, so the source half of its row is 40 blanks before the divider.
  ASSERT_TRUE(WaitForRowStart(term, 4, "                                        │Three.txt"));
  term.Keys({"Up"});
  // The mark takes the first column, where an unmarked name has a blank.
  ASSERT_TRUE(WaitForRowStart(term, 4, "→One.txt"));
  // A letter jumps to the next name that begins with it.
  term.Type("t");
  // Three.txt comes earlier in the list but is missing from the source pane; the jump has to pass
  // over it and stop at Two.txt.
  ASSERT_TRUE(WaitForRowStart(term, 4, " Two.txt"));
  term.Keys({"Home"});
  ASSERT_TRUE(WaitForRowStart(term, 4, " Close.txt"));

  // Ctrl-F1 takes the pair an hour apart as equal: only the colours change.
  term.Keys({"C-F1"});
  bool changed = false;
  for (int i = 0; i < 100 && !changed; ++i, std::this_thread::sleep_for(50ms)) changed = term.ScreenWithColours() != allColours;
  EXPECT_TRUE(changed);
  EXPECT_EQ(term.Screen()[3].substr(0, 10), " Close.txt");

  // F1: the differences (the equal pair goes); Alt-F1: equal names that differ.
  term.Keys({"F1"});
  // One.txt stood on row 5 below Close.txt, so Three.txt there shows that the equal pair has left
  // the list.
  ASSERT_TRUE(WaitForRowStart(term, 5, "                                        │Three.txt"));
  term.Keys({"M-F1"});
  ASSERT_TRUE(WaitForRowStart(term, 5, "                                        │"));
  EXPECT_EQ(term.Screen()[3].substr(0, 10), " Close.txt");
  term.Keys({"F1"});
  // The leading blank matters: One.txt has to come back without the arrow that "+" gave it.
  ASSERT_TRUE(WaitForRowStart(term, 5, " One.txt"));

  // F2 exchanges the panes.
  term.Keys({"F2"});
  ASSERT_TRUE(WaitForRowStart(term, 1, " Source: C:\\B"));
  EXPECT_EQ(RightTrimmed(term.Screen()[1]), " Target: C:\\A");

  // Ctrl-O opens the colour screen; Esc goes back to the panes.
  term.Keys({"C-o"});
  ASSERT_TRUE(term.WaitFor("1. Directory headers color"));
  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("Enter=ChgDir"));

  // Sent only once the panes are back, because a key that arrives too early is discarded.
  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("$"));
  rows = term.Screen();
  // Rows 1 to 5 must be blank, which puts the shell's prompt on row 6, `rows[5]`.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RightTrimmed(rows[static_cast<std::size_t>(i)]), "") << "row " << i + 1;
  EXPECT_EQ(rows[5].substr(0, 1), "$");
  EXPECT_TRUE(box.Exists("tavo.clr"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));
  EXPECT_FALSE(box.Exists("mode.nol"));
}

// Types one key at a time: the program discards keys typed ahead before each key it reads.
void TypeSlowly(suite_testing::TmuxSession& term, const std::string& text) {
  for (char c : text) {
    term.Type(std::string(1, c));
    std::this_thread::sleep_for(100ms);
  }
}

TEST(TavoTerminal, CopyRenameAndTheShellAt80By25) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("A/Alpha.txt", "alpha");
  box.Write("B/Other.txt", "other");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25, {"DOS_C=" + box.Dir().string()});
  term.Type(suite_testing::ProgramPath("tavo9x") + " 'C:\\A' 'C:\\B'");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Enter=ChgDir"));
  EXPECT_TRUE(WaitForRowStart(term, 4, " Alpha.txt "));

  term.Keys({"F3"});
  ASSERT_TRUE(term.WaitFor("Copy Alpha.txt to target directory ? (y/n)"));
  term.Type("y");
  // The divider directly before the name ties the match to the target pane; the name alone already
  // stands in the source pane.
  ASSERT_TRUE(term.WaitFor("│Alpha.txt"));
  EXPECT_EQ(box.Read("B/Alpha.txt"), "alpha");

  term.Keys({"F7"});
  ASSERT_TRUE(term.WaitFor("Alpha.txt"));
  ASSERT_TRUE(term.WaitFor("Enter new filename:"));
  // The trailing blank brings the eight characters of "beta.txt" to the nine of "Alpha.txt". The
  // new name must come out without it, and with a capital.
  TypeSlowly(term, "beta.txt ");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor(" Beta.txt"));
  EXPECT_TRUE(box.Exists("A/Beta.txt"));
  EXPECT_FALSE(box.Exists("A/Alpha.txt"));

  term.Keys({"F6"});
  ASSERT_TRUE(term.WaitForPrompt());
  // These keys go to the shell, not to the program, so they can be sent in one piece.
  term.Type("exit");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Enter=ChgDir"));
  ASSERT_TRUE(term.WaitFor(" Source: C:\\A"));
  EXPECT_TRUE(term.WaitFor(" Beta.txt"));

  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("$"));
  auto rows = term.Screen();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RightTrimmed(rows[static_cast<std::size_t>(i)]), "") << "row " << i + 1;
}

TEST(TavoTerminal, TheDosAndNtEditionsDrawWithDashesAndBars) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("A/My File.txt", "mine");
  box.Write("B/My File.txt", "mine");
  // The two programs take the directories differently: two arguments for the first, one argument
  // joined by a comma for the second.
  for (const std::string& command : {suite_testing::ProgramPath("tavo5x") + " 'C:\\A' 'C:\\B'",
                                     suite_testing::ProgramPath("grul") + " 'C:\\A,C:\\B'"}) {
    SCOPED_TRACE(command);
    suite_testing::TmuxSession term(box.Dir().string(), 80, 25, {"DOS_C=" + box.Dir().string()});
    term.Type(command);
    term.Keys({"Enter"});
    ASSERT_TRUE(term.WaitFor("Enter=ChgDir"));
    ASSERT_TRUE(term.WaitFor("My File.txt"));
    auto rows = term.Screen();
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[2], std::string(80, '-'));
    EXPECT_EQ(rows[3].substr(0, 12), " My File.txt");
    // With one byte to a column, offset 40 is screen column 41, the divider.
    EXPECT_EQ(rows[3].substr(40, 12), "|My File.txt");
    // The count stands on the fourth row from the bottom: `rows[21]` of 25 here, `rows[26]` of 30
    // in the taller terminal.
    EXPECT_EQ(rows[21].substr(0, 30), std::string(15, '-') + " 1 files ------");
    // Every byte must be ASCII; a line-drawing character in UTF-8 would bring bytes of 128 and
    // above.
    for (const auto& row : rows)
      for (char c : row) EXPECT_LT(static_cast<unsigned char>(c), 128) << row;
    term.Keys({"Escape"});
    ASSERT_TRUE(term.WaitFor("$"));
  }
}

}  // namespace
