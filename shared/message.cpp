#include "shared/message.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"

namespace {

// The tool's message place, set once at its start.
MessagePlace& Place() {
  static MessagePlace place;
  return place;
}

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
  const int status = exitStatus >= 0 ? exitStatus : (bell ? 1 : 0);
  // An end with an error or an abort keeps no result that has not taken its name.
  if (status != 0) plat::DiscardAll();
  plat::CloseAll();
  plat::SetCursor(6, 1);
  plat::ShowCursor(true);
  plat::EndProgram(status);
}

[[noreturn]] void End(const std::string& text, bool bell, int exitStatus) {
  const MessagePlace& p = Place();
  Show(text, p.column, true, p.parkRow, p.parkColumn, bell, true, exitStatus);
  std::abort();  // not reached: Show ends the program
}

// A file cut by another program while the tool reads it ends the run as a read error.
void StopOnReadError(const std::string& name) { End(message::ErrorReading(name), true, 1); }
const bool readErrorsShown = (plat::SetReadFaultHandler(StopOnReadError), true);

}  // namespace

void ShowMessage(const std::string& text, int column, int parkRow, int parkColumn, bool bell, bool endFlag,
                 int exitStatus) {
  Show(text, column, true, parkRow, parkColumn, bell, endFlag, exitStatus);
}

void ShowMessageOptionalClear(const std::string& text, int column, int parkRow, int parkColumn, bool bell,
                              bool endFlag, int exitStatus) {
  Show(text, column, column >= 0, parkRow, parkColumn, bell, endFlag, exitStatus);
}

void SetMessagePlace(const MessagePlace& place) { Place() = place; }

void Say(const std::string& text) {
  const MessagePlace& p = Place();
  Show(text, p.column, true, p.parkRow, p.parkColumn, false, false, -1);
}

void StopWithError(const std::string& text, bool bell) { End(text, bell, 1); }

void RefuseUnsafeName(const std::string& name) {
  if (!plat::IsCommandSafeName(name)) StopWithError(message::kInvalidFilename);
}

void StopAborted() { End(message::kAborted, false, 1); }

void EndWithMessage(const std::string& text) { End(text, false, 0); }

void StopOnWriteError(const std::string& name) {
  // The result that could not be written never took its name: the file there, if any,
  // is the one from before and stays.
  plat::DiscardAll();
  End(message::ErrorWriting(name), true, 1);
}

std::string message::NotFound(const std::string& name) { return name + " not found"; }

std::string message::ErrorWriting(const std::string& name) { return "Error writing " + name; }

std::string message::ErrorReading(const std::string& name) { return "Error reading " + name; }
