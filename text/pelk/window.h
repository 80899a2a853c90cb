#pragma once
// The browser's window: one buffer of the file that slides along it, and the upkeep of
// the line tables when it slides.
#include <cstdint>
#include <string>

#include "text/pelk/pager_state.h"

/// Reads the window at windowStart from the file; the buffer past the file's end holds
/// blanks. Ends the program with "Not enough memory to load data" when too little memory
/// is left to blank that part.
void LoadWindow(PagerState& state, std::string& buffer);

/// Moves the window to start at `newStart`, loads it and rebases the line starts of
/// `starts` and the kept positions, so that each still names the same file byte.
void SlideWindow(PagerState& state, std::string& buffer, RowTable& starts, int32_t newStart);

/// Adds shift to every line start of rows firstRow to lastRow that shows a line, and with
/// `withPositions` to pos, savedPos and bottomEnd.
void RebaseLineStarts(PagerState& state, RowTable& starts, bool withPositions);

/// Adds `delta` to every line start of rows firstRow to lastRow that shows a line.
void OffsetLineStarts(const PagerState& state, RowTable& starts, int32_t delta);

/// Moves the entries of rows firstRow to lastRow by `count` rows: negative up, positive
/// down; rows nothing moves into keep their entries. A count of 0 is taken as -1.
void ShiftLineTables(const PagerState& state, LineTables& tables, int& count);

/// Marks the last `n` rows as showing no line.
void ClearLastRows(const PagerState& state, LineTables& tables, int n);

/// The first `len` characters (at most the shown maximum) of the line that starts at
/// buffer position `start`: from the buffer where the line lies inside the window, from
/// the file where it does not.
std::string LineText(const PagerState& state, const std::string& buffer, int32_t start, int32_t len);
