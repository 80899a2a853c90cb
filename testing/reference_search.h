#pragma once
// The reference of the search tests: every occurrence of a text found by looking at every
// position of the whole file, as the buffered search engine must find them.
#include <cstdint>
#include <string>
#include <vector>

namespace suite_testing {

/// How the reference compares.
struct ReferenceOptions {
  bool caseSensitive = false;  ///< else a to z compare as A to Z
  bool wholeWord = false;      ///< no letter, digit or character of the text on either side
  bool skipBlanks = false;     ///< codes up to 32 and the two skip characters pass between characters
  int skip1 = 0, skip2 = 0;
};

/// One occurrence: its 1-based file position and the number of its line (lines end with
/// CR, LF or CR LF).
struct Occurrence {
  int64_t position = 0;
  int64_t line = 0;
  bool operator==(const Occurrence&) const = default;
};

/// Every occurrence of `text` in `file`, overlapping ones included, in file order.
std::vector<Occurrence> ReferenceOccurrences(const std::string& file, const std::string& text,
                                             const ReferenceOptions& o);

}  // namespace suite_testing
