// The screen and keys on a real terminal (tmux): code page 437 glyphs and colours drawn,
// key sequences arriving as PC key codes, and the text left standing after the program
// ends, with the shell's prompt usable below it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

using suite_testing::TmuxSession;

std::string Row(TmuxSession& term, std::size_t index) {
  auto rows = term.Screen();
  return index < rows.size() ? rows[index] : std::string();
}

// Waits up to five seconds for the shell's prompt to stand at the start of row `index`.
void WaitForPromptAt(TmuxSession& term, std::size_t index) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Row(term, index).rfind("$", 0) != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Sends one key and waits until the demo shows it as its `count`-th key; its code then.
std::string Press(TmuxSession& term, const std::string& key, int count) {
  term.Keys({key});
  std::string prefix = "key " + std::to_string(count) + ": ";
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    std::string row = Row(term, 5);
    if (row.rfind(prefix, 0) == 0) return row.substr(prefix.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "nothing; row 6: " + Row(term, 5);
}

TEST(Terminal, GlyphsColoursKeysAndTheScreenLeftBehind) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  TmuxSession term(box.Dir().string(), 80, 25);
  term.Type("echo shell-text; " PLATFORM_DEMO);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("keys?"));

  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "┌────────────────────┐");
  // Control codes show as their glyphs: the ESC byte of "\x1B[31m" never reaches the terminal.
  EXPECT_EQ(rows[1], "│ demo ☺☻♥ ←[31m ■    │");
  EXPECT_EQ(rows[2], "└────────────────────┘");
  std::string colours = term.ScreenWithColours();
  EXPECT_NE(colours.find("44m"), std::string::npos) << "blue background";
  EXPECT_NE(colours.find("93m"), std::string::npos) << "yellow (bright brown) text";

  const struct {
    const char* key;
    int code;
  } keys[] = {
      {"F1", 187},      {"F5", 191},      {"F10", 196},     {"S-F1", 212},  {"C-F1", 222},  {"M-F1", 232},
      {"Home", 199},    {"End", 207},     {"Up", 200},      {"Down", 208},  {"Left", 203},  {"Right", 205},
      {"PPage", 201},   {"NPage", 209},   {"IC", 210},      {"DC", 211},    {"C-Left", 243}, {"C-Right", 244},
      {"BTab", 143},    {"Escape", 27},   {"M-x", 173},     {"BSpace", 8},  {"Enter", 13},  {"C-o", 15},
      {"C-t", 20},      {"a", 'a'},
  };
  int count = 0;
  for (const auto& k : keys) EXPECT_EQ(Press(term, k.key, ++count), std::to_string(k.code)) << k.key;

  term.Keys({"q"});
  ASSERT_TRUE(term.WaitFor("bye"));
  // The program's screen stays (no alternate screen) and the prompt comes back where its
  // cursor was left.
  WaitForPromptAt(term, 8);
  rows = term.Screen();
  EXPECT_EQ(rows[0], "┌────────────────────┐");
  EXPECT_EQ(rows[5], "key " + std::to_string(count) + ": 97");
  EXPECT_EQ(rows[6], "bye");
  EXPECT_EQ(rows[8].substr(0, 1), "$");
  term.Type("echo still-here");
  term.Keys({"Enter"});
  EXPECT_TRUE(term.WaitFor("still-here"));
  EXPECT_EQ(Row(term, 9), "still-here");
}

TEST(Terminal, TheFirstProgramKeepsTheShellsTextUntilItClears) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  TmuxSession term(box.Dir().string(), 80, 25);
  // "parent" writes by teletype from where the shell's cursor stands, without clearing.
  term.Type("echo one; echo two; COMSPEC=" PLATFORM_DEMO " DOS_KEYS='\"ab\"' " PLATFORM_DEMO " parent");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("parent key 27 ran"));
  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 6u);
  // The typed line may wrap; what follows it is the shell's text, then the program's.
  std::size_t one = 0;
  while (one < rows.size() && rows[one] != "one") ++one;
  ASSERT_LT(one + 5, rows.size());
  EXPECT_EQ(rows[0].substr(0, 16), "$ echo one; echo");
  EXPECT_EQ(rows[one + 1], "two");
  EXPECT_EQ(rows[one + 2], "parent key 97");
  EXPECT_EQ(rows[one + 3], "child key 98 tail /C child \"two words\"");
  EXPECT_EQ(rows[one + 4], "parent key 27 ran");
  WaitForPromptAt(term, one + 5);
  EXPECT_EQ(Row(term, one + 5).substr(0, 1), "$");
}

TEST(Terminal, TeletypeAtTheBottomScrollsTheShellsLinesAlong) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  TmuxSession term(box.Dir().string(), 80, 25);
  term.Type("clear; seq 1 40; COMSPEC=" PLATFORM_DEMO " DOS_KEYS='\"ab\"' " PLATFORM_DEMO " parent");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("parent key 27 ran"));
  WaitForPromptAt(term, 24);
  auto rows = term.Screen();
  ASSERT_EQ(rows.size(), 25u);
  // The program's three lines and the prompt pushed the shell's numbers up, as on a PC.
  EXPECT_EQ(rows[20], "40");
  EXPECT_EQ(rows[21], "parent key 97");
  EXPECT_EQ(rows[22], "child key 98 tail /C child \"two words\"");
  EXPECT_EQ(rows[23], "parent key 27 ran");
  EXPECT_EQ(rows[24].substr(0, 1), "$");
  EXPECT_EQ(rows[0], "20");
  EXPECT_EQ(rows[19], "39");
}

TEST(Terminal, AnInterruptGivesTheTerminalBackAndRemovesTheSessionFile) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  const std::string dir = box.Dir().string();
  std::filesystem::create_directory(dir + "/tmp");
  TmuxSession term(dir, 80, 25, {"TMPDIR=" + dir + "/tmp"});
  // A program that starts none keeps its screen to itself and makes no session file.
  term.Type(PLATFORM_DEMO);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("keys?"));
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp"));
  term.Keys({"C-c"});
  ASSERT_TRUE(term.WaitForRow("$"));
  // One that starts another shares the screen through a file in memory, which lies in no
  // folder and goes with the program when it is interrupted in its turn.
  term.Type("clear; COMSPEC=" PLATFORM_DEMO " " PLATFORM_DEMO " parent");
  term.Keys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  term.Keys({"a"});
  ASSERT_TRUE(term.WaitFor("parent key 97"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp"));
  term.Keys({"C-c"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  term.Keys({"C-c"});
  // The shell's prompt first: a line typed while the program still holds the terminal
  // would be echoed by the shell's own line input later, beside its prompt.
  ASSERT_TRUE(term.WaitForRow("$", std::chrono::seconds(30)));
  term.Type("stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '; echo :modes");
  term.Keys({"Enter"});
  // The typed line holds ":modes" too, so wait for the answer row itself (up to 30 s: a
  // sanitizer build on a busy machine is slow to take the terminal back).
  bool found = false;
  for (int tries = 0; tries < 600 && !found; ++tries) {
    for (auto row : term.Screen()) {
      if (row.rfind("$ ", 0) == 0) row.erase(0, 2);  // an answer beside a prompt
      found = found || row == "icanon echo :modes";
    }
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string screen;
  for (const auto& row : term.Screen()) screen += row + "\n";
  EXPECT_TRUE(found) << "the terminal is back in its own modes; the screen:\n" << screen;
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp"));
}

TEST(Terminal, APollSeesALoneEscAndAFlushDiscardsWholeSequences) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  TmuxSession term(box.Dir().string(), 80, 25);
  term.Type(PLATFORM_DEMO " poll");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("polling"));
  term.Keys({"Escape"});
  EXPECT_TRUE(term.WaitFor("polled 27"));
  ASSERT_TRUE(term.WaitFor("$"));

  term.Type("clear; " PLATFORM_DEMO " flush");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("type now"));
  term.Keys({"F1", "C-Left", "Escape", "x"});
  ASSERT_TRUE(term.WaitFor("flushed"));
  term.Keys({"a"});
  EXPECT_TRUE(term.WaitFor("then 97"));
}

}  // namespace
