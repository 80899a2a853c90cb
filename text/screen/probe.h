#pragma once
// The screen-size probe: the size of the screen as the interpreter's "mode con" reports it.
#include <string>

/// The screen's columns and rows.
struct ScreenSize {
  int columns = 80;
  int rows = 25;
};

/// The number after `keyword` in an upper-cased report: after the later of the first ":"
/// and the first "=" that follow the keyword, blanks skipped, raised to `low` and lowered
/// to `high`; `fallback` when the keyword or a separator is missing.
int ProbeValue(const std::string& report, const std::string& keyword, int fallback, int low, int high);

/// Runs "mode con > mode.nol" through the interpreter, reads the report's "COLUMNS"
/// (80 to 128) and "LINES" (25 to 50) and deletes "mode.nol". Where the report or a
/// keyword is missing, the screen's own size, within the same limits, stands in.
ScreenSize ProbeScreenSize();
