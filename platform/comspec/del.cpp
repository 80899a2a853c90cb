// del name
//
// Deletes one file, or the files of one directory that a wildcard in the last component
// matches by long name or alias. Read-only files are refused ("Access denied") and stay;
// hidden and system files are not found, as directories are not. Deleting every file of a
// directory ("*.*", or the directory's own name) is asked for first. A device ("nul",
// "prn", "lpt1") is never deleted.
#include "platform/comspec/builtins.h"
#include "platform/comspec/command.h"
#include "platform/comspec/dospaths.h"
#include "platform/wildcard.h"
#include "platform/files.h"

namespace {

// What del neither finds nor deletes.
constexpr unsigned kUnseen = plat::kHidden | plat::kSystem | plat::kDirectory;

// Deletes the matching files of `dir`; false after a refusal or when nothing matched.
bool DeleteMatches(const std::string& dir, const std::string& pattern, Output& out) {
  std::vector<plat::DirEntry> matching = MatchingEntries(dir, pattern, kUnseen);
  bool ok = true;
  for (const plat::DirEntry& e : matching) {
    std::string path = JoinDos(dir, e.longName);
    if ((e.attributes & plat::kReadOnly) != 0 || !plat::DeleteFile(path)) {
      out.Line("Access denied - " + e.longName);
      ok = false;
    }
  }
  if (matching.empty()) out.Line("File not found");
  return ok && !matching.empty();
}

bool AllConfirmed(Output& out) {
  out.Line("All files in directory will be deleted!");
  out.Text("Are you sure (Y/N)?");
  return AskYesNo(out);
}

bool DeleteOne(const std::string& name, Output& out) {
  std::string leaf = DosNamePart(name);
  if (HasWildcards(leaf)) {
    if ((leaf == "*.*" || leaf == "*") && !AllConfirmed(out)) return true;
    return DeleteMatches(DosDirectoryPart(name), leaf, out);
  }
  if (plat::IsDirectory(name)) {
    if (!AllConfirmed(out)) return true;
    return DeleteMatches(JoinDos(name, ""), "*.*", out);
  }
  if (plat::DeviceNamed(name) != plat::DeviceName::None) {
    out.Line("Access denied");  // a device is no file to delete
    return false;
  }
  if (HasWildcards(name) || !plat::Exists(name) || (plat::GetAttributes(name) & kUnseen) != 0) {
    out.Line("File not found");
    return false;
  }
  if ((plat::GetAttributes(name) & plat::kReadOnly) != 0 || !plat::DeleteFile(name)) {
    out.Line("Access denied");
    return false;
  }
  return true;
}

}  // namespace

int RunDel(const Command& c, Output& out) {
  // One name: the words of an unquoted name with blanks must not become several deletions.
  std::optional<std::vector<std::string>> names = NamesOf(c, {}, 1, 1, out);
  if (!names) return 1;
  return DeleteOne(names->front(), out) ? 0 : 1;
}
