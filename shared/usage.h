#pragma once
// The usage screen of a tool, shown when its command line is empty.
#include <string>
#include <vector>

/// Clears the screen, writes `rows` as they stand (each followed by a line end, the last
/// one only when `lineEndAfterLast`) from column 1 of `firstRow`, and ends the program
/// with `exitStatus` (0 after a usage text; a text of several lines that reports an error
/// passes 1).
[[noreturn]] void ShowUsage(int firstRow, const std::vector<std::string>& rows, bool lineEndAfterLast = true,
                            int exitStatus = 0);
