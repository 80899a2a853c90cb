#pragma once
// The data behind the directory manager's two panes: the pane entries of both directories
// in one table, the rows the current mode shows, the marks, and the state that every
// routine of the program shares.
//
// A pane entry is a fixed text of 65 characters:
//   1-43  name (a name of 44 or more characters: its first 42 and character 254)
//   44-53 size, right-aligned (all ten digits)
//   54-57 year, 58-59 month, 60-61 day, 62-63 hour (blank-padded), 64-65 minute
// A directory's entry is its 8.3 name in the name and extension columns (1-8, 10-12)
// followed by " <DIR>", blank-padded; an entry of blanks is an empty side.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/screen/color.h"

/// One side of a table row.
using PaneEntry = std::string;

namespace pane {
inline constexpr int kEntryWidth = 65;  ///< characters of a PaneEntry
inline constexpr int kNameWidth = 43;   ///< name columns, the part that pairs two entries
inline constexpr int kSizeColumn = 44;  ///< first of the ten size columns
inline constexpr int kDateColumn = 54;  ///< yyyymmdd
inline constexpr int kTimeColumn = 62;  ///< hhmm, the hour blank-padded
inline constexpr int kLineWidth = 70;   ///< characters of a DirEntryLineLong
inline constexpr int16_t kMaxRow = 2048;  ///< highest table row
/// An empty side.
inline const PaneEntry kEmpty(kEntryWidth, ' ');
}  // namespace pane

/// Rows 0 to 2048 of two columns (0 and 1), one directory in each.
struct PaneTable {
  std::array<std::vector<PaneEntry>, 2> columns{std::vector<PaneEntry>(pane::kMaxRow + 1, pane::kEmpty),
                                                std::vector<PaneEntry>(pane::kMaxRow + 1, pane::kEmpty)};
  /// The entry of a row in a column.
  PaneEntry& At(int row, int column) {
    return columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  }
  /// The entry of a row in a column.
  const PaneEntry& At(int row, int column) const {
    return columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  }
};

/// Indexes 0 to lastView: the table rows the current mode shows, in order.
using ViewList = std::vector<int16_t>;
/// Per table row: -1 marked, 0 not.
using MarkList = std::vector<int16_t>;

/// A fresh view list or mark list of 2049 zeros.
std::vector<int16_t> RowList();

/// The record that every routine of the directory manager shares.
struct PaneState {
  int16_t maxRow = pane::kMaxRow;       ///< highest table row
  int16_t firstUsedRow = 0;             ///< first table row holding aligned entries
  int16_t firstScreenRow = 4;           ///< screen row of the first pane row
  int16_t screenLines = 25;             ///< text lines of the screen, 25 to 50
  ColorAttribute colorBar = 7;          ///< colour area 3, the cursor bar
  ColorAttribute colorEdit = 112;       ///< the rename field
  ColorAttribute colorData = 112;       ///< colour area 4, data display
  ColorAttribute colorFooter = 7;       ///< colour area 2, footer messages
  ColorAttribute colorHeader = 7;       ///< colour area 1, directory headers
  ColorAttribute colorHighlight = 112;  ///< colour area 5, the newer side of a pair
  ColorAttribute colorLine = 112;       ///< colour area 6, line drawing
  ColorAttribute colorBase = 112;       ///< base colour handed to the colour screen
  int16_t hourTolerance = 0;   ///< -1: stamps compared with the one-hour tolerance
  int16_t diffMode = 0;        ///< 0 none, 1 differ (/D), 2 same name differ (/M), 3 one side (/N)
  int16_t nameOffset = 0;      ///< horizontal offset into the names, 0 to 28
  int16_t showSame = 0;        ///< -1: only equal names are shown (/S)
  int16_t targetCount = 0;     ///< shown view rows with a target entry
  int16_t targetLastView = 0;  ///< last view index that holds a target entry
  int16_t targetColumn = 1;    ///< table column of the target
  int16_t lastExclusion = -1;  ///< index of the last exclusion, -1 for none
  int16_t paneWidth = 39;      ///< width of one pane on the screen
  int16_t lastView = 0;        ///< last used index of the view list
  int16_t sourceCount = 0;     ///< shown view rows with a source entry (while loading: entries loaded)
  int16_t sourceLastView = 0;  ///< last view index that holds a source entry
  int16_t sourceColumn = 0;    ///< table column of the source
  int16_t markedCount = 0;     ///< number of marked rows
  int16_t cursor = 0;          ///< view index of the cursor bar
  int16_t confirmSingle = -1;  ///< -1: single-file copy, move and delete ask first
  std::string bottomBorder;    ///< 80 characters
  std::string footerLine1;     ///< 80 characters
  std::string footerLine2;     ///< 80 characters
  std::string footerLine3;     ///< 80 characters
  std::string sourceHeader;    ///< 80 characters
  std::string targetHeader;    ///< 80 characters
  std::string topBorder;       ///< 80 characters
  std::string separator;       ///< one character between the panes
};

/// The pane entry of a 70-column listing line.
PaneEntry EntryFromLine(const std::string& line);

/// The pane entry of a directory: its 8.3 name and extension columns + " <DIR>".
PaneEntry DirectoryEntry(const std::string& listingLine);

/// 0 for an empty side, 2 for a directory, 1 for a file.
int EntryKind(const PaneEntry& entry);

/// The stamp key of a file's entry: "yyyymmdd|hhmm|size".
std::string StampKey(const PaneEntry& entry);

/// Compares two stamp keys "date|time|size": -1 when key1 is older (or, with equal
/// stamps, smaller), 1 when newer (or larger), 0 when equal. With hourTolerance stamps of
/// one month that differ by up to an hour and a minute count as equal, also across
/// midnight. With twoDigitYear the dates are yymmdd and take "20" up to "49", else "19".
int CompareStamps(const std::string& key1, const std::string& key2, int16_t hourTolerance,
                  int16_t twoDigitYear);

/// Moves the non-empty entries of rows firstUsedRow to maxRow of one column to rows 0
/// upwards, in order; count gets their number. Rows from count on keep what they held.
void CompactColumn(PaneTable& table, const PaneState& state, int16_t& count, int column);

/// Sorts rows 0 to count - 1 of one column by gap sort, whole entries in byte order.
void SortColumn(PaneTable& table, int column, int16_t count);

/// Pairs the two sorted columns into rows firstUsedRow to maxRow: equal names (first 43
/// characters) share a row, a file and a directory never do. False when the two columns
/// together need more rows than the table has.
bool AlignPanes(PaneTable& table, PaneState& state);

/// Fills the view list for the current mode and recounts sourceCount, targetCount,
/// sourceLastView, targetLastView and lastView. An empty view shows one blank row 0.
void BuildViewList(PaneTable& table, PaneState& state, ViewList& viewList);
