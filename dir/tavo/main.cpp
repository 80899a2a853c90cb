// tavo9x - compare two directories side by side: one row per file name, equal names in
// one row with the newer side highlighted, views of all files, the differences or the
// equal names, and colours of one's own.
//
// Usage:  TAVO9X  source  dest  [/Espec]  [/Espec...]  [/P] [/S] [/D] [/M] [/N]
//
// Both directories are listed through the interpreter's "dir"; the colours live in
// "\tavo.clr" in the root of the current drive. Esc ends the program.
#include <string>

#include "dir/tavo/edition.h"
#include "dir/tavo/screen_loop.h"
#include "dir/tavo/startup.h"
#include "platform/programs.h"
#include "shared/message.h"

int main(int argc, char** argv) {
  const std::string cmd = plat::StartProgram(argc, argv);
  const Edition edition = Tavo9x();
  PaneSession session;
  StartSession(cmd, edition, session);
  MainScreenLoop(session.table, session.state, session.viewList, session.markList, session.sourceDir,
                 session.targetDir, edition);
  SetConsoleColor(session.state);
  EndWithMessage("");
}
