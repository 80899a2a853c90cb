// ren name newname
//
// Renames a file or directory within its own directory. An existing name is never
// replaced: the rename is refused with "Duplicate file name or file not found", as it is
// for a missing name. The new name is a name only, without a path.
#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/wildcard.h"
#include "platform/files.h"

int RunRen(const Command& c, Output& out) {
  std::optional<std::vector<std::string>> names = NamesOf(c, {}, 2, 2, out);
  if (!names) return 1;
  const std::string& from = (*names)[0];
  const std::string& newName = (*names)[1];
  if (newName.empty() || newName.find_first_of("\\/:") != std::string::npos) {
    out.Line("Invalid parameter - " + newName);
    return 1;
  }
  if (HasWildcards(from) || HasWildcards(newName) || !plat::Exists(from) ||
      !plat::RenameFile(from, JoinDos(DosDirectoryPart(from), newName))) {
    out.Line("Duplicate file name or file not found");
    return 1;
  }
  return 0;
}
