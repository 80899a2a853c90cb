/*
 * Turns a path argument into the pieces of a directory listing: a full path, the files it names
 * and a fixed-width text line for an entry. ResolvePath gives the full path; SettlePath searches
 * it through NormalFiles, searches a second time as a directory if need be, and hands the files
 * back through its reference parameter. EntryLine formats one of those entries, and Recased
 * changes only the case of ASCII letters for display. No state is kept between calls: the current
 * directory is read afresh whenever a path is resolved.
 */
#include "win/hulm/listing.h"

#include <ctime>

#include "platform/listing_format.h"
#include "platform/wildcard.h"

namespace hulm {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The current directory of drive `letter`: the working directory on its own drive, the
// drive's root on any other, always ending in "\".
std::string DriveDirectory(char letter) {
  std::string cwd = plat::CurrentLongDirectory();
  std::string dir = Upper(cwd[0]) == Upper(letter) ? cwd : std::string(1, letter) + ":\\";
  if (dir.back() != '\\') dir += '\\';
  return dir;
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

std::string ResolvePath(const std::string& spec) {
  const std::string cwd = plat::CurrentLongDirectory();
  if (!spec.empty() && spec[0] == '\\') return cwd.substr(0, 2) + spec;
  // An empty spec also ends here and gives the current directory with a closing backslash, such as
  // "C:\Work\". NormalFiles finds no pattern in that, so SettlePath goes on to "C:\Work\.".
  if (spec.size() < 2 || spec[1] != ':') return cwd + (cwd.back() == '\\' ? "" : "\\") + spec;
  // With the current directory on C:, "D:DATA\*.DOC" becomes "D:\" plus "DATA\*.DOC".
  if (spec.size() < 3 || spec[2] != '\\') return DriveDirectory(spec[0]) + spec.substr(2);
  return spec;
}

std::string Recased(const std::string& path) {
  std::string out = path;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = i == 0 || out[i - 1] == '\\' ? Upper(out[i]) : Lower(out[i]);
  return out;
}

std::vector<plat::DirEntry> NormalFiles(const std::string& path) {
  const std::size_t cut = path.rfind('\\');
  const std::string dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  const std::string pattern = cut == std::string::npos ? path : path.substr(cut + 1);
  if (pattern.empty()) return {};
  constexpr unsigned kNotNormal = plat::kDirectory | plat::kHidden | plat::kSystem;
  if (pattern == ".") {
    std::vector<plat::DirEntry> all;
    for (plat::DirEntry& e : plat::ListDirectory(dir))
      if ((e.attributes & kNotNormal) == 0) all.push_back(std::move(e));
    return all;
  }
  return MatchingEntries(dir, pattern, kNotNormal);
}

ListedPath SettlePath(const std::string& resolved, std::vector<plat::DirEntry>& files) {
  ListedPath out;
  out.path = resolved;
  files = NormalFiles(resolved);
  if (files.empty() && resolved.find('*') == std::string::npos && resolved.back() != '.') {
    out.path += resolved.back() == '\\' ? "." : "\\.";
    files = NormalFiles(out.path);
  }
  out.directory = out.path.substr(0, out.path.rfind('\\') + 1);
  out.drivePresent = plat::IsDirectory(out.path.substr(0, 3));
  return out;
}

std::string EntryLine(const plat::DirEntry& e) {
  std::string name = ShowableLongName(e.longName) ? e.longName : e.alias;
  if (name.size() >= 44) name = name.substr(0, 42) + '\xfe';
  name.resize(43, ' ');

  // The cap keeps the number within ten digits, so the padding count 10 - digits.size() cannot
  // wrap round: 5000000000 becomes 4294967295 and gets no blanks.
  const int64_t size = e.size > 4294967295 ? 4294967295 : e.size;
  std::string digits = std::to_string(size);
  std::string line = name + std::string(10 - digits.size(), ' ') + digits;

  std::time_t t = static_cast<std::time_t>(e.modified);
  std::tm tm{};
  localtime_r(&t, &tm);
  line += ' ' + std::to_string(tm.tm_year + 1900) + '-' + TwoDigits(tm.tm_mon + 1) + '-' + TwoDigits(tm.tm_mday);
  line += ' ' + TwoDigits(tm.tm_hour) + ':' + TwoDigits(tm.tm_min);
  return line;
}

}  // namespace hulm
