#pragma once
// The levels of the walk: one listing per directory level, from the start directory
// (level 0) down to level 24, each made by the interpreter's "dir", sorted and thinned.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

/// The deepest level; a directory found there stops the walk.
constexpr int kLastLevel = 24;

/// One level's listing and the entry last read from it.
struct Level {
  std::string listName;    ///< "dsrc" + two-digit level + ".dir"
  std::string resultName;  ///< "dsrc" + two-digit level + ".out", as the sorter names it
  std::string pattern;     ///< "*.*" until the listing is opened, then emptied by the reader
  int16_t fileNo = 0;      ///< the listing's file number
  std::string header;      ///< the level's directory, 8.3 components, closing "\"
  std::string name;        ///< the current entry's 8.3 name
  std::string line;        ///< the current entry's listing line
  int32_t size = 0;        ///< the current entry's size, -1 for a directory
};

/// Every level's table entry, indexed 0 to 24.
using LevelTable = std::array<Level, kLastLevel + 1>;

/// Level k's listing name: "dsrc" + k as two digits + ".dir".
std::string ListingName(int k);

/// Makes level k's listing: the directories, hidden files and system files of `directory`
/// (empty for the current directory), `quote` around its path, sorted by the sorter and
/// thinned of repeated lines, under the level's listing name. Returns the first command
/// line that the interpreter refuses as too long, or nothing when every line ran.
std::optional<std::string> PrepareLevel(int k, const std::string& directory, const std::string& quote, Level& level);

/// Draws the walk's rows into video memory: row i + 1 shows level i's directory for the
/// levels above k, row k + 1 the new directory, the rows below are blank; below level 23
/// the hidden cursor then stands at row k + 3.
void DrawLevels(const LevelTable& levels, int k, const std::string& newDirectory);

/// The level-limit text, from row 5: the run ends there.
[[noreturn]] void StopAtLevelLimit();
