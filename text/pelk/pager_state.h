#pragma once
// The browse record of the file browser and its per-row line tables.
//
// The browser keeps one window of the file in a fixed-length buffer and, per screen row,
// where that row's line starts in the buffer and how long it is. Positions in the buffer
// are 1-based; position p holds the file byte at windowStart + p - 1. A row's line may
// start before the window or end after it (a screen of long lines does not fit a window
// of 500 bytes a row); such rows are drawn from the file.
#include <array>
#include <climits>
#include <cstdint>
#include <string>

/// Highest row index of the line tables (rows 1 to 50 are used).
constexpr int kMaxRows = 50;
/// The most characters of a line that are shown or printed.
constexpr int kMaxShownLine = 1500;
/// The line-start entry of a row that shows no line.
constexpr int32_t kNoLine = INT32_MIN;

/// One entry per screen row 0 to 50.
using RowTable = std::array<int32_t, kMaxRows + 1>;

/// Per row: the buffer position where the row's line starts, and its length up to its break.
struct LineTables {
  RowTable start;  ///< kNoLine when the row shows no line
  RowTable len;    ///< 0 for an empty line
  LineTables() {
    start.fill(kNoLine);
    len.fill(0);
  }
};

/// The browse record: one per run, filled at the start of every pass.
struct PagerState {
  bool binaryMode = false;  ///< a binary pass, else a text pass
  int32_t bufLen = 0;       ///< length of the window buffer
  int32_t pos = 0;          ///< the working position in the buffer, 0 = none
  int boxAttr = 7;          ///< colour of the message box
  int textAttr = 112;       ///< colour of the text rows and message lines
  int firstCol = 1;         ///< first screen column used
  int lastCol = 80;         ///< last screen column used
  int screenWidth = 80;     ///< 80 to 128
  int32_t bottomEnd = 0;    ///< buffer position of the last character of the lowest line shown
  int fileNum = 0;          ///< file number of the browsed file, 0 before the first open
  int key = 0;              ///< the current KeyCode
  int binaryWidth = 80;     ///< line width of a binary pass
  bool printFileOpen = false;  ///< the print file is open in this pass
  bool selecting = false;    ///< a print selection waits for Enter
  int firstRow = 1;         ///< first screen row used
  int lastRow = 25;         ///< last screen row used
  int screenRows = 25;      ///< 25 to 50
  int32_t savedPos = 0;     ///< a position kept across a backward step
  int32_t shift = 0;        ///< the last slide: old window start - new window start
  int tabWidth = 8;
  int pendingKey = 0;       ///< the search key while a search is asked for; 999 after a hit
  int hOffset = 0;          ///< columns cut from the left of every row
  int32_t fileLen = 0;      ///< length of the file as browsed
  int32_t maxStart = 1;     ///< the largest window start
  int32_t windowStart = 0;  ///< file position of buffer position 1; 0 before the first load
  int32_t targetStart = 0;  ///< the window start the current operation wants
  int32_t searchLoc = 1;    ///< where the next search starts, and the last hit
  std::string openMode = "B";
};
