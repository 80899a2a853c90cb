#include "cipher/console.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"

namespace console {

bool ReadBlockAt(char* buffer, int32_t position, int32_t count, int file) {
  return plat::ReadBlockInto(file, position + 1, buffer, count) == count;
}

bool WriteBlockAt(const char* buffer, int32_t position, int32_t count, int file) {
  return plat::WriteBlock(file, position + 1, std::string_view(buffer, static_cast<std::size_t>(count)));
}

unsigned VideoSegment() { return plat::VideoMode() == 7 ? 0xB000 : 0xB800; }

void ClearScreenAttr(uint8_t attribute) {
  const std::string blanks(80, ' ');
  for (int row = 0; row < 25; ++row) PutTextAt(blanks, row, 0, attribute);
}

void SetCursor(int row, int column, int shape) {
  plat::SetCursor(row + 1, column + 1);
  if (shape != 0) plat::SetCursorShape(13 - shape, 12);
}

void PutTextAt(const std::string& text, int row, int column, uint8_t attribute) {
  // The platform's video memory is found by the same segment rule; the offset row × 160
  // + column × 2 is the 1-based cell (row + 1, column + 1) of the 80-column screen.
  plat::PutText(row + 1, column + 1, text, attribute);
}

void ShowMessageOptionalClear(const std::string& text, int column, int parkRow, int parkColumn, bool bell,
                              bool endFlag) {
  if (column >= 0) ClearScreenAttr(7);
  PutTextAt(text, 4, std::abs(column), 7);
  if (bell) plat::Beep();
  if (!endFlag) {
    SetCursor(parkRow, parkColumn, 0);
    plat::RefreshScreen();
    return;
  }
  SetCursor(5, 0, 0);
  const int status = bell ? 1 : 0;
  // An end with an error keeps no result that has not taken its name.
  if (status != 0) plat::DiscardAll();
  plat::CloseAll();
  plat::EndProgram(status);
}

void StopWithError(const std::string& text) {
  ShowMessageOptionalClear(text, 4, 24, 79, true, true);
  std::abort();  // not reached
}

}  // namespace console
