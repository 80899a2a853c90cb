#pragma once
// The fields of one listing line that every reader of the interpreter's listings takes
// apart the same way: the date as two separators before the time's colon, the thousands
// separators of a size, the century of a two-digit year and the 24-hour hour.
// Positions are 1-based; a position outside the line reads as a blank and is never written.
#include <string>

/// A date found before the time: separators at d1 and d2 = d1 + 3.
struct DatePair {
  int d1 = 0;          ///< the first separator's column
  int d2 = 0;          ///< the second separator's column
  char separator = 0;  ///< "/", "-" or "."; 0 when no date was found
};

/// Looks for the date of a line whose time's colon stands at `time`: d2 is the last
/// `separator` before `time`, d1 the last one before d2; the pair counts when d1 is at
/// least `minD1` (and 1), d2 = d1 + 3 and d2 < time. False (pair untouched) otherwise.
bool FindDatePair(const std::string& line, int time, char separator, DatePair& pair, int minD1 = 1);

/// The character at a 1-based column, a blank outside the line.
char ColumnAt(const std::string& line, int column);

/// `count` characters from a 1-based column, blank-padded outside the line.
std::string ColumnsAt(const std::string& line, int column, int count);

/// Removes the thousands separators of a size standing in columns first to last: each ","
/// from the right is taken out by moving the characters between `first` and it one column
/// to the right, a blank entering at `first`. Columns outside the line are left alone.
void RemoveThousandsSeparators(std::string& line, int first, int last);

/// "20" before a two-digit year that sorts below "80" as text, "19" before the others.
std::string CenturyOf(const std::string& twoDigitYear);

/// The mark of a 12-hour time whose colon stands at `time`: the character three columns
/// after the colon, or with `firstNonBlank` the first non-blank character from there on
/// (a blank when there is none).
char TimeMark(const std::string& line, int time, bool firstNonBlank = false);

/// Makes the two hour characters at the 1-based column `hour` of text 24-hour: mark "p"
/// (either case) adds 12 to an hour other than 12; mark "a" turns 12 into " 0" and blanks
/// the first character of an hour below 10; any other mark leaves the hour, or with
/// `blankZero` blanks its leading "0".
void MakeHour24(std::string& text, int hour, char mark, bool blankZero = false);
