#include "win/tewk/commands.h"

#include "platform/filecopy.h"
#include "platform/files.h"
#include "platform/wildcard.h"

namespace tewk {

namespace {

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

bool IsFile(const std::string& path) {
  return !HasWildcards(path) && plat::Exists(path) && !plat::IsDirectory(path);
}

std::string CopyFile(const std::string& source, const std::string& target) {
  if (!IsFile(source)) return "File not found";
  if (target.empty() || HasWildcards(target)) return "Bad file name";
  if (plat::IsDirectory(target)) return "Path/File access error";
  const std::size_t cut = target.find_last_of("\\:");
  const std::string targetDir = cut == std::string::npos ? "" : target.substr(0, cut + 1);
  if (!targetDir.empty() && !plat::IsDirectory(targetDir)) return "Path not found";
  const std::string from = plat::HostPath(source), to = plat::HostPath(target);
  // Copying a file onto itself (by another spelling, its alias or a link) would empty it.
  if (SameFile(from, to)) return "File copied onto itself";
  if (plat::Exists(target) && (plat::GetAttributes(target) & plat::kReadOnly) != 0) return "Path/File access error";
  const CopyResult r = CopyWholeFile(from, to, true, false);
  return r == CopyResult::Ok ? "" : CopyErrorText(r);
}

std::string DeleteOne(const std::string& path) {
  if ((plat::GetAttributes(path) & plat::kReadOnly) != 0) return "Path/File access error";
  return plat::DeleteFile(path) ? "" : "Path/File access error";
}

std::string DeleteFiles(const std::string& spec) {
  const std::size_t cut = spec.find_last_of("\\:");
  const std::string dir = cut == std::string::npos ? "" : spec.substr(0, cut + 1);
  const std::string pattern = cut == std::string::npos ? spec : spec.substr(cut + 1);
  if (!HasWildcards(pattern)) return IsFile(spec) ? DeleteOne(spec) : "File not found";
  if (HasWildcards(dir)) return "File not found";
  const auto matching = MatchingEntries(dir, pattern, plat::kDirectory | plat::kHidden | plat::kSystem);
  if (matching.empty()) return "File not found";
  for (const plat::DirEntry& e : matching)
    if (std::string why = DeleteOne(dir + e.longName); !why.empty()) return why;
  return "";
}

}  // namespace

bool SplitCommandLine(const std::string& line, FileCommandLine& command) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  command.verb = Upper(line.substr(0, blank));
  const std::string rest = Trimmed(line.substr(blank + 1));
  const std::size_t comma = rest.find(',');
  command.source = Trimmed(rest.substr(0, comma));
  command.target = comma == std::string::npos ? "" : Trimmed(rest.substr(comma + 1));
  return true;
}

std::string RunFileCommand(const FileCommandLine& c) {
  if (c.verb == "COPY") return CopyFile(c.source, c.target);
  if (c.verb == "DELETE") return DeleteFiles(c.source);
  if (c.verb == "MOVE") {
    if (std::string why = CopyFile(c.source, c.target); !why.empty()) return why;
    return DeleteOne(c.source);  // the very file copied: its name holds no wildcard
  }
  return "";
}

}  // namespace tewk
