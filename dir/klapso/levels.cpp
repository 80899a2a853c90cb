/*
 * Makes one directory level's listing through the interpreter and draws the levels walked so far.
 * PrepareLevel stores the level's file names, then runs its commands in a fixed order: three "dir"
 * lines gather the entries in one file, and each of the two tools after them leaves a ".out" file
 * that is renamed to replace the listing. DrawLevels takes the rows above k from the table's
 * headers, so those must be filled first.
 */
#include "dir/klapso/levels.h"

#include <cstdio>
#include <vector>

#include "platform/programs.h"
#include "shared/usage.h"
#include "text/screen/cursor.h"
#include "text/screen/video.h"

namespace {

constexpr int kRows = 25, kColumns = 80;
constexpr ColorAttribute kLevelColor = 112;

std::string TwoDigits(int k) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", k);
  return buf;
}

// A text as one row of the screen: cut or blank-padded to 80 columns.
std::string Row(std::string text) {
  text.resize(kColumns, ' ');
  return text;
}

}  // namespace

std::string ListingName(int k) { return "dsrc" + TwoDigits(k) + ".dir"; }

std::optional<std::string> PrepareLevel(int k, const std::string& directory, const std::string& quote, Level& level) {
  const std::string& l = level.listName = ListingName(k);
  const std::string& r = level.resultName = "dsrc" + TwoDigits(k) + ".out";
  level.pattern = "*.*";
  // The start directory is listed by its pattern alone; a level below by its path.
  const std::string spec = k == 0 ? "*.*" : quote + directory + "\\*.*" + quote;
  const std::vector<std::string> lines = {
      "dir " + spec + " /ad >" + (k == 0 ? "  " : " ") + l,
      "dir " + spec + " /ah >> " + l,
      "dir " + spec + " /as >> " + l,
      "kvol " + l + "/NO > nul",
      "del " + l + " > nul",
      "ren " + r + " " + l + " > nul",
      "flob " + l + " 0 20 /N > nul",
      "del " + l + " > nul",
      "ren " + r + " " + l + " > nul",
  };
  for (const std::string& line : lines) {
    // The lines before a refused one have already run. Below level 0 the "/ah" line is one
    // character longer than the "/ad" line, so a path can pass the first and be refused at the
    // second.
    if (line.size() > plat::kMaxCommandLine) return line;
    plat::RunCommand(line);
  }
  return std::nullopt;
}

void DrawLevels(const LevelTable& levels, int k, const std::string& newDirectory) {
  for (int row = 1; row <= kRows; ++row) {
    const int i = row - 1;
    std::string text;
    if (i < k) {
      // The level's directory without its closing backslash.
      text = levels[static_cast<std::size_t>(i)].header;
      if (!text.empty()) text.back() = ' ';
    } else if (i == k) {
      text = newDirectory;
    }
    WriteVideoText(Row(text), row, 1, kLevelColor);
  }
  // Level 22 puts the cursor in row 25, the last one; level 23 would need row 26.
  if (k < 23) LocateCursor(k + 3, 1, 0);
}

void StopAtLevelLimit() {
  ShowUsage(5,
            {"    *****ERROR*****", "", "    Maximum no. of nested directory levels has been",
             "    exceeded.  Contact program supplier for upgrade."},
            true, 1);
}
