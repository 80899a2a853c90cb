// copy source [target] [/a] [/b] [/v] [/y] [/-y]
//
// Copies one file onto a file or into a directory (the current one when no target is
// given). An existing target is overwritten without asking, but never the source itself
// and never a read-only file. The copy is written completely under a temporary name before
// it takes the target's name.
#include <sys/stat.h>

#include "platform/comspec/builtins.h"
#include "platform/filecopy.h"
#include "platform/wildcard.h"
#include "platform/files.h"

namespace {

int Summary(Output& out, int copied) {
  out.Line("        " + std::to_string(copied) + " file(s) copied");
  return copied == 1 ? 0 : 1;
}

}  // namespace

int RunCopy(const Command& c, Output& out) {
  std::optional<std::vector<std::string>> names = NamesOf(c, {"/a", "/b", "/v", "/y", "/-y"}, 1, 2, out);
  if (!names) return 1;
  const std::string& source = (*names)[0];
  if (HasWildcards(source) || !plat::Exists(source) || plat::IsDirectory(source)) {
    out.Line("File not found - " + source);
    return Summary(out, 0);
  }
  std::string sourceHost = plat::HostPath(source);
  std::optional<Place> target = TargetPlace(sourceHost, names->size() > 1 ? (*names)[1] : ".", out);
  if (!target) return Summary(out, 0);
  struct stat st {};
  if (stat(target->host.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || (plat::GetAttributes(target->dos) & plat::kReadOnly) != 0)) {
    out.Line("Access denied");
    return Summary(out, 0);
  }
  CopyResult r = CopyWholeFile(sourceHost, target->host, false, false);
  if (r != CopyResult::Ok) {
    out.Line(CopyErrorText(r));
    return Summary(out, 0);
  }
  return Summary(out, 1);
}
