// Loading a pane: the listing of the directory, merged with the exclusion listings.
#include "dir/tavo/load_pane.h"

#include <unordered_set>

#include "dir/tavo/listing_long.h"
#include "platform/files.h"
#include "shared/alias.h"
#include "shared/fileopen.h"
#include "shared/keypoll.h"
#include "shared/message.h"
#include "shared/textcase.h"
#include "text/screen/keycode.h"

namespace {

const std::string kMainListing = "dsrc.dir";

std::string ExclusionListing(int i) { return "dexc.dx" + std::to_string(i); }

// Every file that an exclusion lists, as its 70-column line. Each listing is read whole
// and deleted at once, so that a file missing from the main listing cannot stop the
// exclusions after it.
std::unordered_set<std::string> ExcludedLines(const ExclusionSpecs& exclusions, int lastExclusion,
                                              const std::string& directory) {
  std::unordered_set<std::string> lines;
  for (int i = 0; i <= lastExclusion && i < static_cast<int>(exclusions.size()); ++i) {
    const std::string& text = exclusions[static_cast<std::size_t>(i)];
    if (text.empty()) continue;
    std::string spec = directory + text, name, line, dir;
    int16_t fileNo = 0;
    int32_t size = 0;
    const std::string listing = ExclusionListing(i);
    for (NextDirEntryLong(listing, name, line, dir, spec, fileNo, size, false); !name.empty();
         NextDirEntryLong(listing, name, line, dir, spec, fileNo, size, false))
      lines.insert(line);
    DeleteIfExists(fileNo, listing);
  }
  return lines;
}

[[noreturn]] void StopLoading(int16_t fileNo, const std::string& text, bool bell) {
  DeleteIfExists(fileNo, kMainListing);
  StopWithError(text, bell);
}

}  // namespace

std::string SpecPattern(const std::string& spec) {
  std::size_t from = spec.rfind('\\');
  if (from == std::string::npos) from = spec.find(':');
  std::string pattern = from == std::string::npos ? spec : spec.substr(from + 1);
  if (pattern == "." || pattern == "..") return "";
  if (pattern.find_first_of("*?") == std::string::npos) {
    std::string base, ext;
    ShortNameAlias(pattern, base, ext);
  }
  return pattern;
}

std::string DisplayPath(const std::string& directory, const std::string& pattern) {
  const std::size_t d = directory.size(), p = pattern.size();
  if (p >= d || d == 3) return directory + pattern;
  if (pattern.empty() || UpperAsciiCopy(pattern) == UpperAsciiCopy(directory.substr(d - 1 - p, p)))
    return directory.substr(0, d - 1);
  return directory + pattern;
}

void LoadPane(PaneTable& table, PaneState& state, const ExclusionSpecs& exclusions, std::string& spec,
              std::string& displayPath, std::string& directory) {
  const std::string asGiven = spec;
  const std::string pattern = SpecPattern(spec);
  std::string name, line;
  int16_t fileNo = 0;
  int32_t size = 0;
  NextDirEntryLong(kMainListing, name, line, directory, spec, fileNo, size, true);
  if (directory.empty()) StopLoading(fileNo, "Invalid directory/path: " + asGiven, true);
  displayPath = DisplayPath(directory, pattern);

  const std::unordered_set<std::string> excluded = ExcludedLines(exclusions, state.lastExclusion, directory);
  const int column = state.sourceColumn;
  state.sourceCount = 0;
  while (!name.empty()) {
    const bool kept = size < 0 || excluded.count(line) == 0;
    if (PollKeyCode() == key::kEsc) StopLoading(fileNo, "ESC key selected - program aborted", false);
    if (kept) {
      if (state.sourceCount == state.maxRow)
        StopLoading(fileNo, "Maximum no. of unique files (" + std::to_string(state.maxRow) + ") exceeded", true);
      table.At(state.sourceCount, column) = size < 0 ? DirectoryEntry(line) : EntryFromLine(line);
      ++state.sourceCount;
    }
    NextDirEntryLong(kMainListing, name, line, directory, spec, fileNo, size, true);
  }
  SortColumn(table, column, state.sourceCount);
  DeleteIfExists(fileNo, kMainListing);
}
