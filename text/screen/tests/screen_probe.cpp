// screen_probe: shows the colours and the frame characters through the direct-video
// writer, echoes the code of every key until Esc, then edits a date field until a key ends
// the edit. For the real-terminal test only.
#include <string>

#include "shared/bits.h"
#include "text/screen/cursor.h"
#include "text/screen/edit_field.h"
#include "text/screen/keyread.h"
#include "text/screen/video.h"

int main() {
  SetRetraceWait(0);
  for (int row = 1; row <= 25; ++row) PrintAt(std::string(80, ' '), row, 1, kBoxColor);
  PrintAt(" Screen probe ", 1, 1, kBaseColor);
  // A frame of code page 437 lines around a marked cell.
  PrintAt(std::string(20, '\xc4'), 3, 2, kBoxColor);
  PrintAt("\xb3 \xfe marked \xfe" + std::string(8, ' ') + "\xb3", 4, 1, kBoxColor);
  PrintAt(std::string(20, '\xc4'), 5, 2, kBoxColor);
  // Background * 16 + foreground: white on blue, red, green; yellow on black; blinking.
  PrintAt(" BLUE ", 7, 1, 0x1F);
  PrintAt(" RED ", 7, 8, 0x4F);
  PrintAt(" GREEN ", 7, 14, 0x2F);
  PrintAt(" YELLOW ", 7, 22, 0x0E);
  PrintAt(" BLINK ", 7, 31, 0xF0);
  std::string codes = "Codes:";
  for (KeyCode code = WaitKeyCode(); code != key::kEsc; code = FlushAndWaitKey()) {
    PrintAt("Last key: " + std::to_string(code) + " read   ", 9, 1, kBaseColor);
    codes += " " + std::to_string(code);
    PrintAt(codes, 10, 1, kBoxColor);
  }
  // A ten-character date field with "/" separators, in overwrite mode.
  std::string options(2, '\0');
  SetBit(options, edit_option::kSeparator1, true);
  std::string date(10, ' ');
  int16_t position = 0, mode = kOverwriteMode;
  PrintAt("Date:", 12, 1, kBoxColor);
  KeyCode ended = EditField(options, date, 12, 7, 0x1F, position, mode);
  PrintAt("Edit ended: " + std::to_string(ended) + " at " + std::to_string(position) + " [" + date + "]", 16, 1,
          kBoxColor);
  PrintAt("Done", 17, 1, kBoxColor);
  LocateCursor(18, 1, 1);
  return 0;
}
