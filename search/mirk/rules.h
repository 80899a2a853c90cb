#pragma once
// The hit rules of the search programs that search for text 1 alone: which occurrences of
// text 1 count, decided by the other texts (2 to 10).
#include <cstdint>
#include <string>
#include <vector>

#include "search/mirk/run.h"
#include "shared/search.h"

/// ZUNT's and ZUNTALL's rule: an occurrence counts when every other text stands in its
/// window, the run's contextWidth characters of the file from (contextWidth - textLen1) \ 2
/// before it (or from the file's start), NUL past the end, upper-cased unless /C. The
/// window is read from the file: the engine's buffer stays where it is.
class WindowRule {
 public:
  /// Whether the occurrence that `s` holds counts.
  bool Counts(const SearchRun& run, const SearchState& s);

 private:
  /// What is known of one other text in the file: its first occurrence at or after the
  /// start of the last window asked about, when it starts at or before `scannedTo`.
  struct Sighting {
    int64_t at = 0;         ///< that occurrence's file position, 0 for none up to scannedTo
    int64_t scannedTo = 0;  ///< the last start position looked at
  };
  /// Whether text k starts at a position from `first` to `last` of the file.
  bool Starts(const SearchRun& run, std::size_t k, int64_t first, int64_t last);

  std::string file_;               ///< the listed file the sightings belong to
  std::vector<Sighting> sightings_;
  std::string scratch_;
};

/// YESP's rule: an occurrence counts unless it is the copy of text 1 inside an occurrence
/// of another text k, that is unless text k stands in the file at its position less
/// textOffset(k), the offset of text 1's first occurrence in text k. A text k that would
/// begin before the file's first byte or end after its last is not there.
class EnclosureRule {
 public:
  /// The offsets of text 1 in the other texts, which all hold it.
  explicit EnclosureRule(const SearchRun& run);
  /// Whether the occurrence that `s` holds counts.
  bool Counts(const SearchRun& run, const SearchState& s);

 private:
  std::vector<int32_t> textOffset_;  ///< per other text (index 0 is text 2)
  std::string bytes_;
};
