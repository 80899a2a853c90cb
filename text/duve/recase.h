#pragma once
// DUVE's re-casing of the words in a column of a line.
#include <string>

#include "shared/toolframe.h"

/// What the walk over a column found.
struct RecaseCount {
  int capitals = 0;  ///< letters A to Z in the column, as read
  int smalls = 0;    ///< letters a to z in the column, as read
};

/// Re-cases the words in `column` of line (up to its last character that is not a
/// blank): the first character of each word, after a blank or "\" or at the column's
/// start, becomes capital when it is a small letter; every other capital becomes small.
/// Returns the letters counted before the change.
RecaseCount RecaseColumn(std::string& line, const LineColumn& column);
