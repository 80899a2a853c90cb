#include "search/mirk/rules.h"

#include <algorithm>

#include "platform/files.h"
#include "shared/textcase.h"

namespace {

// The file position of the occurrence that `s` holds.
int64_t HitPosition(const SearchState& s) { return static_cast<int64_t>(s.bufStart) + s.pos - 1; }

// Reads `count` bytes of the searched file from 1-based `position` into `into`, NUL past
// the end, upper-cased a to z unless the search tells case apart.
void ReadFolded(const SearchRun& run, int64_t position, int32_t count, std::string& into) {
  into.resize(static_cast<std::size_t>(count));
  plat::ReadBlockInto(run.searchNo, static_cast<int32_t>(position), into.data(), count);
  if (!run.command.options.engine.caseSensitive) UpperAscii(into);  // NUL stays NUL
}

}  // namespace

bool WindowRule::Counts(const SearchRun& run, const SearchState& s) {
  const std::vector<std::string>& texts = run.command.texts;
  if (texts.size() == 1) return true;
  const int64_t start = std::max<int64_t>(1, HitPosition(s) - (run.contextWidth - run.textLen1) / 2);
  ReadFolded(run, start, run.contextWidth, window_);
  for (std::size_t k = 1; k < texts.size(); ++k)
    if (window_.find(texts[k]) == std::string::npos) return false;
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
