/*
 * Tries every byte of the file as a start, after folding both sides to upper case unless case
 * counts, and keeps the line number in step. A hit never moves the scan ahead, so overlapping
 * occurrences are all found.
 */
#include "testing/reference_search.h"

namespace suite_testing {

namespace {

const std::string kWordChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

char Fold(char c, bool caseSensitive) {
  return (!caseSensitive && c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

std::vector<Occurrence> ReferenceOccurrences(const std::string& file, const std::string& text,
                                             const ReferenceOptions& o) {
  std::string f = file, t = text;
  for (char& c : f) c = Fold(c, o.caseSensitive);
  for (char& c : t) c = Fold(c, o.caseSensitive);
  const auto n = static_cast<int64_t>(f.size()), m = static_cast<int64_t>(t.size());
  auto skippable = [&](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 32 || u == o.skip1 || u == o.skip2;
  };
  auto joins = [&](char c) { return t.find(c) != std::string::npos || kWordChars.find(c) != std::string::npos; };
  std::vector<Occurrence> out;
  int64_t line = 1;
  for (int64_t p = 0; p < n; ++p) {
    bool hit = false;
    if (o.skipBlanks) {
      // With text "ab" and file "a b", the blank at index 1 is passed over, "b" brings k to 2, and
      // position 1 is a hit. Whole-word matching plays no part in this branch.
      if (f[p] == t[0]) {
        int64_t k = 1, i = p + 1;
        for (; k < m && i < n; ++i) {
          if (f[i] == t[k]) ++k;
          else if (!skippable(f[i])) break;
        }
        hit = k == m;
      }
    } else if (p + m <= n && f.compare(p, m, t) == 0) {
      hit = !o.wholeWord || (!joins(p > 0 ? f[p - 1] : ' ') && !joins(p + m < n ? f[p + m] : ' '));
    }
    if (hit) out.push_back({p + 1, line});
    if (f[p] == '\r' || (f[p] == '\n' && (p == 0 || f[p - 1] != '\r'))) ++line;
  }
  return out;
}

}  // namespace suite_testing
