#pragma once
// Drawing the browser's rows and its message box.
#include <string>

#include "text/pelk/pager_state.h"

/// Draws every row from the line tables (tabs expanded, hOffset columns cut from the
/// left, padded or cut to the screen width) and hides the cursor.
void DrawScreen(PagerState& state, const std::string& buffer, const LineTables& rows);

/// The text of a row's line as the browser shows and prints it: at most the shown maximum
/// of characters, tabs expanded in a text pass, the first hOffset characters removed.
std::string ShownLine(const PagerState& state, const std::string& buffer, int32_t start, int32_t len);

/// Draws the empty message box and returns the column at which its lines are printed.
int ClearMessageBox(const PagerState& state);

/// Writes one message line of the box: `text` left-justified in 40 columns on row
/// firstRow + `rowOffset` at the box's column, in `attribute` (textAttr when negative).
void BoxLine(const PagerState& state, int column, int rowOffset, const std::string& text, int attribute = -1);
