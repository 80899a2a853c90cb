/*
 * Turns the pager state and line tables into screen output. DrawScreen fills each row to the full
 * width, so a redraw needs no clearing first. For a message, ClearMessageBox paints the blank box
 * and its returned column is handed to BoxLine for the text.
 */
#include "text/pelk/draw.h"

#include <algorithm>

#include "shared/tabs.h"
#include "text/pelk/window.h"
#include "text/screen/cursor.h"
#include "text/screen/video.h"

std::string ShownLine(const PagerState& state, const std::string& buffer, int32_t start, int32_t len) {
  std::string text = LineText(state, buffer, start, len);
  if (!state.binaryMode) ExpandTabsSimple(text, static_cast<int16_t>(state.tabWidth));
  // Cut after tab expansion, so hOffset counts expanded characters; an offset past the end leaves
  // an empty line.
  if (state.hOffset > 0) text.erase(0, std::min<std::size_t>(static_cast<std::size_t>(state.hOffset), text.size()));
  return text;
}

void DrawScreen(PagerState& state, const std::string& buffer, const LineTables& rows) {
  const auto width = static_cast<std::size_t>(state.screenWidth);
  for (int row = state.firstRow; row <= state.lastRow; ++row) {
    std::string text;
    if (rows.start[row] != kNoLine) text = ShownLine(state, buffer, rows.start[row], rows.len[row]);
    text.resize(width, ' ');
    PrintAt(text, row, state.firstCol, static_cast<ColorAttribute>(state.textAttr));
  }
  LocateCursor(state.lastRow - 1, state.lastCol - 1, 0);
}

int ClearMessageBox(const PagerState& state) {
  // Centres 40 columns: width 80 and firstCol 1 give column 21, and the blanks cover 20 to 61, a
  // one-column margin each side. At width 40 the margin is dropped.
  const int column = (state.screenWidth - 40) / 2 + state.firstCol;
  const bool wide = state.firstCol < column;
  const std::string blanks(wide ? 42 : 40, ' ');
  for (int row = state.firstRow + 10; row <= state.firstRow + 14; ++row)
    PrintAt(blanks, row, wide ? column - 1 : column, static_cast<ColorAttribute>(state.boxAttr));
  return column;
}

void BoxLine(const PagerState& state, int column, int rowOffset, const std::string& text, int attribute) {
  std::string line = text;
  // The padding wipes a longer text printed earlier on this row.
  line.resize(40, ' ');
  PrintAt(line, state.firstRow + rowOffset, column,
          static_cast<ColorAttribute>(attribute < 0 ? state.textAttr : attribute));
}
