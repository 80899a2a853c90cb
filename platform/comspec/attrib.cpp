// attrib [+r|-r] [+a|-a] [+s|-s] [+h|-h] [[drive:][path]name]
//
// Sets or clears the read-only, archive, system and hidden attributes of a file or a
// directory, or of the files that a wildcard in the last component matches (hidden and
// system files included, directories not). Without "+" or "-" it shows the attributes:
// A, S, H and R in columns 3, 6, 7 and 8, the path from column 14. Without a name it works
// on the files of the current directory.
#include <cctype>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/comspec/dir.h"
#include "platform/wildcard.h"
#include "platform/files.h"

namespace {

constexpr unsigned kChangeable = plat::kReadOnly | plat::kHidden | plat::kSystem | plat::kArchive;

void Put(std::ostream& out, const std::string& line) { out << line << "\r\n"; }

unsigned AttributeOf(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'R': return plat::kReadOnly;
    case 'A': return plat::kArchive;
    case 'S': return plat::kSystem;
    case 'H': return plat::kHidden;
    default: return 0;
  }
}

// Reads "+r", "-h" and runs of them ("-a-r"); false when the word is not one.
bool ParseChange(const std::string& word, unsigned& set, unsigned& clear) {
  if (word.size() < 2 || word.size() % 2 != 0) return false;
  unsigned s = 0, c = 0;
  for (std::size_t i = 0; i < word.size(); i += 2) {
    unsigned bit = AttributeOf(word[i + 1]);
    if (bit == 0 || (word[i] != '+' && word[i] != '-')) return false;
    (word[i] == '+' ? s : c) |= bit;
  }
  set |= s;
  clear |= c;
  return true;
}

std::string Shown(unsigned a, const std::string& path) {
  std::string line = "             ";
  if (a & plat::kArchive) line[2] = 'A';
  if (a & plat::kSystem) line[5] = 'S';
  if (a & plat::kHidden) line[6] = 'H';
  if (a & plat::kReadOnly) line[7] = 'R';
  return line + path;
}

// Changes or shows one entry; false when its attributes could not be changed.
bool Apply(const std::string& path, const std::string& shownPath, bool change, unsigned set,
           unsigned clear, std::ostream& out) {
  unsigned now = plat::GetAttributes(path);
  if (!change) {
    Put(out, Shown(now, shownPath));
    return true;
  }
  unsigned wanted = ((now & ~clear) | set) & kChangeable;
  if (wanted == (now & kChangeable)) return true;
  if (!plat::SetAttributes(path, wanted)) {
    Put(out, "Unable to change attributes - " + shownPath);
    return false;
  }
  return true;
}

}  // namespace

int RunAttrib(const std::vector<std::string>& words, std::ostream& out) {
  unsigned set = 0, clear = 0;
  bool change = false;
  std::string name;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if ((word[0] == '+' || word[0] == '-') && ParseChange(word, set, clear)) {
      change = true;
      continue;
    }
    if (word[0] == '/' || word[0] == '+' || word[0] == '-') {
      Put(out, "Invalid switch - " + word);
      return 1;
    }
    if (!name.empty()) {
      Put(out, "Too many parameters - " + word);
      return 1;
    }
    name = word;
  }
  if (name.empty()) name = "*.*";

  std::string dirPart = DosDirectoryPart(name);
  std::string leaf = DosNamePart(name);

  if (!HasWildcards(leaf)) {
    if (!plat::Exists(name) || HasWildcards(dirPart)) {
      Put(out, "File not found - " + name);
      return 1;
    }
    return Apply(name, UpperCase(name), change, set, clear, out) ? 0 : 1;
  }

  std::vector<plat::DirEntry> matching = MatchingEntries(dirPart, leaf, plat::kDirectory);
  bool ok = true;
  for (const plat::DirEntry& e : matching)
    ok = Apply(dirPart + e.alias, UpperCase(dirPart) + e.alias, change, set, clear, out) && ok;
  if (matching.empty()) {
    Put(out, "File not found - " + name);
    return 1;
  }
  return ok ? 0 : 1;
}
