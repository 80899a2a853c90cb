/*
 * Holds bufLen bytes of the file from windowStart on, along with line starts that point into them.
 * Positions count from 1, so position p is file byte windowStart + p - 1. A slide leaves its
 * distance in state.shift, which then corrects the starts and kept positions. A start may end up
 * outside the buffer, and LineText reads such a line from the file.
 */
#include "text/pelk/window.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/memory.h"
#include "shared/message.h"

void LoadWindow(PagerState& state, std::string& buffer) {
  buffer = plat::ReadBlock(state.fileNum, state.windowStart, state.bufLen);
  buffer.resize(static_cast<std::size_t>(state.bufLen), ' ');
  if (state.windowStart + state.bufLen - 1 <= state.fileLen) return;
  // Blanking the part past the end is done in pieces of the free string space; the
  // window itself lives in that space.
  if (!plat::RoomForChunks(state.bufLen, 2, 1500))
    StopWithError(message::kNotEnoughMemory);
  // With windowStart 1, bufLen 10 and fileLen 8 this is 8, so positions 9 and 10 turn blank, even
  // if bytes were read there.
  const int32_t from = std::max<int32_t>(state.fileLen - state.windowStart + 1, 0);
  std::fill(buffer.begin() + from, buffer.end(), ' ');
}

void SlideWindow(PagerState& state, std::string& buffer, RowTable& starts, int32_t newStart) {
  // Must be taken before windowStart changes: from 101 to 61 gives 40, and position 5 becomes 45,
  // still file byte 105.
  state.shift = state.windowStart - newStart;
  state.windowStart = newStart;
  LoadWindow(state, buffer);
  RebaseLineStarts(state, starts, true);
}

void OffsetLineStarts(const PagerState& state, RowTable& starts, int32_t delta) {
  for (int row = state.firstRow; row <= state.lastRow; ++row)
    if (starts[row] != kNoLine) starts[row] += delta;
}

void RebaseLineStarts(PagerState& state, RowTable& starts, bool withPositions) {
  OffsetLineStarts(state, starts, state.shift);
  if (!withPositions) return;
  state.pos += state.shift;
  state.savedPos += state.shift;
  state.bottomEnd += state.shift;
}

void ShiftLineTables(const PagerState& state, LineTables& tables, int& count) {
  if (count == 0) count = -1;
  auto move = [&](int to) {
    tables.start[to] = tables.start[to - count];
    tables.len[to] = tables.len[to - count];
  };
  // Each loop runs toward its source rows, so an entry is read before it is overwritten.
  if (count < 0) {
    for (int row = state.firstRow; row - count <= state.lastRow; ++row) move(row);
  } else {
    for (int row = state.lastRow; row - count >= state.firstRow; --row) move(row);
  }
}

void ClearLastRows(const PagerState& state, LineTables& tables, int n) {
  // An n above the number of rows clears them all.
  for (int row = std::max(state.lastRow - n + 1, state.firstRow); row <= state.lastRow; ++row) {
    tables.start[row] = kNoLine;
    tables.len[row] = 0;
  }
}

std::string LineText(const PagerState& state, const std::string& buffer, int32_t start, int32_t len) {
  len = std::clamp<int32_t>(len, 0, kMaxShownLine);
  if (start >= 1 && start + len - 1 <= state.bufLen)
    return buffer.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len));
  // A row whose line runs outside the window: its bytes are read from the file.
  const int32_t filePos = state.windowStart + start - 1;
  // Before the file's first byte there is nothing to read, so the row is blank.
  if (filePos < 1) return std::string(static_cast<std::size_t>(len), ' ');
  const int32_t inFile = std::clamp<int32_t>(state.fileLen - filePos + 1, 0, len);
  std::string text = plat::ReadBlock(state.fileNum, filePos, inFile);
  text.resize(static_cast<std::size_t>(len), ' ');
  return text;
}
