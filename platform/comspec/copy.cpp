// copy source [target] [/a] [/b] [/v] [/y] [/-y]
//
// Copies one file onto a file or into a directory (the current one when no target is
// given). An existing target is overwritten without asking, but never the source itself
// and never a read-only file. The copy is written completely under a temporary name before
// it takes the target's name.
#include <sys/stat.h>

#include "platform/comspec/builtins.h"
#include "platform/comspec/filecopy.h"
#include "platform/comspec/wildcard.h"
#include "platform/files.h"

namespace {

int Summary(Output& out, int copied) {
  out.Line("        " + std::to_string(copied) + " file(s) copied");
  return copied == 1 ? 0 : 1;
}

}  // namespace

int RunCopy(const Command& c, Output& out) {
  std::vector<std::string> names;
  for (const auto& w : c.words)
    if (!IsSwitch(w, {"/a", "/b", "/v", "/y", "/-y"})) names.push_back(w);
  if (names.empty()) {
    out.Line("Required parameter missing");
    return 1;
  }
  if (names.size() > 2) {
    out.Line("Too many parameters - " + names[2]);
    return 1;
  }
  const std::string& source = names[0];
  if (HasWildcards(source) || !plat::Exists(source) || plat::IsDirectory(source)) {
    out.Line("File not found - " + source);
    return Summary(out, 0);
  }
  std::string sourceHost = plat::HostPath(source);
  std::string target = names.size() > 1 ? names[1] : ".";
  if (plat::IsDirectory(target)) target = JoinDos(target, DosNamePart(sourceHost));
  std::string targetHost = plat::HostPath(target);
  if (targetHost.empty()) {
    out.Line("Invalid drive specification");
    return Summary(out, 0);
  }

  if (SameFile(sourceHost, targetHost)) {
    out.Line("File cannot be copied onto itself");
    return Summary(out, 0);
  }
  struct stat st {};
  if (stat(targetHost.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || (plat::GetAttributes(target) & plat::kReadOnly) != 0)) {
    out.Line("Access denied");
    return Summary(out, 0);
  }
  CopyResult r = CopyWholeFile(sourceHost, targetHost, false, false);
  if (r != CopyResult::Ok) {
    out.Line(CopyErrorText(r));
    return Summary(out, 0);
  }
  return Summary(out, 1);
}
