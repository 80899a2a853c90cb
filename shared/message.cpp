#include "shared/message.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"

namespace {

void Show(const std::string& text, int column, bool clear, int parkRow, int parkColumn, bool bell,
          bool endFlag, int exitStatus) {
  if (clear) plat::ClearScreen();
  plat::SetCursor(5, std::abs(column));
  plat::ShowCursor(true);
  plat::WriteTty(text);
  if (bell) plat::Beep();
  if (!endFlag) {
    plat::SetCursor(parkRow, parkColumn);
    plat::ShowCursor(false);
    plat::RefreshScreen();
    return;
  }
  plat::CloseAll();
  plat::SetCursor(6, 1);
  plat::ShowCursor(true);
  plat::EndProgram(exitStatus >= 0 ? exitStatus : (bell ? 1 : 0));
}

}  // namespace

void ShowMessage(const std::string& text, int column, int parkRow, int parkColumn, bool bell, bool endFlag,
                 int exitStatus) {
  Show(text, column, true, parkRow, parkColumn, bell, endFlag, exitStatus);
}

void ShowMessageOptionalClear(const std::string& text, int column, int parkRow, int parkColumn, bool bell,
                              bool endFlag, int exitStatus) {
  Show(text, column, column >= 0, parkRow, parkColumn, bell, endFlag, exitStatus);
}

void StopWithError(const std::string& text, int parkRow, int parkColumn, bool bell) {
  Show(text, 5, true, parkRow, parkColumn, bell, true, 1);
  std::abort();  // not reached: Show ends the program
}

void StopOnWriteError(const std::string& name, int parkRow, int parkColumn) {
  plat::CloseAll();
  plat::DeleteFile(name);
  Show("Error writing " + name, 5, true, parkRow, parkColumn, true, true, 1);
  std::abort();  // not reached: Show ends the program
}
