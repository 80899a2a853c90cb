// platform_demo - a test-only program that exercises the platform layer as a tool does.
//
// Usage:  platform_demo              draws a coloured frame and echoes key codes until "q"
//         platform_demo parent       reads a key, starts COMSPEC with "child" in /, reads a key
//         platform_demo poll         polls until a key comes and shows it
//         platform_demo flush        waits a second, discards the keys typed, reads one
//         platform_demo /C words     (as COMSPEC) reads a key and shows its command tail
#include <unistd.h>

#include <string>

#include "platform/keys.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/stop.h"

namespace {

void Line(const std::string& text) { plat::WriteTty(text + "\r\n"); }

void Interactive() {
  plat::ClearScreen();
  // A frame in box characters, yellow on blue, with the control glyphs inside.
  plat::PutText(1, 1, "\xDA" + std::string(20, '\xC4') + "\xBF", 0x1E);
  plat::PutText(2, 1, "\xB3 demo \x01\x02\x03 \x1B[31m \xFE    \xB3", 0x1E);
  plat::PutText(3, 1, "\xC0" + std::string(20, '\xC4') + "\xD9", 0x1E);
  plat::PutText(5, 1, "keys?", 0x07);
  for (int count = 1;; ++count) {
    int key = plat::WaitKey();
    // q ends it, and so does Ctrl-C (which a tool sees as the Esc that this one counts).
    if (key == 'q' || plat::StopPending() != plat::StopRequest::None) break;
    std::string text = "key " + std::to_string(count) + ": " + std::to_string(key);
    text.resize(20, ' ');
    plat::PutText(6, 1, text, 0x07);
  }
  plat::PutText(7, 1, "bye", 0x70);
  plat::SetCursor(9, 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::string tail = plat::StartProgram(argc, argv);
  if (tail.empty()) {
    Interactive();
  } else if (tail == "poll") {
    plat::WriteTty("polling\r\n");
    int key = 0;
    while ((key = plat::PollKey()) == 0) usleep(1000);
    Line("polled " + std::to_string(key));
  } else if (tail == "flush") {
    plat::WriteTty("type now\r\n");
    plat::RefreshScreen();
    sleep(1);
    plat::FlushKeys();
    Line("flushed");
    plat::RefreshScreen();
    Line("then " + std::to_string(plat::WaitKey()));
  } else if (tail == "parent") {
    Line("parent key " + std::to_string(plat::WaitKey()));
    // The started program runs elsewhere, as after a "cd" in the interpreter.
    if (chdir("/") != 0) return 1;
    bool ran = plat::RunCommand("child \"two words\"") >= 0;
    Line("parent key " + std::to_string(plat::WaitKey()) + (ran ? " ran" : " not run"));
  } else {
    Line("child key " + std::to_string(plat::WaitKey()) + " tail " + tail);
  }
  plat::EndProgram(0);
}
