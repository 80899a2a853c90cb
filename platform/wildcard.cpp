#include "platform/wildcard.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Glob match without regard to case, with backtracking over the last "*".
bool Glob(std::string_view p, std::string_view s) {
  std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || Upper(p[pi]) == Upper(s[si]))) {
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

// One field of an 8.3 name, blank-padded to `width`; "*" fills the rest with "?".
std::string Field(std::string_view text, std::size_t width) {
  std::string f;
  for (char c : text) {
    if (f.size() == width) break;
    if (c == '*') {
      f.append(width - f.size(), '?');
      break;
    }
    f += Upper(c);
  }
  f.append(width - f.size(), ' ');
  return f;
}

std::string Fields(std::string_view name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return Field(name, 8) + Field("", 3);
  return Field(name.substr(0, dot), 8) + Field(name.substr(dot + 1), 3);
}

bool MatchesAlias(const std::string& pattern, const std::string& alias) {
  if (alias.empty()) return false;
  std::string p = Fields(pattern), a = Fields(alias);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != a[i]) return false;
  return true;
}

}  // namespace

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool MatchesPattern(const std::string& pattern, const std::string& longName, const std::string& alias) {
  return MatchesLongName(pattern, longName) || MatchesAlias(pattern, alias);
}

std::vector<plat::DirEntry> MatchingEntries(const std::string& dir, const std::string& pattern, unsigned skipped) {
  std::vector<plat::DirEntry> matching;
  for (plat::DirEntry& e : plat::ListDirectory(dir.empty() ? "." : dir))
    if ((e.attributes & skipped) == 0 && MatchesPattern(pattern, e.longName, e.alias)) matching.push_back(std::move(e));
  return matching;
}
