#pragma once
// The message routine: one text on row 5 of a cleared screen, and, for errors and usage
// texts, the end of the program.
#include <string>

/// Clears the screen, writes text at row 5 and `column`, beeps when `bell`. Without
/// `endFlag` parks the hidden cursor and returns; with it closes all files, puts the
/// cursor at row 6, column 1, and ends the program. The exit status is `exitStatus`, or,
/// when that is -1, 1 after a bell and 0 otherwise (an abort passes 1).
void ShowMessage(const std::string& text, int column, int parkRow, int parkColumn, bool bell,
                 bool endFlag, int exitStatus = -1);

/// As ShowMessage; a negative column writes at row 5 and its absolute value without
/// clearing the screen.
void ShowMessageOptionalClear(const std::string& text, int column, int parkRow, int parkColumn,
                              bool bell, bool endFlag, int exitStatus = -1);

/// Ends the program with an error message at row 5, column 5 (with a bell unless told not
/// to), exit status 1.
[[noreturn]] void StopWithError(const std::string& text, int parkRow = 24, int parkColumn = 79, bool bell = true);

/// Ends the program with "Error writing " + name at row 5, column 5, with a beep, after
/// deleting the incomplete file: the result of a write that failed is never left behind
/// as if it were complete.
[[noreturn]] void StopOnWriteError(const std::string& name, int parkRow = 24, int parkColumn = 79);
