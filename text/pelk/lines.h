#pragma once
// Finding lines in the window, forwards and backwards.
//
// A line ends at a CR or an LF; CR LF and LF CR are one break, CR CR and LF LF two. In a
// binary pass a line is binaryWidth bytes of the file, and no byte is a break. Every step
// that runs off an edge of the window slides it: first to targetStart, as the operation
// chose, and, when the lines it must cross do not fit that window (a screen of long lines,
// a line longer than the window), on along the step until its line is found, so that a
// step reports the start or end of the file only when it is there. Positions the window
// leaves behind keep naming their file bytes (they may then lie outside the buffer).
#include <cstdint>
#include <string>

#include "text/pelk/pager_state.h"

/// Moves pos from a line to the start of the next line; pos 0 when there is none.
void NextLineStart(PagerState& state, std::string& buffer, RowTable& starts);
/// The byte after pos, -1 when the file has none.
int PeekNextByte(const PagerState& state, const std::string& buffer);
/// Moves pos from the start of a line to its last character (it stays on an empty line's break).
void FindLineEnd(PagerState& state, std::string& buffer, RowTable& starts);
/// Moves pos to the start of the line that holds it.
void PrevLineStart(PagerState& state, std::string& buffer, RowTable& starts);
/// The byte before pos, -1 when the file has none.
int PeekPrevByte(const PagerState& state, const std::string& buffer);
/// Moves pos from the start of a line back onto the previous line (its last character, or
/// its break when it is empty); pos 0 when there is none.
void PrevLineStartPaired(PagerState& state, std::string& buffer, RowTable& starts);

/// Fills `row` of the tables with the line that starts at pos; pos ends on its last
/// character. When `lowest`, bottomEnd follows the line's end.
void FillRow(PagerState& state, std::string& buffer, LineTables& tables, int row, bool lowest);
/// The buffer position of the last character of the row's line (its break when empty).
int32_t RowEnd(const LineTables& tables, int row);
/// Whether the byte is a line break (never in a binary pass).
bool IsBreakByte(const PagerState& state, int code);
