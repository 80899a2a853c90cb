// The directory manager's start-up and screen in-process, on real directories listed by
// the suite's interpreter: what the screen shows, cell by cell and in which colour, while
// the loop waits for a key, after each kind of key.
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "dir/tavo/colors.h"
#include "dir/tavo/edition.h"
#include "dir/tavo/screen.h"
#include "dir/tavo/screen_loop.h"
#include "dir/tavo/startup.h"
#include "platform/screen.h"
#include "testing/headless.h"
#include "testing/sandbox.h"
#include "text/screen/keycode.h"

namespace {

namespace fs = std::filesystem;

const char kLine = static_cast<char>(196);
const char kBar = static_cast<char>(179);

// The distinct colours of the six areas that the tests' colour file holds.
constexpr int kHeader = 0x1F, kFooter = 0x2E, kBarColor = 0x3D, kData = 0x4C, kHighlight = 0x5B, kLineColor = 0x6A;

// Sets the last write time of a file, local time.
void Stamp(const fs::path& path, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  utimbuf times{};
  times.actime = times.modtime = std::mktime(&tm);
  utime(path.c_str(), &times);
}

class TavoScreen : public suite_testing::HeadlessTest {
 protected:
  suite_testing::Sandbox box;
  fs::path home = fs::current_path();
  Edition edition = Tavo9x();
  PaneSession session;
  PaneState& state = session.state;

  void SetUp() override {
    HeadlessTest::SetUp();
    setenv("DOS_C", box.Dir().c_str(), 1);
    setenv("COMSPEC", suite_testing::ProgramPath("comspec").c_str(), 1);
    fs::current_path(box.Dir());
    box.Write("tavo.clr", std::string{kHeader, kFooter, kBarColor, kData, kHighlight, kLineColor, 0, 0, 0});
    // Source C:\A and target C:\B: one pair newer on each side, one within the hour,
    // equal pairs, one file on each side only, a directory on both.
    File("A/Newer.txt", "12345", 2024, 3, 1, 10, 0);
    File("B/Newer.txt", "12345", 2024, 2, 1, 10, 0);
    File("A/Older.txt", "abc", 2023, 1, 1, 9, 0);
    File("B/Older.txt", "abc", 2023, 1, 2, 9, 0);
    File("A/Close.txt", "abc", 2024, 5, 5, 11, 0);
    File("B/Close.txt", "abc", 2024, 5, 5, 10, 0);
    File("A/OnlyA.txt", "a", 2024, 1, 1, 1, 0);
    File("B/OnlyB.txt", "b", 2024, 1, 1, 1, 0);
    File("A/Same.txt", "same", 2024, 1, 1, 1, 0);
    File("B/Same.txt", "same", 2024, 1, 1, 1, 0);
    File("A/X", "xx", 2025, 1, 1, 1, 0);
    File("B/X", "xx", 2024, 1, 1, 1, 0);
    File("A/Empty.txt", "", 2024, 1, 1, 1, 0);
    fs::create_directories(box.Dir() / "A" / "Sub");
    fs::create_directories(box.Dir() / "B" / "Sub");
  }
  void TearDown() override {
    fs::current_path(home);
    unsetenv("COMSPEC");
    unsetenv("DOS_C");
    HeadlessTest::TearDown();
  }
  void File(const std::string& name, const std::string& bytes, int y, int mo, int d, int h, int mi) {
    box.Write(name, bytes);
    Stamp(box.Dir() / name, y, mo, d, h, mi);
  }

  ScreenLoop Loop() {
    return ScreenLoop{session.table, state, session.viewList, session.markList, session.sourceDir, session.targetDir, edition};
  }

  static std::string Text(int row, int column, int count) {
    return plat::CurrentScreen().RowText(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(count));
  }
  static int Attr(int row, int column) { return plat::CellAt(row, column).attr; }
  // Whether every cell from column `from` to `to` of a row has the colour.
  static bool Colored(int row, int from, int to, int color) {
    for (int c = from; c <= to; ++c)
      if (Attr(row, c) != color) return false;
    return true;
  }
  // The screen row of a pane row whose source or target name begins with name.
  static int RowOf(const std::string& name) {
    for (int row = 4; row <= 21; ++row) {
      const std::string text = plat::CurrentScreen().RowText(row);
      if (text.substr(1, name.size()) == name || text.substr(41, name.size()) == name) return row;
    }
    return 0;
  }
};

TEST_F(TavoScreen, DrawsTheFrameThePairsAndTheCounts) {
  StartSession("c:\\a c:\\b", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  loop.Draw();
  EXPECT_EQ(session.sourceDir, "C:\\A\\");
  EXPECT_EQ(session.targetDir, "C:\\B\\");
  EXPECT_EQ(state.screenLines, 25);
  EXPECT_EQ(plat::CurrentScreen().RowText(1), (" Source: C:\\A" + std::string(67, ' ')));
  EXPECT_EQ(Text(2, 1, 14), " Target: C:\\B ");
  EXPECT_TRUE(Colored(1, 1, 80, kHeader));
  EXPECT_TRUE(Colored(2, 1, 80, kHeader));
  EXPECT_EQ(plat::CurrentScreen().RowText(3), std::string(40, kLine) + static_cast<char>(194) + std::string(39, kLine));
  EXPECT_TRUE(Colored(3, 1, 80, kLineColor));

  // Rows in name order; the empty file is never shown.
  EXPECT_EQ(Text(4, 1, 40), " Close.txt" + std::string(17, ' ') + "3 240505 1100");
  EXPECT_EQ(Text(4, 41, 40), std::string(1, kBar) + "Close.txt" + std::string(17, ' ') + "3 240505 1000");
  EXPECT_EQ(RowOf("Newer.txt"), 5);
  EXPECT_EQ(RowOf("Older.txt"), 6);
  EXPECT_EQ(RowOf("Onlya.txt"), 7);
  EXPECT_EQ(Text(8, 1, 50), std::string(40, ' ') + kBar + "Onlyb.txt");
  EXPECT_EQ(RowOf("Same.txt"), 9);
  EXPECT_EQ(Text(10, 1, 20), " Sub          <DIR> ");
  EXPECT_EQ(RowOf("X "), 11);
  EXPECT_EQ(RowOf("Empty"), 0);

  // The cursor bar on columns 1-13 of the first row, the newer side highlighted.
  EXPECT_TRUE(Colored(4, 1, 13, kBarColor));
  EXPECT_TRUE(Colored(4, 14, 40, kHighlight));
  EXPECT_TRUE(Colored(4, 42, 80, kData));
  EXPECT_EQ(Attr(4, 41), kLineColor);
  EXPECT_TRUE(Colored(5, 1, 40, kHighlight));
  EXPECT_TRUE(Colored(5, 42, 80, kData));
  EXPECT_TRUE(Colored(6, 1, 40, kData));
  EXPECT_TRUE(Colored(6, 42, 80, kHighlight));
  for (int row : {7, 8, 9, 10}) EXPECT_TRUE(Colored(row, 1, 40, kData) && Colored(row, 42, 80, kData)) << row;
  EXPECT_TRUE(Colored(11, 1, 40, kHighlight));

  // The counts in the bottom border, the footers, the mode word inverted.
  EXPECT_EQ(Text(22, 1, 30), std::string(15, kLine) + " 7 files " + std::string(6, kLine));
  EXPECT_EQ(Text(22, 56, 13), std::string(1, kLine) + " 7 files " + std::string(3, kLine));
  EXPECT_TRUE(Colored(22, 1, 80, kLineColor));
  EXPECT_EQ(Text(23, 1, 20), " F1=All/Diff./Same; ");
  EXPECT_EQ(Text(25, 1, 15), " Enter=ChgDir; ");
  const int inverted = (kFooter % 8) * 16 + kFooter / 16;
  EXPECT_TRUE(Colored(23, 5, 7, inverted));
  EXPECT_TRUE(Colored(23, 8, 80, kFooter));
  EXPECT_FALSE(plat::CursorVisible());
}

TEST_F(TavoScreen, ModeKeysChangeTheViewAndTheModeWord) {
  StartSession("C:\\A C:\\B", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  const int inverted = (kFooter % 8) * 16 + kFooter / 16;
  struct Step {
    int key;
    std::vector<std::string> rows;
    int wordColumn, wordLength;
  } steps[] = {
      {key::kF1, {"Close.txt", "Newer.txt", "Older.txt", "Onlya.txt", "", "X "}, 9, 5},
      {key::kF1, {"Close.txt", "Newer.txt", "Older.txt", "Same.txt", "Sub", "X "}, 15, 4},
      {key::kF1, {"Close.txt", "Newer.txt", "Older.txt", "Onlya.txt", "", "Same.txt", "Sub", "X "}, 5, 3},
      {key::kAltF1, {"Close.txt", "Newer.txt", "Older.txt", "X "}, 9, 5},
      {key::kAltF1, {"Onlya.txt", ""}, 9, 5},
      {key::kAltF1, {"Close.txt", "Newer.txt", "Older.txt", "Onlya.txt", "", "X "}, 9, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "key " << s.key << " word at " << s.wordColumn);
    ASSERT_TRUE(loop.Act(s.key));
    loop.Draw();
    for (std::size_t i = 0; i < s.rows.size(); ++i)
      EXPECT_EQ(Text(4 + static_cast<int>(i), 2, static_cast<int>(s.rows[i].size())), s.rows[i]) << "row " << 4 + i;
    EXPECT_EQ(Text(4 + static_cast<int>(s.rows.size()), 2, 39), std::string(39, ' '));
    EXPECT_TRUE(Colored(23, s.wordColumn, s.wordColumn + s.wordLength - 1, inverted));
    EXPECT_EQ(Attr(23, s.wordColumn == 5 ? 9 : 5), kFooter);
  }
}

TEST_F(TavoScreen, CursorMarksOffsetToleranceAndExchange) {
  StartSession("C:\\A C:\\B", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  // "+" marks the file under the cursor and moves on; the list scrolls with the cursor.
  ASSERT_TRUE(loop.Act('+'));
  loop.Draw();
  EXPECT_EQ(state.markedCount, 1);
  EXPECT_EQ(Text(4, 2, 9), "Newer.txt");
  ASSERT_TRUE(loop.Act(key::kUp));
  loop.Draw();
  EXPECT_EQ(Text(4, 1, 10), std::string(1, kMarkCharacter) + "Close.txt");
  // "+" on a row whose source side is empty or a directory only moves the cursor.
  state.cursor = 4;
  ASSERT_TRUE(loop.Act('+'));
  EXPECT_EQ(state.markedCount, 1);
  EXPECT_EQ(state.cursor, 5);
  ASSERT_TRUE(loop.Act(key::kCtrlMinus));
  EXPECT_EQ(state.markedCount, 0);
  ASSERT_TRUE(loop.Act(key::kHome));

  // Past the end of a short name the newer side is still highlighted.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(loop.Act(key::kRight));
  EXPECT_EQ(state.nameOffset, 28);
  loop.Draw();
  EXPECT_EQ(Text(11, 1, 18), std::string(18, ' '));
  EXPECT_TRUE(Colored(11, 14, 40, kHighlight));
  ASSERT_TRUE(loop.Act(key::kCtrlLeft));
  EXPECT_EQ(state.nameOffset, 0);

  // Ctrl-F1: within the hour the pair counts as equal; F1 clears the tolerance again.
  ASSERT_TRUE(loop.Act(key::kCtrlF1));
  loop.Draw();
  EXPECT_TRUE(Colored(4, 14, 40, kData) && Colored(4, 42, 80, kData));
  EXPECT_TRUE(Colored(5, 14, 40, kHighlight));

  // F2 exchanges the panes: the headers keep their words, the newer side moves right.
  ASSERT_TRUE(loop.Act(key::kCtrlF1));
  ASSERT_TRUE(loop.Act(key::kF2));
  loop.Draw();
  EXPECT_EQ(Text(1, 1, 14), " Source: C:\\B ");
  EXPECT_EQ(Text(2, 1, 14), " Target: C:\\A ");
  EXPECT_EQ(Text(8, 1, 20), " Onlyb.txt          ");
  EXPECT_TRUE(Colored(5, 14, 40, kData));
  EXPECT_TRUE(Colored(5, 42, 80, kHighlight));
  EXPECT_EQ(Text(22, 40, 2), (std::string{kLine, static_cast<char>(193)}));
  EXPECT_EQ(loop.sourceDir, "C:\\B\\");

  // Ctrl-Right puts the end of a long name in view; End and PgUp move the cursor.
  ASSERT_TRUE(loop.Act(key::kEnd));
  EXPECT_EQ(state.cursor, state.lastView);
  ASSERT_TRUE(loop.Act(key::kPgUp));
  EXPECT_EQ(state.cursor, 0);
  EXPECT_FALSE(loop.Act(key::kEsc));
}

TEST_F(TavoScreen, TheColourScreenEditsAnAreaAndWritesTheFileBack) {
  StartSession("C:\\A C:\\B", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  ColorSetupRecord colors = ColorRecordFor(state);
  DrawColorMenu(colors);
  EXPECT_EQ(Text(4, 2, 26), "1. Directory headers color");
  EXPECT_EQ(Text(14, 2, 21), "6. Line drawing color");
  EXPECT_EQ(Text(17, 20, 41), "** Select the color area to be changed **");
  EXPECT_EQ(Attr(4, 2), 112);
  DrawColorPreview(colors, state);
  EXPECT_EQ(Text(4, 1, 40), " Filespec data line for color selections");
  EXPECT_TRUE(Colored(4, 1, 40, kBarColor));
  EXPECT_TRUE(Colored(5, 1, 40, kData));
  EXPECT_TRUE(Colored(21 - 6, 1, 40, kHighlight));
  EXPECT_EQ(Text(5, 41, 1), std::string(1, kBar));
  EXPECT_EQ(Attr(5, 41), kLineColor);
  EXPECT_EQ(Text(19, 16, 49), "** Press left/right arrows to toggle FG colors **");

  suite_testing::ScriptKeys("4 Right Esc Esc");
  ASSERT_TRUE(loop.Act(key::kCtrlO));
  EXPECT_EQ(box.Read("tavo.clr"), (std::string{kHeader, kFooter, kBarColor, 0x4D, kHighlight, kLineColor, 0, 0, 0}));
  EXPECT_EQ(state.colorData, 0x4D);
  // The frame is drawn again in the program's colours.
  EXPECT_TRUE(Colored(1, 1, 80, kHeader));
}

TEST_F(TavoScreen, AScreenOf43LinesShowsMoreRowsAndTheFootersAtTheBottom) {
  plat::SetScreenSize(80, 43);
  StartSession("C:\\A C:\\B", edition, session);
  EXPECT_EQ(state.screenLines, 43);
  ScreenLoop loop = Loop();
  loop.Start();
  loop.Draw();
  EXPECT_EQ(Text(40, 16, 9), " 7 files ");
  EXPECT_EQ(Text(41, 1, 20), " F1=All/Diff./Same; ");
  EXPECT_EQ(Text(43, 1, 15), " Enter=ChgDir; ");
  ASSERT_TRUE(loop.Act(key::kPgDn));
  EXPECT_EQ(state.cursor, state.lastView);
  EXPECT_FALSE(fs::exists(box.Dir() / "mode.nol"));
  EXPECT_FALSE(fs::exists(box.Dir() / "dsrc.dir"));
}

// On a screen wider than 80 columns the frame stands at the left of each row.
TEST_F(TavoScreen, AWiderScreenShowsTheFrameAtTheLeftOfEachRow) {
  plat::SetScreenSize(100, 30);
  StartSession("C:\\A C:\\B", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  loop.Draw();
  EXPECT_EQ(Text(1, 1, 8), " Source:");
  EXPECT_EQ(Text(1, 81, 20), std::string(20, ' '));
  EXPECT_EQ(Text(28, 1, 20), " F1=All/Diff./Same; ");
  EXPECT_EQ(Text(30, 1, 15), " Enter=ChgDir; ");
  EXPECT_EQ(Text(30, 81, 20), std::string(20, ' '));
  plat::SetScreenSize(80, 25);
}

TEST_F(TavoScreen, ExclusionsLeaveOutEveryListedFile) {
  File("A/Old1.dat", "1", 2024, 1, 1, 1, 0);
  File("A/Old2.txt", "2", 2024, 1, 1, 1, 0);
  File("A/A.bak", "3", 2024, 1, 1, 1, 0);
  File("A/C.bak", "4", 2024, 1, 1, 1, 0);
  // The first file that OLD?.* lists is not among the *.TXT files at all.
  StartSession("C:\\A\\*.TXT /EOLD?.* /E*.BAK", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  loop.Draw();
  EXPECT_EQ(Text(1, 1, 20), " Source: C:\\A\\*.TXT ");
  EXPECT_EQ(RowOf("Old2"), 0);
  EXPECT_EQ(RowOf("Close.txt"), 4);
  EXPECT_EQ(state.sourceCount, 5);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(fs::exists(box.Dir() / ("dexc.dx" + std::to_string(i))));

  // A directory compared with itself: every row a pair.
  PaneSession self;
  StartSession("C:\\A /E*.BAK", edition, self);
  EXPECT_EQ(self.state.sourceCount, self.state.targetCount);
  EXPECT_EQ(self.state.lastView + 1, self.state.sourceCount);
  for (int v = 0; v <= self.state.lastView; ++v)
    EXPECT_NE(self.table.At(self.viewList[static_cast<std::size_t>(v)], 0).substr(0, 5), "A.bak");
}

TEST_F(TavoScreen, TheDosEditionDrawsWithAsciiOnly) {
  edition = Tavo5x();
  StartSession("C:\\A C:\\B", edition, session);
  ScreenLoop loop = Loop();
  loop.Start();
  loop.Draw();
  EXPECT_EQ(plat::CurrentScreen().RowText(3), std::string(80, '-'));
  EXPECT_EQ(Text(22, 1, 30), std::string(15, '-') + " 7 files ------");
  EXPECT_EQ(Text(4, 41, 1), "|");
  ASSERT_TRUE(loop.Act(key::kF2));
  loop.Draw();
  EXPECT_EQ(Text(22, 38, 6), "------");
  for (int row = 1; row <= 25; ++row)
    for (char c : plat::CurrentScreen().RowText(row)) EXPECT_LT(static_cast<unsigned char>(c), 128) << "row " << row;
}

}  // namespace
