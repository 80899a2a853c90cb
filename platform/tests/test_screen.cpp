// The screen model: BIOS scrolling, teletype output, direct video writes and their
// clipping, the adapter's answers, the session file and the glyph table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "testing/headless.h"

namespace {

using suite_testing::HeadlessTest;

// Fills every row with its own letter (row 1 'A', row 2 'B', ...) in attribute 7.
void FillRowsWithLetters() {
  // Row 3 gets 'C' and row 25 gets 'Y', so a cell's letter tells which row its text came from.
  for (int r = 1; r <= plat::ScreenRows(); ++r)
    plat::PutText(r, 1, std::string(static_cast<std::size_t>(plat::ScreenColumns()), static_cast<char>('A' + r - 1)), 7);
}

char LetterOfRow(int r) { return static_cast<char>('A' + r - 1); }

// The tests count on starting from a blank screen of 80 by 25 in attribute 7; several compare
// untouched cells with that.
class Screen : public HeadlessTest {};

struct ScrollCase {
  const char* name;
  bool up;
  // Zero lines, or more than the window is high, clears the whole window.
  int lines;
  // Row r of the window (3..6) holds the letter of this row afterwards, 0 = blank.
  int source[4];
};

TEST_F(Screen, ScrollsOnlyTheWindowAndFillsWithTheAttribute) {
  // In "up 1" rows 3 to 5 take the text of rows 4 to 6 and row 6 becomes blank. In "down 3" only
  // row 3 survives, moved to row 6.
  const ScrollCase cases[] = {
      {"up 1", true, 1, {4, 5, 6, 0}},   {"up 2", true, 2, {5, 6, 0, 0}},
      {"up 0 clears", true, 0, {0, 0, 0, 0}}, {"up 9 clears", true, 9, {0, 0, 0, 0}},
      {"down 1", false, 1, {0, 3, 4, 5}}, {"down 3", false, 3, {0, 0, 0, 3}},
      {"down 0 clears", false, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case scrolls the screen of the one before, so the letters are written afresh every
    // time.
    FillRowsWithLetters();
    if (c.up) plat::ScrollUp(c.lines, 3, 10, 6, 20, 0x1F);
    else plat::ScrollDown(c.lines, 3, 10, 6, 20, 0x1F);
    for (int r = 1; r <= 25; ++r) {
      // The columns are the two edges of the window, one inside it, and the neighbours just
      // outside, where a window one column too wide would show.
      for (int col : {9, 10, 15, 20, 21}) {
        plat::Cell cell = plat::CellAt(r, col);
        bool inside = r >= 3 && r <= 6 && col >= 10 && col <= 20;
        if (!inside) {
          EXPECT_EQ(cell, (plat::Cell{static_cast<uint8_t>(LetterOfRow(r)), 7})) << r << "," << col;
        } else if (int from = c.source[r - 3]; from == 0) {
          // Lines that become free take the attribute of the call, while text that moves keeps its
          // own attribute 7.
          EXPECT_EQ(cell, (plat::Cell{' ', 0x1F})) << r << "," << col;
        } else {
          EXPECT_EQ(cell, (plat::Cell{static_cast<uint8_t>(LetterOfRow(from)), 7})) << r << "," << col;
        }
      }
    }
  }
}

TEST_F(Screen, WindowsReachingPastTheScreenAreClipped) {
  FillRowsWithLetters();
  plat::ClearWindow(0, -5, 99, 300, 0x70);
  for (int r : {1, 25})
    for (int col : {1, 80}) EXPECT_EQ(plat::CellAt(r, col), (plat::Cell{' ', 0x70}));
  FillRowsWithLetters();
  // Of this window only rows 24 and 25, columns 70 to 80, are on the screen. Row 24 takes the 'Y'
  // of row 25, row 25 becomes blank, and column 69 keeps its 'X'.
  plat::ScrollUp(1, 24, 70, 40, 200, 0x07);  // the part on the screen scrolls
  EXPECT_EQ(plat::CellAt(24, 70).ch, 'Y');
  EXPECT_EQ(plat::CellAt(25, 80).ch, ' ');
  EXPECT_EQ(plat::CellAt(24, 69).ch, 'X');
  FillRowsWithLetters();
  plat::ClearWindow(10, 10, 5, 20, 0x70);  // top below bottom: nothing
  plat::ClearWindow(30, 1, 40, 80, 0x70);  // wholly below the screen: nothing
  EXPECT_EQ(plat::RowText(10), std::string(80, 'J'));
  EXPECT_EQ(plat::RowText(25), std::string(80, 'Y'));
}

TEST_F(Screen, TeletypeWrapsAtTheLastColumn) {
  plat::SetCursor(1, 78);
  // "abc" fills columns 78 to 80 and "d" goes to the start of row 2, which leaves the cursor in
  // column 2.
  plat::WriteTty("abcd");
  EXPECT_EQ(plat::RowText(1).substr(77), "abc");
  EXPECT_EQ(plat::CellAt(2, 1).ch, 'd');
  EXPECT_EQ(plat::CursorRow(), 2);
  EXPECT_EQ(plat::CursorColumn(), 2);
}

TEST_F(Screen, TeletypeControlCharacters) {
  // The bell is compared with the count before the test, so earlier beeps do not matter.
  int bells = plat::BellCount();
  plat::SetCursor(3, 5);
  // "a" and "b" go to columns 5 and 6, the backspace returns to 6 and "X" replaces "b". After the
  // bell the carriage return leads to column 1 for "Y", and the line feed moves down in column 2,
  // where "Z" lands.
  plat::WriteTty("ab\bX\a\rY\nZ");
  EXPECT_EQ(plat::RowText(3).substr(0, 7), "Y   aX ");
  EXPECT_EQ(plat::CellAt(4, 2).ch, 'Z');  // LF keeps the column
  EXPECT_EQ(plat::BellCount(), bells + 1);
  plat::SetCursor(5, 1);
  plat::WriteTty("\b\bq");  // backspace stops at the first column
  EXPECT_EQ(plat::CellAt(5, 1).ch, 'q');
  plat::SetCursor(6, 1);
  // The length is given because the text begins with a zero byte, at which a string built from the
  // bare literal would end.
  plat::WriteTty(std::string("\x00\x09\x1b", 3));  // other control codes are characters
  EXPECT_EQ(plat::RowText(6).substr(0, 3), std::string("\x00\x09\x1b", 3));
}

TEST_F(Screen, TeletypeScrollsAtTheLastRowInTheTextAttribute) {
  FillRowsWithLetters();
  plat::SetTextAttribute(0x1E);
  plat::SetCursor(25, 1);
  // "last" replaces the first four letters of row 25. The line feed there moves everything up one
  // row, so the text ends in row 24 with the fifth 'Y' still behind it, and the new row 25 is
  // blank in attribute 0x1E.
  plat::WriteTty("last\r\n");
  EXPECT_EQ(plat::RowText(1), std::string(80, 'B'));
  EXPECT_EQ(plat::RowText(24).substr(0, 5), "lastY");
  EXPECT_EQ(plat::CellAt(24, 1).attr, 0x1E);
  EXPECT_EQ(plat::RowText(25), std::string(80, ' '));
  EXPECT_EQ(plat::CellAt(25, 40).attr, 0x1E);
  EXPECT_EQ(plat::CursorRow(), 25);
  EXPECT_EQ(plat::CursorColumn(), 1);
  // The last cell of the screen wraps and scrolls as well.
  plat::SetCursor(25, 80);
  plat::WriteTty("z");
  EXPECT_EQ(plat::CellAt(24, 80).ch, 'z');
  EXPECT_EQ(plat::CursorRow(), 25);
  EXPECT_EQ(plat::CursorColumn(), 1);
}

TEST_F(Screen, DirectWritesGoOnInTheNextRowAndStopAtTheScreensEdges) {
  int row = plat::CursorRow(), column = plat::CursorColumn();
  // 80 characters fill row 1 and the other 20 go on in row 2, so column 21 there is still blank.
  plat::PutText(1, 1, std::string(100, 'x'), 0x70);
  EXPECT_EQ(plat::RowText(1), std::string(80, 'x'));
  EXPECT_EQ(plat::RowText(2).substr(0, 21), std::string(20, 'x') + " ");
  EXPECT_EQ(plat::CellAt(2, 20).attr, 0x70);
  plat::PutText(3, 1, "", 0x70);  // an empty text stores nothing
  EXPECT_EQ(plat::CellAt(3, 1), (plat::Cell{' ', 7}));
  EXPECT_EQ(plat::CursorRow(), row);  // the cursor does not move
  EXPECT_EQ(plat::CursorColumn(), column);

  // Columns 75 to 80 hold six characters, "012345"; the other four have no row to go on in.
  plat::PutText(25, 75, "0123456789", 0x07);  // past the last cell: cut
  EXPECT_EQ(plat::RowText(25).substr(74), "012345");
  // The text starts two cells before the first one, at columns -1 and 0, so "ab" is lost and "cd"
  // lands in columns 1 and 2.
  plat::PutText(1, -1, "abcd", 0x07);  // before the first cell: cut
  EXPECT_EQ(plat::RowText(1).substr(0, 3), "cdx");
  plat::PutText(-3, 1, "zz", 0x07);
  plat::PutText(26, 1, "zz", 0x07);
  plat::PutCell(0, 1, {'!', 7});
  plat::PutCell(26, 1, {'!', 7});
  // A single cell past the last column is dropped; it does not go on in the next row as a text
  // does.
  plat::PutCell(1, 81, {'!', 7});
  plat::PutCell(25, 80, {'#', 0x4F});
  EXPECT_EQ(plat::CellAt(25, 80), (plat::Cell{'#', 0x4F}));
  // Reading outside the screen gives a default cell, and a row outside it an empty text.
  EXPECT_EQ(plat::CellAt(0, 1), plat::Cell{});
  EXPECT_EQ(plat::CellAt(1, 81), plat::Cell{});
  EXPECT_EQ(plat::RowText(0), "");
  EXPECT_EQ(plat::RowText(26), "");
  EXPECT_EQ(plat::CurrentScreen().RowText(1).find('!'), std::string::npos);
}

TEST_F(Screen, WiderScreensKeepTheirRowLength) {
  plat::SetScreenSize(100, 30);
  plat::PutText(1, 1, std::string(100, 'w'), 7);
  EXPECT_EQ(plat::RowText(1), std::string(100, 'w'));
  EXPECT_EQ(plat::CellAt(2, 1).ch, ' ');
  // This BIOS byte holds the number of rows less one.
  EXPECT_EQ(plat::BiosDataByte(0x84), 29);
}

TEST_F(Screen, SizesAreClampedAndSettingOneClears) {
  const struct {
    int columns, rows, wantColumns, wantRows;
  } cases[] = {{80, 25, 80, 25}, {30, 10, 40, 25}, {200, 99, 128, 50}, {128, 50, 128, 50}, {100, 43, 100, 43}};
  // Columns are held between 40 and 128 and rows between 25 and 50, each on its own: 30 by 10
  // becomes 40 by 25.
  for (const auto& c : cases) {
    // The "x" makes the clearing visible even in the first case, where the size stays the same.
    plat::PutText(1, 1, "x", 7);
    plat::SetScreenSize(c.columns, c.rows);
    EXPECT_EQ(plat::ScreenColumns(), c.wantColumns);
    EXPECT_EQ(plat::ScreenRows(), c.wantRows);
    EXPECT_EQ(plat::CellAt(1, 1).ch, ' ');
  }
}

TEST_F(Screen, ClearScreenUsesTheTextAttributeAndHomesTheCursor) {
  plat::SetCursor(10, 10);
  plat::SetTextAttribute(0x17);
  plat::ClearScreen();
  EXPECT_EQ(plat::CellAt(25, 80), (plat::Cell{' ', 0x17}));
  EXPECT_EQ(plat::CursorRow(), 1);
  EXPECT_EQ(plat::CursorColumn(), 1);
  EXPECT_EQ(plat::TextAttribute(), 0x17);
}

TEST_F(Screen, CursorStaysOnTheScreen) {
  plat::SetCursor(0, 0);
  EXPECT_EQ(plat::CursorRow(), 1);
  EXPECT_EQ(plat::CursorColumn(), 1);
  plat::SetCursor(99, 99);
  EXPECT_EQ(plat::CursorRow(), 25);
  EXPECT_EQ(plat::CursorColumn(), 80);
  plat::ShowCursor(false);
  EXPECT_FALSE(plat::CursorVisible());
  // Setting a normal shape shows the cursor again after it was hidden. A start line with bit 0x20
  // set is the BIOS way to switch it off.
  plat::SetCursorShape(6, 7);
  EXPECT_TRUE(plat::CursorVisible());
  plat::SetCursorShape(0x20, 0);
  EXPECT_FALSE(plat::CursorVisible());
}

TEST_F(Screen, VideoModeClearsTheScreen) {
  plat::PutText(4, 4, "text", 0x70);
  plat::SetVideoMode(7);
  EXPECT_EQ(plat::VideoMode(), 7);
  // Mode 7 is the monochrome text mode, whose video memory is at B000 instead of B800.
  EXPECT_EQ(plat::VideoSegment(), 0xB000u);
  EXPECT_EQ(plat::CellAt(4, 4), (plat::Cell{' ', 7}));
  plat::SetVideoMode(3);
  EXPECT_EQ(plat::VideoMode(), 3);
  EXPECT_EQ(plat::VideoSegment(), 0xB800u);
}

TEST_F(Screen, TheAdapterSettingDecidesWhatTheBiosReports) {
  const struct {
    const char* setting;
    plat::Adapter adapter;
    uint8_t crtPort;
    bool egaVga;
    unsigned segment;
  } cases[] = {
      {"vga", plat::Adapter::Vga, 0xD4, true, 0xB800},
      {"", plat::Adapter::Vga, 0xD4, true, 0xB800},
      {"cga", plat::Adapter::Cga, 0xD4, false, 0xB800},
      {"mono", plat::Adapter::Monochrome, 0xB4, false, 0xB000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    // The variable changes while the program runs, so these answers must follow the setting at
    // each call and not keep the first one they found.
    setenv("DOS_ADAPTER", c.setting, 1);
    EXPECT_EQ(plat::VideoAdapter(), c.adapter);
    // The byte at 0x63 is the low half of the display controller's port, 3D4 for colour and 3B4
    // for monochrome.
    EXPECT_EQ(plat::BiosDataByte(0x63), c.crtPort);
    EXPECT_EQ(plat::EgaVgaPresent(), c.egaVga);
    EXPECT_EQ(plat::VideoSegment(), c.segment);
    EXPECT_EQ(plat::BiosDataByte(0x84), 24);
    EXPECT_EQ(plat::BiosDataByte(0x10), 0);
  }
  unsetenv("DOS_ADAPTER");
}

TEST_F(Screen, TheRetraceBitsToggleSoAWaitEnds) {
  uint8_t first = plat::PortIn(0x3DA);
  uint8_t second = plat::PortIn(0x3DA);
  // Bits 0 and 3 of the status port flip with every read. A program that loops until either one is
  // set or clear therefore gets out after a few reads.
  EXPECT_NE(first & 1, second & 1);
  EXPECT_NE(first & 8, second & 8);
  EXPECT_EQ(plat::PortIn(0x3DA) & 1, first & 1);
  EXPECT_EQ(plat::PortIn(0x60), 0);
}

TEST_F(Screen, TheSessionFileHoldsTheScreen) {
  plat::PutText(2, 3, "shared", 0x4E);
  plat::SetCursor(7, 9);
  plat::ShowCursor(false);
  plat::Beep();
  plat::ScreenSnapshot loaded;
  // No call saves the screen first: the file already holds what was written, the cursor and the
  // bell count while the session is still running.
  ASSERT_TRUE(plat::LoadScreenFile(suite_testing::SessionFile(), loaded));
  plat::ScreenSnapshot now = plat::CurrentScreen();
  EXPECT_EQ(loaded.cells, now.cells);
  EXPECT_EQ(loaded.RowText(2).substr(2, 6), "shared");
  EXPECT_EQ(loaded.At(2, 3), (plat::Cell{'s', 0x4E}));
  EXPECT_EQ(loaded.cursorRow, 7);
  EXPECT_EQ(loaded.cursorColumn, 9);
  EXPECT_FALSE(loaded.cursorVisible);
  EXPECT_EQ(loaded.bells, now.bells);
  EXPECT_EQ(loaded.columns, 80);
  EXPECT_EQ(loaded.rows, 25);
  EXPECT_EQ(loaded.videoMode, 3);
}

TEST_F(Screen, OnlySessionFilesAreLoaded) {
  plat::ScreenSnapshot s;
  EXPECT_FALSE(plat::LoadScreenFile("/nonexistent/screen", s));
  // The file lies beside the session file and outside any temporary directory object, so the test
  // removes it itself.
  std::string other = suite_testing::SessionFile() + ".other";
  std::ofstream(other) << "not a screen";
  EXPECT_FALSE(plat::LoadScreenFile(other, s));
  std::remove(other.c_str());
}

TEST(Cp437, GlyphsOfTheCharactersTheToolsDraw) {
  const struct {
    uint8_t ch;
    const char* glyph;
  } cases[] = {
      {196, "─"}, {179, "│"}, {254, "■"}, {1, "☺"},   {2, "☻"}, {218, "┌"}, {191, "┐"}, {192, "└"},
      {217, "┘"}, {205, "═"}, {186, "║"}, {201, "╔"}, {219, "█"}, {176, "░"}, {27, "←"},  {26, "→"},
      {24, "↑"},  {25, "↓"},  {16, "►"},  {17, "◄"},  {127, "⌂"}, {0, " "},   {'A', "A"}, {' ', " "},
      {130, "é"}, {225, "ß"}, {227, "π"}, {248, "°"}, {255, "\u00A0"},
  };
  // The number is printed as an int, since a uint8_t would appear in the message as a character.
  // Code 0 is drawn as a blank and 255 as a no-break space.
  for (const auto& c : cases) EXPECT_EQ(plat::Cp437Glyph(c.ch), c.glyph) << int(c.ch);
}

TEST(Cp437, NoCharacterReachesTheTerminalAsAControlCode) {
  // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
  for (int ch = 0; ch < 256; ++ch) {
    std::string_view g = plat::Cp437Glyph(static_cast<uint8_t>(ch));
    // An empty glyph would pass the byte check below unnoticed.
    ASSERT_FALSE(g.empty()) << ch;
    for (char b : g) {
      // Where char is signed, the bytes of a multi-byte UTF-8 glyph are negative and would fail
      // the test for 32 and above.
      auto u = static_cast<unsigned char>(b);
      EXPECT_TRUE(u >= 32 && u != 127) << "character " << ch;
    }
  }
}

}  // namespace
