#pragma once
// The report "tavo.prt": the view side by side, 127 columns a line and CR LF. Line 1 the
// two header paths, line 2 two rules of "-", then one line per view row: column 1
// character 254 when the source side is newer, 2-63 the source, 65 the mark of a newer
// target, 66-127 the target. Dates read mm/dd/yy.
#include <string>

#include "dir/tavo/pane_model.h"

/// The report's file name, in the current directory.
inline const std::string kReportFileName = "tavo.prt";

/// The 62-character report text of an entry: for a file the first 37 characters of the
/// name, the size (a ten-digit one takes the blank before it), the date yy/mm/dd and the
/// time hh:mm; for a directory or an empty side the entry's first 62 characters.
std::string FormatPrintText(const PaneEntry& entry);

/// The lines of the report of the current view, without line ends.
std::vector<std::string> ReportLines(const PaneTable& table, const PaneState& state, const ViewList& viewList);

/// Writes the report lines to name; false when it could not be written whole (nothing
/// incomplete is left under the name).
bool WriteReport(const std::vector<std::string>& lines, const std::string& name);
