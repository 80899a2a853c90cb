// tewk - carry out a command file of COPY, MOVE and DELETE lines, for the directory
// manager's NT edition.
//
// Usage:  tewk  commandfile
//
// A line is a verb (COPY, MOVE or DELETE, any case) up to its first blank, then a source up
// to the first "," and, for COPY and MOVE, the target after it; blanks around the paths do
// not count. DELETE takes "*" and "?" in the name. Other lines are skipped. A copy is
// written completely before it takes the target's name and keeps the source's time; a move
// deletes its source only after a complete copy. The first line that fails ends the run
// with one line on standard error and exit status 1; later lines are not carried out.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/filecopy.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/wildcard.h"
#include "shared/textcase.h"

namespace {

std::string Trim(const std::string& s) {
  const std::size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// Ends the run: what failed, on which path and why, control characters shown as "?".
[[noreturn]] void Fail(const std::string& operation, const std::string& path, const std::string& reason) {
  std::string shown = path;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  std::fprintf(stderr, "tewk: %s %s: %s\n", operation.c_str(), shown.c_str(), reason.c_str());
  plat::EndProgram(1);
}

bool IsFile(const std::string& path) { return plat::Exists(path) && !plat::IsDirectory(path); }

bool ReadOnly(const std::string& path) { return (plat::GetAttributes(path) & plat::kReadOnly) != 0; }

void Copy(const std::string& verb, const std::string& source, const std::string& target) {
  if (!IsFile(source)) Fail(verb, source, "file not found");
  if (target.empty()) Fail(verb, source, "no target");
  const std::string from = plat::HostPath(source), to = plat::HostPath(target);
  // Onto the file itself (by case, alias or link) the copy would empty it.
  if (SameFile(from, to)) Fail(verb, target, "file cannot be copied onto itself");
  if (plat::IsDirectory(target)) Fail(verb, target, "is a directory");
  if (plat::Exists(target) && ReadOnly(target)) Fail(verb, target, "access denied");
  const CopyResult r = CopyWholeFile(from, to, false, false);
  if (r != CopyResult::Ok) Fail(verb, r == CopyResult::SourceUnreadable ? source : target, CopyErrorText(r));
}

void DeleteOne(const std::string& path) {
  if (ReadOnly(path)) Fail("DELETE", path, "access denied");
  if (!plat::DeleteFile(path)) Fail("DELETE", path, plat::FileErrorText(plat::LastFileError()));
}

void Delete(const std::string& source) {
  const std::size_t cut = source.find_last_of("\\:");
  const std::string dir = cut == std::string::npos ? "" : source.substr(0, cut + 1);
  const std::string name = source.substr(cut == std::string::npos ? 0 : cut + 1);
  if (!HasWildcards(name)) {
    if (!IsFile(source)) Fail("DELETE", source, "file not found");
    DeleteOne(source);
    return;
  }
  const std::vector<plat::DirEntry> matching = MatchingEntries(dir, name, plat::kDirectory | plat::kHidden | plat::kSystem);
  if (matching.empty()) Fail("DELETE", source, "file not found");
  for (const plat::DirEntry& e : matching) DeleteOne(dir + e.longName);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = Trim(plat::StartProgram(argc, argv));
  const int no = plat::FreeFileNumber();
  if (name.empty() || !plat::Open(no, name, plat::OpenMode::Input))
    Fail("OPEN", name, "command file not found");
  std::string line;
  while (plat::LineInput(no, line)) {
    const std::size_t p = line.find(' ');
    if (p == std::string::npos) continue;
    const std::string verb = UpperAsciiCopy(line.substr(0, p));
    const std::string rest = Trim(line.substr(p + 1));
    const std::size_t c = rest.find(',');
    const std::string source = Trim(rest.substr(0, c));
    const std::string target = c == std::string::npos ? "" : Trim(rest.substr(c + 1));
    if (verb == "COPY") {
      Copy(verb, source, target);
    } else if (verb == "MOVE") {
      // Exactly the file that was copied is deleted, never by wildcard.
      if (HasWildcards(source)) Fail(verb, source, "file not found");
      Copy(verb, source, target);
      DeleteOne(source);
    } else if (verb == "DELETE") {
      Delete(source);
    }
  }
  plat::EndProgram(0);
}
