/*
 * Carries out the browser's page and line moves on a sliding window of the file. The moves share
 * PagerState: pos is the working position, targetStart tells a stepping call where to slide the
 * window, and bottomEnd marks the end of the lowest line. A move first asks TopPos or EndPos
 * whether there is anywhere to go, then sets pos and targetStart, steps from line to line, and
 * fits the lines found into the row tables. Table entries are buffer positions, so they must be
 * rebased whenever windowStart changes.
 */
#include "text/pelk/moves.h"

#include <algorithm>

#include "text/pelk/lines.h"
#include "text/pelk/window.h"

namespace {

// The lowest row that shows a line, firstRow - 1 when none does.
int LowestUsedRow(const PagerState& s, const LineTables& rows) {
  int row = s.lastRow;
  while (row >= s.firstRow && rows.start[row] == kNoLine) --row;
  return row;
}

// The window start that puts the bottom row's last character on the buffer's last byte, leaving
// the most room above. With windowStart 20001, bottomEnd 2000 and bufLen 12500 it is 9501, and
// that window ends at byte 22000.
int32_t UpTarget(const PagerState& s) { return std::max<int32_t>(s.windowStart + s.bottomEnd - s.bufLen, 1); }

// Fills `row` with the line that ends at pos, stepping pos back to the line's start.
void FillRowUp(PagerState& s, std::string& buffer, LineTables& rows, int row) {
  // Kept in the state, not in a local, because the step back may slide the window and the length
  // needs both ends counted from the same window start.
  s.savedPos = s.pos;
  PrevLineStart(s, buffer, rows.start);
  rows.start[row] = s.pos;
  rows.len[row] = s.savedPos - s.pos + 1;
  // On an empty line pos rests on the break itself, so the subtraction gave 1.
  if (IsBreakByte(s, static_cast<unsigned char>(buffer[static_cast<std::size_t>(s.pos - 1)])))
    rows.len[row] = 0;
}

}  // namespace

int32_t TopPos(const PagerState& s, const LineTables& rows) {
  if (s.windowStart == 0 || rows.start[s.firstRow] == kNoLine) return 0;
  return s.windowStart + rows.start[s.firstRow] - 1;
}

int32_t EndPos(const PagerState& s) { return s.windowStart + s.bottomEnd - 1; }

void FillRowsDown(PagerState& s, std::string& buffer, LineTables& rows, int row) {
  for (;; ++row) {
    FillRow(s, buffer, rows, row, true);
    if (row == s.lastRow) return;
    NextLineStart(s, buffer, rows.start);
    if (s.pos == 0) break;
  }
  // The row whose line was the last in the file is not counted: stopping at row 10 of 25 clears 15
  // rows.
  ClearLastRows(s, rows, s.lastRow - row);
}

bool MoveHome(PagerState& s, std::string& buffer, LineTables& rows) {
  if (TopPos(s, rows) == 1) {
    const bool changed = s.hOffset != 0;
    s.hOffset = 0;
    return changed;
  }
  s.hOffset = 0;
  if (s.windowStart != 1) {
    s.windowStart = 1;
    LoadWindow(s, buffer);
  }
  s.targetStart = 1;
  s.pos = 1;
  FillRowsDown(s, buffer, rows, s.firstRow);
  return true;
}

bool MoveEnd(PagerState& s, std::string& buffer, LineTables& rows) {
  if (s.windowStart != 0 && EndPos(s) >= s.fileLen) {
    const bool changed = s.hOffset != 0;
    s.hOffset = 0;
    return changed;
  }
  s.hOffset = 0;
  if (s.windowStart < s.maxStart) {
    s.windowStart = s.maxStart;
    LoadWindow(s, buffer);
  }
  s.targetStart = s.fileLen;
  s.bottomEnd = s.fileLen - s.windowStart + 1;
  s.pos = s.bottomEnd;
  int row = s.lastRow;
  for (;; --row) {
    FillRowUp(s, buffer, rows, row);
    if (row == s.firstRow) break;
    PrevLineStartPaired(s, buffer, rows.start);
    if (s.pos == 0) break;
  }
  // Three lines on 25 rows fill rows 25 to 23, so count is -22: the lines move up to rows 1 to 3
  // and 22 rows are cleared.
  if (row > s.firstRow) {
    // Fewer lines than rows: they begin at the top.
    int count = s.firstRow - row;
    ShiftLineTables(s, rows, count);
    ClearLastRows(s, rows, -count);
  }
  return true;
}

bool MoveDown(PagerState& s, std::string& buffer, LineTables& rows) {
  if (EndPos(s) >= s.fileLen) return false;
  // A slide may go no further than the top row's line, so that the rows staying in view remain in
  // the buffer.
  s.targetStart = std::min(TopPos(s, rows), s.maxStart);
  s.pos = s.bottomEnd;
  NextLineStart(s, buffer, rows.start);
  if (s.pos == 0) return false;
  int row = LowestUsedRow(s, rows) + 1;
  if (row > s.lastRow) {
    int count = -1;
    ShiftLineTables(s, rows, count);
    row = s.lastRow;
  }
  FillRow(s, buffer, rows, row, true);
  return true;
}

bool MoveUp(PagerState& s, std::string& buffer, LineTables& rows) {
  if (TopPos(s, rows) <= 1) return false;
  s.targetStart = UpTarget(s);
  s.pos = rows.start[s.firstRow];
  PrevLineStartPaired(s, buffer, rows.start);
  int count = 1;
  if (s.pos == 0) {
    ShiftLineTables(s, rows, count);
    s.pos = 1;
    FillRow(s, buffer, rows, s.firstRow, false);
  } else {
    // The table entry of the top row is rebased with the window while the line above is
    // looked for; it moves down once that line is known.
    FillRowUp(s, buffer, rows, 0);
    const int32_t start = rows.start[0], len = rows.len[0];
    ShiftLineTables(s, rows, count);
    rows.start[s.firstRow] = start;
    rows.len[s.firstRow] = len;
  }
  // The shift can push the lowest line off the screen, so bottomEnd is read again from the table.
  const int lowest = LowestUsedRow(s, rows);
  s.bottomEnd = RowEnd(rows, lowest);
  return true;
}

bool MovePageDown(PagerState& s, std::string& buffer, LineTables& rows, LineTables& scratch) {
  if (EndPos(s) >= s.fileLen) return false;
  s.targetStart = std::min(TopPos(s, rows), s.maxStart);
  const int32_t before = s.windowStart;
  const int screen = s.lastRow - s.firstRow + 1;
  scratch = LineTables();
  s.pos = s.bottomEnd;
  int n = 0;
  while (n < screen) {
    NextLineStart(s, buffer, scratch.start);
    if (s.pos == 0) break;
    FillRow(s, buffer, scratch, s.firstRow + n, true);
    ++n;
  }
  // The steps above were given only scratch.start, so rows still counts from the old window. After
  // a slide from 1 to 4001, entry 4101 must become 101, a change of -4000. This comes before the
  // early return because the window may have moved even when no line was found.
  OffsetLineStarts(s, rows.start, before - s.windowStart);
  if (n == 0) return false;
  int count = -n;
  ShiftLineTables(s, rows, count);
  // With 25 rows and n = 10, scratch rows 1 to 10 land in rows 16 to 25.
  for (int i = 0; i < n; ++i) {
    rows.start[s.lastRow - n + 1 + i] = scratch.start[s.firstRow + i];
    rows.len[s.lastRow - n + 1 + i] = scratch.len[s.firstRow + i];
  }
  return true;
}

bool MovePageUp(PagerState& s, std::string& buffer, LineTables& rows, LineTables& scratch) {
  if (TopPos(s, rows) <= 1) return false;
  s.targetStart = UpTarget(s);
  const int32_t before = s.windowStart;
  const int screen = s.lastRow - s.firstRow + 1;
  scratch = LineTables();
  s.pos = rows.start[s.firstRow];
  int n = 0;
  while (n < screen) {
    PrevLineStartPaired(s, buffer, scratch.start);
    if (s.pos == 0) break;
    FillRowUp(s, buffer, scratch, s.lastRow - n);
    ++n;
  }
  OffsetLineStarts(s, rows.start, before - s.windowStart);
  if (n == 0) return false;
  int count = n;
  ShiftLineTables(s, rows, count);
  // Scratch was filled from lastRow upward: with 25 rows and n = 4, its rows 22 to 25 become rows
  // 1 to 4.
  for (int i = 0; i < n; ++i) {
    rows.start[s.firstRow + i] = scratch.start[s.lastRow - n + 1 + i];
    rows.len[s.firstRow + i] = scratch.len[s.lastRow - n + 1 + i];
  }
  s.bottomEnd = RowEnd(rows, LowestUsedRow(s, rows));
  return true;
}
