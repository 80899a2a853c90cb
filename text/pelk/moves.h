#pragma once
// The browser's moves through the file: first and last page, a line and a page up and
// down. Each keeps the line tables in step with the window and reports whether what is
// shown changed.
#include <cstdint>
#include <string>

#include "text/pelk/pager_state.h"

/// File position of the top row's line.
int32_t TopPos(const PagerState& state, const LineTables& rows);
/// File position of the bottom row's last character.
int32_t EndPos(const PagerState& state);

/// Fills the rows from `row` downward with the lines from pos until the rows are full or
/// the file ends; the rows below the file's end show no line.
void FillRowsDown(PagerState& state, std::string& buffer, LineTables& rows, int row);

/// First page of the file; hOffset 0.
bool MoveHome(PagerState& state, std::string& buffer, LineTables& rows);
/// Last page of the file; hOffset 0.
bool MoveEnd(PagerState& state, std::string& buffer, LineTables& rows);
/// One line down.
bool MoveDown(PagerState& state, std::string& buffer, LineTables& rows);
/// One line up.
bool MoveUp(PagerState& state, std::string& buffer, LineTables& rows);
/// One page down; near the end by fewer lines, keeping the last lines in view.
bool MovePageDown(PagerState& state, std::string& buffer, LineTables& rows, LineTables& scratch);
/// One page up.
bool MovePageUp(PagerState& state, std::string& buffer, LineTables& rows, LineTables& scratch);
