// The direct-video writer, the adapter check, the cursor and the blocking key reads, on
// the headless screen model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/screen.h"
#include "text/screen/cursor.h"
#include "text/screen/keyread.h"
#include "testing/headless.h"
#include "text/screen/video.h"

namespace {

using ScreenTest = suite_testing::HeadlessTest;
using suite_testing::ScriptKeys;

// The digit at index i is i % 10, so a misplaced cell shows up in the row text, and
// Digits(100).substr(80) equals Digits(20).
std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

// Video is one global for the whole process, so it is reset before and after each test; otherwise
// a row length or retrace port set by one test would reach the next.
class VideoTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Video = VideoState{};
    // Detection runs inside this call and fills the segment, so later writes skip it and keep port
    // 0 even where the adapter would have switched the wait on.
    SetRetraceWait(0);
  }
  void TearDown() override { Video = VideoState{}; }
};

// Of the attribute 0x1F7 only 0xF7 may reach the cells. Columns 4 and 10 border the five written
// cells, 5 to 9, and must stay as they were.
TEST_F(VideoTest, StoresCharactersWithTheLowByteOfTheAttribute) {
  PrintAt("Hi\xc4\xb3\xfe", 3, 5, 0x1F7);
  plat::ScreenSnapshot s = plat::CurrentScreen();
  const std::string expected = "Hi\xc4\xb3\xfe";
  for (int i = 0; i < 5; ++i) {
    // Where char is signed, '\xc4' is negative and would not equal the stored byte without the
    // cast.
    EXPECT_EQ(s.At(3, 5 + i).ch, static_cast<uint8_t>(expected[static_cast<std::size_t>(i)]));
    EXPECT_EQ(s.At(3, 5 + i).attr, 0xF7);
  }
  EXPECT_EQ(s.At(3, 4).attr, 7);
  EXPECT_EQ(s.At(3, 10).ch, ' ');
}

TEST_F(VideoTest, EmptyTextStoresNothingAndNoWriteMovesTheCursor) {
  LocateCursor(7, 9, 1);
  plat::ScreenSnapshot before = plat::CurrentScreen();
  WriteVideoText("", 2, 2, 0x4F);
  EXPECT_EQ(plat::CurrentScreen().cells, before.cells);
  PrintAt("text", 2, 2, 0x4F);
  plat::ScreenSnapshot after = plat::CurrentScreen();
  EXPECT_EQ(after.cursorRow, 7);
  EXPECT_EQ(after.cursorColumn, 9);
  EXPECT_NE(after.cells, before.cells);
}

// Row 4 starts at byte offset 3 * 160 = 480, which is cell 240; the 81st character falls on cell
// 320, the first of row 5.
TEST_F(VideoTest, ATextPastTheRowGoesOnInTheNextRow) {
  PrintAt(Digits(100), 4, 1, 112);
  plat::ScreenSnapshot s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(4), Digits(80));
  EXPECT_EQ(s.RowText(5).substr(0, 20), Digits(100).substr(80));
  EXPECT_EQ(s.At(5, 21).ch, ' ');
  // Started in the middle of a row, it wraps at the row's end too.
  PrintAt("abcdef", 10, 78, 112);
  s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(10).substr(77), "abc");
  EXPECT_EQ(s.RowText(11).substr(0, 3), "def");
}

// With 200 bytes per row, row 2 column 100 is offset 200 + 198 = 398, so cell 199, which the
// 100-column screen maps back to the same place.
TEST_F(VideoTest, AWiderRowLengthFillsAWiderScreenRow) {
  plat::SetScreenSize(100, 25);
  Video.bytesPerRow = 200;
  PrintAt(Digits(100), 4, 1, 112);
  plat::ScreenSnapshot s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(4), Digits(100));
  EXPECT_EQ(s.At(5, 1).ch, ' ');
  PrintAt("X", 2, 100, 112);
  EXPECT_EQ(plat::CellAt(2, 100).ch, 'X');
  // The screen size is not part of Video, so TearDown does not restore it.
  plat::SetScreenSize(80, 25);
}

// Without a row length of its own a program's rows are the screen's rows: a frame drawn for
// 80 columns stands at the left of a wider screen, each row on its own.
TEST_F(VideoTest, RowsAreTheScreensOwnUnlessTheProgramSetsThem) {
  // A row length of 0 gives 2 * 100 bytes here, so "second" starts at cell 100. With 160 bytes it
  // would land in row 1 at column 81.
  plat::SetScreenSize(100, 25);
  PrintAt(std::string(80, '-'), 1, 1, 112);
  PrintAt("second", 2, 1, 112);
  plat::ScreenSnapshot s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(1), std::string(80, '-') + std::string(20, ' '));
  EXPECT_EQ(s.RowText(2).substr(0, 6), "second");
  plat::SetScreenSize(80, 25);
}

// An 80 x 25 screen has cells 0 to 1999. Row 26 starts at cell 2000, and row 0 gives offset -160,
// which wraps in 16 bits to 65376, cell 32688. The 300 characters at row 200 cover cells 15920 to
// 16219, too few to wrap round to the screen.
TEST_F(VideoTest, CellsBeyondTheScreenAreNotStored) {
  PrintAt("tail", 25, 79, 112);  // the last two cells, then off the screen
  PrintAt("below", 26, 1, 112);
  PrintAt("above", 0, 1, 112);
  PrintAt(std::string(300, 'z'), 200, 1, 112);
  plat::ScreenSnapshot s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(25).substr(78), "ta");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
}

// The 200 characters fill two rows and 40 cells of the third. Each polling loop has a limit, so
// the write ends even if the port never toggles.
TEST_F(VideoTest, TheRetraceWaitStillStoresEveryCharacter) {
  SetRetraceWait(1);
  EXPECT_EQ(Video.retracePort, 0x3DA);
  PrintAt(std::string(200, 'r'), 1, 1, 7);
  EXPECT_EQ(plat::CurrentScreen().RowText(3).substr(0, 40), std::string(40, 'r'));
  SetRetraceWait(0);
  EXPECT_EQ(Video.retracePort, 0);
}

TEST_F(VideoTest, LocatesAndHidesTheCursor) {
  LocateCursor(12, 40, 1);
  EXPECT_EQ(plat::CursorRow(), 12);
  EXPECT_EQ(plat::CursorColumn(), 40);
  EXPECT_TRUE(plat::CursorVisible());
  LocateCursor(24, 79, 0);
  EXPECT_EQ(plat::CursorRow(), 24);
  EXPECT_EQ(plat::CursorColumn(), 79);
  EXPECT_FALSE(plat::CursorVisible());
}

// The adapter that the setting gives decides the segment and the retrace wait.
TEST(DetectVideoAdapter, FollowsTheAdapterSetting) {
  // These tests do without the fixture, so they join the session and reset Video themselves.
  suite_testing::JoinHeadless();
  struct Case {
    const char* adapter;
    uint16_t segment, retracePort;
  } cases[] = {{"vga", 0xB800, 0}, {"cga", 0xB800, 0x3DA}, {"mono", 0xB000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adapter);
    setenv("DOS_ADAPTER", c.adapter, 1);
    // The segment must be 0 again, or detection would return at once and keep the previous case's
    // adapter. The write below then triggers it.
    Video = VideoState{};
    PrintAt("x", 1, 1, 7);
    EXPECT_EQ(Video.segment, c.segment);
    EXPECT_EQ(Video.retracePort, c.retracePort);
    // Later calls keep the state; the switch sets the port whatever the adapter.
    DetectVideoAdapter();
    EXPECT_EQ(Video.segment, c.segment);
    SetRetraceWait(1);
    EXPECT_EQ(Video.retracePort, 0x3DA);
    SetRetraceWait(0);
    EXPECT_EQ(Video.retracePort, 0);
    EXPECT_EQ(Video.segment, c.segment);
  }
  unsetenv("DOS_ADAPTER");
  Video = VideoState{};
}

// After the first call the segment is 0xB000, so the second returns early; had it looked at "cga",
// the state would be 0xB800 with port 0x3DA.
TEST(DetectVideoAdapter, FillsTheStateOnlyOnce) {
  suite_testing::JoinHeadless();
  Video = VideoState{};
  setenv("DOS_ADAPTER", "mono", 1);
  DetectVideoAdapter();
  setenv("DOS_ADAPTER", "cga", 1);
  DetectVideoAdapter();
  EXPECT_EQ(Video.segment, 0xB000);
  EXPECT_EQ(Video.retracePort, 0);
  unsetenv("DOS_ADAPTER");
  Video = VideoState{};
}

class KeyReadTest : public ScreenTest {};

// The quoted "aZ" yields one code per letter and #255 yields code 255, so eleven script entries
// give twelve keys.
TEST_F(KeyReadTest, WaitKeyCodeTakesTheScriptInOrderThenEsc) {
  ScriptKeys("F1 Alt-F10 Ctrl-F1 Shift-Tab Ctrl-Left Ctrl-Right Ins Del \"aZ\" #255 Enter");
  for (KeyCode want : {key::kF1, key::kAltF10, key::kCtrlF1, key::kShiftTab, key::kCtrlLeft, key::kCtrlRight,
                       key::kIns, key::kDel, KeyCode{'a'}, KeyCode{'Z'}, KeyCode{255}, key::kEnter})
    EXPECT_EQ(WaitKeyCode(), want);
  EXPECT_EQ(WaitKeyCode(), key::kEsc);  // the script is spent and no terminal is there
  EXPECT_EQ(FlushAndWaitKey(), key::kEsc);
}

// The flush must not drop scripted keys: eight calls return all eight in order.
TEST_F(KeyReadTest, FlushAndWaitKeyReadsTheNextScriptedKey) {
  ScriptKeys("Up Down PgUp PgDn Home End Left Right");
  for (KeyCode want : {key::kUp, key::kDown, key::kPgUp, key::kPgDn, key::kHome, key::kEnd, key::kLeft, key::kRight})
    EXPECT_EQ(FlushAndWaitKey(), want);
}

}  // namespace
