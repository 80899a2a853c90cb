#pragma once
// The listing lines as the converters read them, and the columns of their result lines.
//
// A file line is normalised into the file's name followed by a 27-column tail: size
// right-aligned in 10 columns without thousands separators, a blank, "yyyy-mm-dd", a
// blank, "hh:mm" (24-hour, the hour padded with a blank). The short edition keeps the 8.3
// name columns instead: its file lines are DirEntryLines of 39 columns.
#include <string>

/// The width of the tail that ends every normalised file line.
constexpr int kTailWidth = 27;

/// What one listing line is to the converters.
enum class LineKind {
  Skip,    ///< empty, a directory, a volume or total line, anything without date and time
  Header,  ///< the line is now the directory's path, ending in "\"
  File,    ///< the line is now the normalised file line
};

/// Cuts the trailing blanks and NULs of a listing line, upper-cases it (a to z) and tells
/// what it is, rewriting a header into its path and a file line into its normalised form
/// (long name and tail, or with `shortEdition` the DirEntryLine).
LineKind ClassifyLine(std::string& line, bool shortEdition);

/// Rewrites a line of a Windows 9x listing (the date after the 8.3 name and size, the long
/// name after the time) or of a Windows NT listing (the line begins with the date; size,
/// then the long name after the time) into the long name and the tail; "" without a date
/// and time.
void NormalizeDirLineTail(std::string& line);

/// Rewrites a line of a DOS listing into a DirEntryLine; "" without a date and time.
void NormalizeDirLineShort(std::string& line);

/// The widths of the result's columns, measured over the listing.
struct ColumnWidths {
  int dirW = 0;          ///< the directory column: the longest path
  int nameW = 0;         ///< the name column: every name, with room for the extensions
  int extW = 0;          ///< the extension sub-column: the longest extension
  int longestBase = -1;  ///< the longest part before the "." of the names with an extension
};

/// Takes one header path into the widths.
void MeasurePath(const std::string& path, ColumnWidths& widths);
/// Takes one name (a normalised line without its tail) into the widths.
void MeasureName(const std::string& name, ColumnWidths& widths);

/// Applies the limits: the name column leaves room for the longest base, its "." and the
/// extension sub-column; the directory column is narrowed to keep the line within 250
/// columns (`shortEdition`: 211 at most), never below 2 when there is one.
void CapWidths(ColumnWidths& widths, bool shortEdition);

/// The directory column: the path left-aligned in `dirW` blanks; a longer path is cut and
/// ends in "\\" as a mark of the cut.
std::string DirColumn(const std::string& path, int dirW);

/// The name column of one name: the part before its last "." left-aligned and its
/// extension left-aligned in the last `extW` columns, or a name without an extension
/// left-aligned as a whole.
std::string NameColumn(const std::string& name, const ColumnWidths& widths);
