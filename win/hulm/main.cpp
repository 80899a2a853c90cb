// hulm - write one directory listing with long file names in fixed columns to "dsrc.dir"
// in the current directory, for the directory manager's NT edition.
//
// Usage:  hulm  path      (a directory, a file or a pattern with * and ?; empty: the
//                          current directory)
//
// Line 1 is the listed directory ("C:\Work\"), line 2 the path as resolved ("C:\Work\*.txt",
// "C:\Work\." for a directory), then one 70-column line per normal file: the name in
// 1-43 (44 or more characters: the first 42 and character 254), the length right-aligned
// in 44-53, the date yyyy-mm-dd in 55-64 and the time hh:mm in 66-70. Directories, hidden
// and system files are not listed. Exit status 1 when the drive is missing or the listing
// cannot be written (then no "dsrc.dir" is left).
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/listing_format.h"
#include "platform/programs.h"
#include "platform/wildcard.h"
#include "shared/textcase.h"
#include "platform/alias.h"

namespace {

const std::string kListing = "dsrc.dir";

std::string Trim(const std::string& s) {
  const std::size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

std::string WithBackslash(const std::string& dir) { return !dir.empty() && dir.back() == '\\' ? dir : dir + "\\"; }

// The path the tail names: rooted, relative, drive-relative or absolute. The platform keeps
// one current directory; another drive's current directory is its root.
std::string Resolve(const std::string& p) {
  const std::string current = plat::CurrentLongDirectory();
  if (!p.empty() && p[0] == '\\') return current.substr(0, 2) + p;
  if (p.size() < 2 || p[1] != ':') return WithBackslash(current) + p;
  if (p.size() < 3 || p[2] != '\\') {
    const bool sameDrive = !current.empty() && plat::UpperAscii(current[0]) == plat::UpperAscii(p[0]);
    return WithBackslash(sameDrive ? current : std::string(1, p[0]) + ":\\") + p.substr(2);
  }
  return p;
}

// The normal files that a path names: the pattern after its last "\" ("." stands for every
// file of the directory).
std::vector<plat::DirEntry> Search(const std::string& path) {
  const std::size_t cut = path.rfind('\\');
  const std::string dir = path.substr(0, cut + 1), pattern = path.substr(cut + 1);
  if (pattern.empty()) return {};
  return MatchingEntries(dir, pattern == "." ? "*" : pattern, plat::kHidden | plat::kSystem | plat::kDirectory);
}

// One 70-column line. A name the listing cannot carry (a control character, or one of
// \ : * ? " < > |) goes by its 8.3 alias, as the interpreter's listing shows it.
std::string EntryLine(const plat::DirEntry& e) {
  std::string name = ShowableLongName(e.longName) ? e.longName : e.alias;
  if (name.size() >= 44) name = name.substr(0, 42) + static_cast<char>(254);
  name.resize(43, ' ');
  const std::string size = std::to_string(e.size > 4294967295LL ? 4294967295LL : e.size);
  const std::time_t when = static_cast<std::time_t>(e.modified);
  std::tm tm{};
  localtime_r(&when, &tm);
  char stamp[64];  // room for any year the clock can give
  std::snprintf(stamp, sizeof stamp, " %04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min);
  return name + std::string(10 - size.size(), ' ') + size + stamp;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tail = Trim(plat::StartProgram(argc, argv));
  std::string path = Resolve(tail);
  if (!plat::IsDirectory(path.substr(0, 3))) {
    std::fprintf(stderr, "hulm: drive %c: does not exist\n", path.empty() ? '?' : path[0]);
    plat::DeleteFile(kListing);
    plat::EndProgram(1);
  }
  std::vector<plat::DirEntry> files = Search(path);
  if (files.empty() && path.find('*') == std::string::npos && path.back() != '.') {
    // The path names a directory: list the files inside it.
    path += path.back() == '\\' ? "." : "\\.";
    files = Search(path);
  }
  LowerAscii(path);
  for (std::size_t i = 0; i < path.size(); ++i)
    if (i == 0 || path[i - 1] == '\\') path[i] = plat::UpperAscii(path[i]);
  const std::string directory = path.substr(0, path.rfind('\\') + 1);

  const int no = plat::FreeFileNumber();
  bool written = no != 0 && plat::Open(no, kListing, plat::OpenMode::Output);
  if (written) {
    written = plat::PrintLine(no, directory) && plat::PrintLine(no, path);
    for (const plat::DirEntry& e : files) written = written && plat::PrintLine(no, EntryLine(e));
    written = plat::Close(no) && written && !plat::WriteFailed(no);
  }
  if (!written) {
    plat::CloseAll();
    plat::DeleteFile(kListing);
    std::fprintf(stderr, "hulm: %s cannot be written\n", kListing.c_str());
    plat::EndProgram(1);
  }
  plat::EndProgram(0);
}
