#pragma once
// DOS wildcards in the last component of a file name.
#include <string>
#include <vector>

#include "platform/files.h"

/// Whether `name` holds "*" or "?".
bool HasWildcards(const std::string& name);

/// Whether a directory entry matches `pattern`: by its long name ("*" any run of
/// characters, "?" one character, without regard to case; "*.*" matches every name, a
/// trailing "." only names without an extension) or by its 8.3 alias (the fixed fields of
/// eight and three characters, "*" filling the rest of its field with "?").
bool MatchesPattern(const std::string& pattern, const std::string& longName, const std::string& alias);

/// A pattern made ready once for matching many entries, as MatchesPattern matches.
class NamePattern {
 public:
  explicit NamePattern(std::string pattern);
  /// Whether the entry matches, as MatchesPattern(pattern, longName, alias).
  bool Matches(const std::string& longName, const std::string& alias) const;

 private:
  std::string pattern_;
  std::string fields_;  ///< the pattern's 8 + 3 fixed fields
};

/// The entries of DOS directory `dir` ("" for the current one) that match `pattern`,
/// without those that have any of the attributes `skipped`.
std::vector<plat::DirEntry> MatchingEntries(const std::string& dir, const std::string& pattern, unsigned skipped);
