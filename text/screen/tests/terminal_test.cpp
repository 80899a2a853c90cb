// The screen routines in a real terminal (tmux): the frame characters arrive as their
// Unicode glyphs, the colours as the terminal's colours, and the special keys as codes.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

// Whether the coloured capture shows `text` right after colour escapes of which one sets
// the graphic rendition `sgr` (for example "41", red background).
bool ShownOnBackground(const std::string& capture, const std::string& text, const std::string& sgr) {
  for (auto pos = capture.find(text); pos != std::string::npos; pos = capture.find(text, pos + 1)) {
    // Walk back over the escapes "ESC [ params m" that stand right before the text.
    std::size_t end = pos;
    while (end > 0 && capture[end - 1] == 'm') {
      std::size_t start = capture.rfind("\x1b[", end - 1);
      if (start == std::string::npos) break;
      std::istringstream params(capture.substr(start + 2, end - 1 - (start + 2)));
      for (std::string p; std::getline(params, p, ';');)
        if (p == sgr) return true;
      end = start;
    }
  }
  return false;
}

TEST(ScreenTerminal, ShowsGlyphsAndColoursAndReadsSpecialKeys) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25, {"DOS_SCREEN=" + (box.Dir() / ".screen").string()});
  term.Type(SCREEN_PROBE);
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Screen probe"));
  ASSERT_TRUE(term.WaitFor("YELLOW"));

  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 7u);
  std::string line;
  for (int i = 0; i < 20; ++i) line += "\u2500";  // 196
  EXPECT_EQ(rows[2], " " + line);
  EXPECT_EQ(rows[3], "\u2502 \u25a0 marked \u25a0        \u2502");  // 179 and 254
  EXPECT_EQ(rows[4], " " + line);

  // Background colours in the PC's order mapped to the terminal's: blue 1, red 4, green 2.
  std::string coloured = term.ScreenWithColours();
  EXPECT_TRUE(ShownOnBackground(coloured, " BLUE ", "44")) << coloured;
  EXPECT_TRUE(ShownOnBackground(coloured, " RED ", "41")) << coloured;
  EXPECT_TRUE(ShownOnBackground(coloured, " GREEN ", "42")) << coloured;
  EXPECT_FALSE(ShownOnBackground(coloured, " BLUE ", "41")) << coloured;

  const struct {
    const char* tmuxKey;
    int code;
  } keys[] = {{"F1", 187},     {"F5", 191},       {"F10", 196}, {"BTab", 143}, {"C-Left", 243},
              {"C-Right", 244}, {"IC", 210},      {"DC", 211},  {"Home", 199}, {"Up", 200},
              {"PPage", 201},   {"Left", 203},    {"C-o", 15},  {"C-t", 20},   {"BSpace", 8}};
  std::string codes = "Codes:";
  for (const auto& k : keys) {
    SCOPED_TRACE(k.tmuxKey);
    term.Keys({k.tmuxKey});
    codes += " " + std::to_string(k.code);
    EXPECT_TRUE(term.WaitFor("Last key: " + std::to_string(k.code) + " read")) << term.Screen()[8];
  }
  term.Type("z");
  EXPECT_TRUE(term.WaitFor("Last key: 122 read"));
  EXPECT_TRUE(term.WaitFor(codes + " 122"));

  // Esc ends the echo; then the date field: the cursor passes over its separators.
  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("Date:   /  /"));
  EXPECT_EQ(term.Cursor(), (std::pair<int, int>{12, 7}));
  // The editor discards keys typed ahead, as a user's keys come one by one: each key is
  // sent once the one before it has shown its effect.
  const struct {
    const char* key;  // a tmux key name, or one character to type
    const char* field;
    int cursorColumn;
  } steps[] = {
      {"3", "3 /  /", 8},        {"1", "31/  /", 10},       {"1", "31/1 /", 11},       {"BSpace", "31/  /", 10},
      {"1", "31/1 /", 11},       {"2", "31/12/", 13},       {"1", "31/12/1", 14},      {"9", "31/12/19", 15},
      {"Left", "31/12/19", 14},  {"Left", "31/12/19", 13},  {"Left", "31/12/19", 11},  {"DC", "31/1 /19", 11},
      {"2", "31/12/19", 13},     {"End", "31/12/19", 16},   {"Home", "31/12/19", 7},   {"3", "31/12/19", 8},      {"1", "31/12/19", 10},
      {"1", "31/12/19", 11},     {"2", "31/12/19", 13},     {"1", "31/12/19", 14},     {"9", "31/12/19", 15},
      {"9", "31/12/199", 16},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    if (std::string(step.key).size() == 1)
      term.Type(step.key);
    else
      term.Keys({step.key});
    // Every step changes the field or the cursor, so its effect can be waited for.
    const std::pair<int, int> want{12, step.cursorColumn};
    const std::string field = std::string("Date: ") + step.field;
    for (int i = 0; i < 250 && (term.Cursor() != want || term.Screen()[11] != field); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(term.Cursor(), want);
    EXPECT_EQ(term.Screen()[11], field);
  }
  EXPECT_EQ(term.Screen()[13], "      O");  // the mode letter
  term.Type("9");
  // Typing at the last place moves out of the field and ends the edit with that key.
  ASSERT_TRUE(term.WaitFor("Done"));
  rows = term.Screen();
  EXPECT_EQ(rows[11], "Date: 31/12/1999");
  EXPECT_EQ(rows[15], "Edit ended: 57 at 10 [31/12/1999]");
  // What the probe drew stays on the terminal after it ends.
  EXPECT_EQ(rows[3], "\u2502 \u25a0 marked \u25a0        \u2502");
}

}  // namespace
