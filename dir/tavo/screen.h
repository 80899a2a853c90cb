#pragma once
// The directory manager's screen: the frame (headers, borders, footers), the pane rows
// with the newer side of a pair highlighted, and the two boxes for prompts.
//
// Rows 1-2 the headers, 3 the top border, 4 to screenLines - 4 one pane row each,
// screenLines - 3 the bottom border with the two file counts, then three footer lines.
// A pane row: column 1 the mark, 2-40 the source, 41 the separator, 42-80 the target.
#include <string>

#include "dir/tavo/edition.h"
#include "dir/tavo/pane_model.h"

/// The character that marks a row.
inline constexpr char kMarkCharacter = 26;

/// Fills the frame texts of the state: borders, headers for the two display paths and
/// the three footer lines, each 80 characters.
void BuildFrameTexts(PaneState& state, const Edition& edition, const std::string& sourcePath,
                     const std::string& targetPath);

/// Writes rows 1 to 3 and the three footer rows, then hides the cursor at row
/// screenLines - 1, column 79.
void DrawFrame(const PaneState& state);

/// The 39-character pane text of an entry: for a file 17 characters of the name from
/// offset, the size, the date yymmdd and the time hhmm; for a directory or an empty side
/// the entry's first 39 characters.
std::string FormatPaneText(const PaneEntry& entry, int offset);

/// Writes the pane rows from the cursor on, the bottom border with the counts and the
/// mode word.
void DrawPanes(const PaneTable& table, PaneState& state, const ViewList& viewList, const MarkList& markList,
               const Edition& edition);

/// A box of rows 11 to 15 in colorBar, as wide as the longer text + 2, with line1 in
/// colorHighlight on row 13; line2 only sizes the box.
void MessageBox(const PaneState& state, const std::string& line1, const std::string& line2);

/// Shows the prompt and waits for a key of yesKeys (then shows `after` and returns the
/// key) or of noKeys (returns 27); every other key beeps.
int ConfirmBox(const PaneState& state, const std::string& prompt, const std::string& after,
               const std::string& yesKeys, const std::string& noKeys);

/// Unmarks every row.
void ClearMarks(PaneState& state, MarkList& markList);
