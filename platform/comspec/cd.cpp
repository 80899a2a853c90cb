// cd [directory]    chdir [directory]
//
// Without a directory shows the current one; otherwise makes it current.
#include "platform/comspec/builtins.h"
#include "platform/files.h"

int RunCd(const Command& c, Output& out) {
  if (c.words.empty()) {
    out.Line(plat::CurrentDirectory());
    return 0;
  }
  if (c.words.size() > 1) {
    out.Line("Too many parameters - " + c.words[1]);
    return 1;
  }
  if (!plat::IsDirectory(c.words[0]) || !plat::ChangeDirectory(c.words[0])) {
    out.Line("Invalid directory");
    return 1;
  }
  return 0;
}
