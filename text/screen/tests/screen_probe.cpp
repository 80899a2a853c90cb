// screen_probe: shows the colours and the frame characters through the direct-video
// writer, then echoes the code of every key until Esc. For the real-terminal test only.
#include <string>

#include "text/screen/cursor.h"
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
  PrintAt("Done", 12, 1, kBoxColor);
  LocateCursor(13, 1, 1);
  return 0;
}
