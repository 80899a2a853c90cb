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

// One field of an 8.3 name into out[0, width), blank-padded; "*" fills the rest with "?".
void Field(std::string_view text, std::size_t width, char* out) {
  std::size_t n = 0;
  for (char c : text) {
    if (n == width) break;
    if (c == '*') {
      while (n < width) out[n++] = '?';
      break;
    }
    out[n++] = UpperAscii(c);
  }
  while (n < width) out[n++] = ' ';
}

// The eight and three characters of the fixed fields of an 8.3 name.
void Fields(std::string_view name, char* out) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    Field(name, 8, out);
    Field("", 3, out + 8);
  } else {
    Field(name.substr(0, dot), 8, out);
    Field(name.substr(dot + 1), 3, out + 8);
  }
}

// Whether the field that Field makes of `text` agrees with `want` ("?" takes any
// character), compared as it is made, up to the first character that differs.
bool FieldMatches(std::string_view text, std::size_t width, const char* want) {
  auto agrees = [want](std::size_t n, char c) { return want[n] == '?' || want[n] == c; };
  std::size_t n = 0;
  for (char c : text) {
    if (n == width) return true;
    if (c == '*') {
      for (; n < width; ++n)
        if (!agrees(n, '?')) return false;
      return true;
    }
    if (!agrees(n, UpperAscii(c))) return false;
    ++n;
  }
  for (; n < width; ++n)
    if (!agrees(n, ' ')) return false;
  return true;
}

}  // namespace

NamePattern::NamePattern(std::string pattern) : pattern_(std::move(pattern)) {
  fields_.resize(kFieldsSize);
  Fields(pattern_, fields_.data());
}

bool NamePattern::Matches(const std::string& longName, const std::string& alias) const {
  if (MatchesLongName(pattern_, longName)) return true;
  if (alias.empty()) return false;
  const std::string_view a(alias);
  const std::size_t dot = a.rfind('.');
  if (dot == std::string_view::npos) return FieldMatches(a, 8, fields_.data()) && FieldMatches("", 3, fields_.data() + 8);
  return FieldMatches(a.substr(0, dot), 8, fields_.data()) && FieldMatches(a.substr(dot + 1), 3, fields_.data() + 8);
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
