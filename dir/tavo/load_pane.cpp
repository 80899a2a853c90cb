// Loading a pane: the listing of the directory, merged with the exclusion listings.
#include "dir/tavo/load_pane.h"

#include <unordered_set>
#include <utility>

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

// One pane listing read from its file: the 70-column lines of its files (and the recased
// listing lines of its directories).
struct Listing {
  Listing(PaneListing listingKind, std::string listingFile) : kind(listingKind), file(std::move(listingFile)) {}

  PaneListing kind;
  std::string file;
  std::string name, line, directory;
  int16_t fileNo = 0;
  int32_t size = 0;

  // The first entry; spec is the specification (for the helper it becomes the display path).
  void First(std::string& spec, bool wantDirs) {
    if (kind == PaneListing::Dir)
      NextDirEntryLong(file, name, line, directory, spec, fileNo, size, wantDirs);
    else
      NextDirEntryNt(file, name, line, directory, spec, fileNo, size);
  }
  void Next(bool wantDirs) {
    std::string none;
    if (kind == PaneListing::Dir)
      NextDirEntryLong(file, name, line, directory, none, fileNo, size, wantDirs);
    else
      NextDirEntryNt(file, name, line, directory, none, fileNo, size);
  }
};

// Every file that an exclusion lists, as its 70-column line. Each listing is read whole
// and deleted at once, so that a file missing from the main listing cannot stop the
// exclusions after it.
std::unordered_set<std::string> ExcludedLines(const ExclusionSpecs& exclusions, int lastExclusion,
                                              const std::string& directory, PaneListing kind) {
  std::unordered_set<std::string> lines;
  for (int i = 0; i <= lastExclusion && i < static_cast<int>(exclusions.size()); ++i) {
    const std::string& text = exclusions[static_cast<std::size_t>(i)];
    if (text.empty()) continue;
    std::string spec = directory + text;
    const std::string listing = ExclusionListing(i);
    Listing l{kind, listing};
    if (kind == PaneListing::Helper) {
      // The helper writes only the pane's own listing file: its listing of the exclusion
      // is renamed before it is read.
      Listing made{kind, kMainListing};
      made.First(spec, false);
      plat::Close(made.fileNo);
      TakeWorkFile(0, listing);
      plat::RenameFile(kMainListing, listing);
      l.fileNo = static_cast<int16_t>(plat::FreeFileNumber());
      if (plat::Open(l.fileNo, listing, plat::OpenMode::Input)) {
        std::string header;
        plat::LineInput(l.fileNo, header);
        plat::LineInput(l.fileNo, header);
      }
      l.Next(false);
    } else {
      l.First(spec, false);
    }
    for (; !l.name.empty(); l.Next(false)) lines.insert(l.line.substr(0, pane::kLineWidth));
    DeleteWorkFile(l.fileNo, listing);
  }
  return lines;
}

[[noreturn]] void StopLoading(int16_t fileNo, const std::string& text, bool bell) {
  DeleteWorkFile(fileNo, kMainListing);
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
              std::string& displayPath, std::string& directory, PaneListing kind) {
  const std::string asGiven = spec;
  const std::string pattern = SpecPattern(spec);
  Listing main{kind, kMainListing};
  std::string first = spec;
  main.First(first, true);
  directory = main.directory;
  if (directory.empty()) StopLoading(main.fileNo, "Invalid directory/path: " + asGiven, true);
  // The helper resolves the specification itself and names it in its second line.
  displayPath = kind == PaneListing::Dir ? DisplayPath(directory, pattern) : first;

  bool excluding = false;
  for (int i = 0; i <= state.lastExclusion && i < static_cast<int>(exclusions.size()); ++i)
    excluding = excluding || !exclusions[static_cast<std::size_t>(i)].empty();
  if (kind == PaneListing::Helper && excluding) {
    // The exclusion listings take the pane's listing file in turn: the pane is listed
    // again after them.
    DeleteWorkFile(main.fileNo, kMainListing);
  }
  const std::unordered_set<std::string> excluded =
      ExcludedLines(exclusions, state.lastExclusion, directory, kind);
  if (kind == PaneListing::Helper && excluding) {
    main = Listing{kind, kMainListing};
    first = asGiven;
    main.First(first, true);
  }
  const int column = state.sourceColumn;
  state.sourceCount = 0;
  while (!main.name.empty()) {
    const bool kept = main.size < 0 || excluded.count(main.line.substr(0, pane::kLineWidth)) == 0;
    if (PollKeyCode() == key::kEsc) StopLoading(main.fileNo, "ESC key selected - program aborted", false);
    if (kept) {
      if (state.sourceCount == state.maxRow)
        StopLoading(main.fileNo, "Maximum no. of unique files (" + std::to_string(state.maxRow) + ") exceeded", true);
      table.At(state.sourceCount, column) = main.size < 0 ? DirectoryEntry(main.line) : EntryFromLine(main.line);
      ++state.sourceCount;
    }
    main.Next(true);
  }
  SortColumn(table, column, state.sourceCount);
  DeleteWorkFile(main.fileNo, kMainListing);
}
