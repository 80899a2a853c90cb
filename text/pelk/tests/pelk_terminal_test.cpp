// PELK in a real terminal of 100 columns and 40 lines: it fills the terminal, pages,
// searches, and on Esc leaves a cleared screen with the shell's prompt on row 6.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

using suite_testing::RightTrimmed;

// The field editor discards keys typed ahead before each key it reads, as a user types
// one key after another.
void TypeSlowly(suite_testing::TmuxSession& term, const std::string& text) {
  for (char c : text) {
    term.Type(std::string(1, c));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
}

// 500 lines of 128 or more characters: "line N " and 120 times one letter.
std::string WideText() {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + " " + std::string(120, static_cast<char>('a' + i % 26)) + "\r\n";
  return text;
}

TEST(PelkTerminal, FillsATerminalOf100By40PagesSearchesAndEnds) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("big.txt", WideText());
  suite_testing::TmuxSession term(box.Dir().string(), 100, 40);
  term.Type(suite_testing::ProgramPath("pelk") + " big.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("line 39 "));
  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    // Every row is a line of the file cut to the terminal's 100 columns.
    std::string want = "line " + std::to_string(i) + " " + std::string(120, static_cast<char>('a' + i % 26));
    EXPECT_EQ(RightTrimmed(rows[static_cast<std::size_t>(i)]), want.substr(0, 100)) << "row " << i + 1;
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
  for (int i = 0; i < 5; ++i) EXPECT_EQ(RightTrimmed(rows[static_cast<std::size_t>(i)]), "") << "row " << i + 1;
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

// "line 001" to "line NNN", the lines of a file of `count` lines.
std::string NumberedLine(int i) {
  std::string n = std::to_string(i);
  return "line " + std::string(3 - std::min<std::size_t>(3, n.size()), '0') + n;
}

// A file of 200 lines, "line 001" to "line 200".
std::string NumberedText() {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += NumberedLine(i) + "\r\n";
  return text;
}

// Waits until the terminal's first `rows` rows show the file's lines from `first` on.
::testing::AssertionResult ShowsLinesFrom(suite_testing::TmuxSession& term, int first, int rows,
                                          std::string (*line)(int)) {
  std::vector<std::string> screen;
  for (int attempt = 0; attempt < 100; ++attempt) {
    screen = term.Screen();
    bool all = static_cast<int>(screen.size()) >= rows;
    for (int r = 0; all && r < rows; ++r) all = RightTrimmed(screen[static_cast<std::size_t>(r)]) == line(first + r);
    if (all) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string message = "from " + line(first) + " the screen reads:\n";
  for (const auto& row : screen) message += row + "\n";
  return ::testing::AssertionFailure() << message;
}

TEST(PelkTerminal, ATerminalOneRowShortWaitsUntilItIsLargeEnoughThenPagesEveryLineOnce) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("lines.txt", NumberedText());
  suite_testing::TmuxSession term(box.Dir().string(), 80, 24);
  term.Type(suite_testing::ProgramPath("pelk") + " lines.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitForRow("Please make the terminal at least 80 x 25; it is 80 x 24."));
  term.Resize(80, 25);
  // Page by page, every line shows once: 25 of them a page, none skipped.
  ASSERT_TRUE(ShowsLinesFrom(term, 1, 25, NumberedLine));
  for (int first = 26; first <= 176; first += 25) {
    term.Keys({"PageDown"});
    ASSERT_TRUE(ShowsLinesFrom(term, first, 25, NumberedLine));
  }
  term.Keys({"Home"});
  ASSERT_TRUE(ShowsLinesFrom(term, 1, 25, NumberedLine));
  term.Keys({"End"});
  ASSERT_TRUE(term.WaitForRow("line 200"));
  EXPECT_EQ(RightTrimmed(term.Screen()[24]), "line 200");
  term.Keys({"Escape"});
  EXPECT_TRUE(term.WaitFor("$"));
}

TEST(PelkTerminal, EscWhileAskingForALargerTerminalEndsTheBrowser) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("short.txt", "first row\r\n");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 24);
  term.Type(suite_testing::ProgramPath("pelk") + " short.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitForRow("Please make the terminal at least 80 x 25; it is 80 x 24."));
  term.Keys({"PageDown", "Escape"});
  // The request goes, and the shell's prompt comes back below what the browser left.
  ASSERT_TRUE(term.WaitFor("$"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (const auto& row : term.Screen()) EXPECT_EQ(row.find("Please make"), std::string::npos) << row;
  term.Type("echo back-in-shell");
  term.Keys({"Enter"});
  EXPECT_TRUE(term.WaitForRow("back-in-shell"));
}

std::string WideLine(int i) {
  return ("line " + std::to_string(i) + " " + std::string(120, static_cast<char>('a' + i % 26))).substr(0, 100);
}

TEST(PelkTerminal, ResizedSmallerAndBackIsDrawnAgainWholeWithNoStaleCell) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("big.txt", WideText());
  suite_testing::TmuxSession term(box.Dir().string(), 100, 40);
  term.Type(suite_testing::ProgramPath("pelk") + " big.txt");
  term.Keys({"Enter"});
  ASSERT_TRUE(ShowsLinesFrom(term, 0, 40, WideLine));

  // Smaller than the browser's 100 by 40: the request, and no cut screen.
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitForRow("Please make the terminal at least 100 x 40; it is 80 x 25."));
  // Back to its size: the whole screen again, every cell from the browser's screen.
  term.Resize(100, 40);
  ASSERT_TRUE(ShowsLinesFrom(term, 0, 40, WideLine));
  term.Keys({"PageDown"});
  ASSERT_TRUE(ShowsLinesFrom(term, 40, 40, WideLine));
  term.Keys({"Home"});
  ASSERT_TRUE(ShowsLinesFrom(term, 0, 40, WideLine));
  // Larger than the screen: drawn whole at the top left, nothing else left standing.
  term.Resize(120, 45);
  ASSERT_TRUE(ShowsLinesFrom(term, 0, 40, WideLine));
  std::vector<std::string> rows = term.Screen();
  for (std::size_t r = 40; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
  term.Keys({"Escape"});
  EXPECT_TRUE(term.WaitFor("$"));
}

TEST(PelkTerminal, InAFolderThatCannotTakeTheProbesReportDrawsOneLineARow) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  // Root writes into a read-only folder: the browser then runs as an unprivileged user.
  std::string asUser;
  if (geteuid() == 0) {
    if (std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "root without setpriv";
    if (!suite_testing::OthersCanRunPrograms()) GTEST_SKIP() << "no unprivileged user can reach the programs";
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  suite_testing::Sandbox box;
  box.Write("locked/big.txt", WideText());
  namespace fs = std::filesystem;
  fs::permissions(box.Dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(box.Dir() / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  suite_testing::TmuxSession term((box.Dir() / "locked").string(), 100, 40);
  term.Type(asUser + suite_testing::ProgramPath("pelk") + " big.txt");
  term.Keys({"Enter"});
  // "mode con > mode.nol" cannot write its report here; the browser takes the screen's
  // own 100 by 40 and each line of the file fills one row, none wrapped into the next.
  EXPECT_TRUE(ShowsLinesFrom(term, 0, 40, WideLine));
  term.Keys({"PageDown"});
  EXPECT_TRUE(ShowsLinesFrom(term, 40, 40, WideLine));
  term.Keys({"Escape"});
  EXPECT_TRUE(term.WaitFor("$"));
  EXPECT_FALSE(fs::exists(box.Dir() / "locked" / "mode.nol"));
}

TEST(PelkTerminal, FromBashAFileNameAndASearchTextWithBlanksAreOneNameAndOneText) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("my lines.txt", NumberedText());
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  ASSERT_TRUE(term.StartBash());
  term.Type(suite_testing::ProgramPath("pelk") + " 'my lines.txt' '/~Tline 150/~T'");
  term.Keys({"Enter"});
  // The search of the command line brings its line to the top.
  ASSERT_TRUE(ShowsLinesFrom(term, 150, 25, NumberedLine));
  term.Keys({"Escape"});
  EXPECT_TRUE(term.WaitFor("$"));
}

TEST(PelkTerminal, InterruptedFromTheInterpreterThePromptStandsOnACleanLine) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("lines.txt", NumberedText());
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25,
                                  {"DOS_C=/", "DOS_SCREEN=" + (box.Dir() / ".screen").string()});
  term.Type(suite_testing::ProgramPath("comspec"));
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor(">"));
  term.Type("pelk lines.txt");
  term.Keys({"Enter"});
  // The browser fills every row, the last one too.
  ASSERT_TRUE(ShowsLinesFrom(term, 1, 25, NumberedLine));
  term.Keys({"C-c"});
  ASSERT_TRUE(term.WaitForPrompt());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The prompt has its row to itself, below an empty one, with nothing under it.
  std::vector<std::string> rows = term.Screen();
  std::size_t prompt = 0;
  while (prompt < rows.size() && !(rows[prompt].starts_with("C:\\") && rows[prompt].ends_with(">"))) ++prompt;
  ASSERT_LT(prompt, rows.size());
  EXPECT_EQ(rows[prompt].find("line"), std::string::npos) << rows[prompt];
  ASSERT_GT(prompt, 0u);
  EXPECT_EQ(rows[prompt - 1], "");
  for (std::size_t r = prompt + 1; r < rows.size(); ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
  EXPECT_EQ(term.Cursor(), std::make_pair(static_cast<int>(prompt) + 1, static_cast<int>(rows[prompt].size()) + 1));
  term.Type("echo still-here");
  term.Keys({"Enter"});
  EXPECT_TRUE(term.WaitForRow("still-here"));
}

}  // namespace
