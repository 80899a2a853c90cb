#include "search/mirk/rules.h"

#include <algorithm>

#include "platform/files.h"
#include "shared/textcase.h"

namespace {

// The file position of the occurrence that `s` holds.
int64_t HitPosition(const SearchState& s) { return static_cast<int64_t>(s.bufStart) + s.pos - 1; }

// Reads `count` bytes of the searched file from 1-based `position` into `into`, NUL past
// the end, upper-cased a to z unless the search tells case apart.
// Where the platform holds the file in memory the bytes are taken from there, as the
// engine takes its blocks: a dense file asks for a window at every occurrence.
void ReadFolded(const SearchRun& run, int64_t position, int32_t count, std::string& into) {
  into.resize(static_cast<std::size_t>(count));
  const std::string_view held = plat::PeekBlock(run.searchNo, static_cast<int32_t>(position), count);
  if (!held.empty()) {
    std::copy(held.begin(), held.end(), into.begin());
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(held.size()), into.end(), '\0');
  } else {
    plat::ReadBlockInto(run.searchNo, static_cast<int32_t>(position), into.data(), count);
  }
  if (!run.command.options.engine.caseSensitive) UpperAscii(into);  // NUL stays NUL
}

}  // namespace

bool WindowRule::Counts(const SearchRun& run, const SearchState& s) {
  const std::vector<std::string>& texts = run.command.texts;
  if (texts.size() == 1) return true;
  if (file_ != run.fileName || sightings_.size() != texts.size()) {
    file_ = run.fileName;
    sightings_.assign(texts.size(), {});
  }
  // The windows of a file's occurrences move forward with them, and most overlap: what a
  // text's search saw is kept, so each part of the file is looked at about once per text.
  const int64_t start = std::max<int64_t>(1, HitPosition(s) - (run.contextWidth - run.textLen1) / 2);
  const int64_t end = start + run.contextWidth - 1;
  for (std::size_t k = 1; k < texts.size(); ++k)
    if (!Starts(run, k, start, end - static_cast<int64_t>(texts[k].size()) + 1)) return false;
  return true;
}

bool WindowRule::Starts(const SearchRun& run, std::size_t k, int64_t first, int64_t last) {
  Sighting& seen = sightings_[k];
  if (seen.at >= first) return seen.at <= last;  // the first one from an earlier start on
  if (seen.at == 0 && seen.scannedTo >= last) return false;
  // Past the file's end the window reads NUL, which no text holds.
  const int64_t lastInFile = std::min<int64_t>(last, run.fileLen - static_cast<int64_t>(run.command.texts[k].size()) + 1);
  const int64_t from = seen.at == 0 ? std::max(first, seen.scannedTo + 1) : first;
  seen.at = 0;
  seen.scannedTo = std::max(seen.scannedTo, last);
  if (from > lastInFile) return false;
  const std::string& text = run.command.texts[k];
  ReadFolded(run, from, static_cast<int32_t>(lastInFile - from) + static_cast<int32_t>(text.size()), scratch_);
  const std::size_t found = scratch_.find(text);
  if (found == std::string::npos) return false;
  seen.at = from + static_cast<int64_t>(found);
  return true;
}

EnclosureRule::EnclosureRule(const SearchRun& run) {
  const std::vector<std::string>& texts = run.command.texts;
  for (std::size_t k = 1; k < texts.size(); ++k)
    textOffset_.push_back(static_cast<int32_t>(texts[k].find(texts.front())));
}

bool EnclosureRule::Counts(const SearchRun& run, const SearchState& s) {
  const std::vector<std::string>& texts = run.command.texts;
  const int64_t hit = HitPosition(s);
  for (std::size_t k = 1; k < texts.size(); ++k) {
    const int64_t start = hit - textOffset_[k - 1];
    const auto length = static_cast<int32_t>(texts[k].size());
    if (start < 1 || start + length - 1 > run.fileLen) continue;
    ReadFolded(run, start, length, bytes_);
    if (bytes_ == texts[k]) return false;
  }
  return true;
}
