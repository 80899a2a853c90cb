#include "platform/wildcard.h"

#include <string_view>
#include <utility>

#include "platform/alias.h"

namespace {

using plat::UpperAscii;

// Glob match without regard to case, with backtracking over the last "*".
bool Glob(std::string_view p, std::string_view s) {
  std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || UpperAscii(p[pi]) == UpperAscii(s[si]))) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool MatchesLongName(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*" || pattern == "*") return true;
  bool hasDot = name.find('.') != std::string::npos;
  if (pattern.size() > 1 && pattern.back() == '.' && pattern[pattern.size() - 2] != '.')
    return !hasDot && Glob(std::string_view(pattern).substr(0, pattern.size() - 1), name);
  if (Glob(pattern, name)) return true;
  // "name.*" also takes a name without any extension.
  if (pattern.size() > 2 && pattern.ends_with(".*") && !hasDot)
    return Glob(std::string_view(pattern).substr(0, pattern.size() - 2), name);
  return false;
}

constexpr std::size_t kFieldsSize = 11;

// Walks the field that `text` (a part of an 8.3 name) makes in `width` characters,
// upper case and blank-padded, where "*" fills the rest with "?": hands each character to
// `take` with its place and stops where `take` refuses one. Whether it went through.
template <typename Take>
bool WalkField(std::string_view text, std::size_t width, Take take) {
  std::size_t n = 0;
  for (char c : text) {
    if (n == width) return true;
    if (c == '*') {
      for (; n < width; ++n)
        if (!take(n, '?')) return false;
      return true;
    }
    if (!take(n, UpperAscii(c))) return false;
    ++n;
  }
  for (; n < width; ++n)
    if (!take(n, ' ')) return false;
  return true;
}

// Walks the eight and the three characters of the fixed fields of an 8.3 name, as
// WalkField does, with the places of the whole (0 to 10).
template <typename Take>
bool WalkFields(std::string_view name, Take take) {
  const std::size_t dot = name.rfind('.');
  const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  return WalkField(base, 8, take) && WalkField(ext, 3, [&](std::size_t n, char c) { return take(8 + n, c); });
}

}  // namespace

NamePattern::NamePattern(std::string pattern) : pattern_(std::move(pattern)) {
  fields_.resize(kFieldsSize);
  WalkFields(pattern_, [this](std::size_t n, char c) {
    fields_[n] = c;
    return true;
  });
}

bool NamePattern::Matches(const std::string& longName, const std::string& alias) const {
  if (MatchesLongName(pattern_, longName)) return true;
  if (alias.empty()) return false;
  // Compared as the alias's fields are made, up to the first character that differs.
  return WalkFields(alias, [this](std::size_t n, char c) { return fields_[n] == '?' || fields_[n] == c; });
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool MatchesPattern(const std::string& pattern, const std::string& longName, const std::string& alias) {
  return NamePattern(pattern).Matches(longName, alias);
}

std::vector<plat::DirEntry> MatchingEntries(const std::string& dir, const std::string& pattern, unsigned skipped) {
  std::vector<plat::DirEntry> matching;
  const NamePattern wanted(pattern);
  for (plat::DirEntry& e : plat::ListDirectory(dir.empty() ? "." : dir))
    if ((e.attributes & skipped) == 0 && wanted.Matches(e.longName, e.alias)) matching.push_back(std::move(e));
  return matching;
}
