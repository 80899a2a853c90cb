// mode [con[:]]      the status report of the console: its columns and lines
// mode co80[,lines]  colour text mode 3, the screen cleared (with the given number of lines)
#include <cctype>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/screen.h"

namespace {

void StatusReport(Output& out) {
  out.Text("\r\nStatus for device CON:\r\n----------------------\r\n");
  out.Line("Columns=" + std::to_string(plat::ScreenColumns()));
  out.Line("Lines=" + std::to_string(plat::ScreenRows()));
  out.Text("\r\nCode page operation not supported on this device\r\n");
}

// "co80" or "co80," followed by a number of lines from 25 to 50.
bool ColourMode(const std::string& word) {
  if (word == "co80") {
    plat::SetVideoMode(3);
    return true;
  }
  if (!word.starts_with("co80,") || word.size() == 5 || word.size() > 7) return false;
  int lines = 0;
  for (char ch : word.substr(5)) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    lines = lines * 10 + (ch - '0');
  }
  if (lines < 25 || lines > 50) return false;
  plat::SetVideoMode(3);
  plat::SetScreenSize(80, lines);
  return true;
}

}  // namespace

int RunMode(const Command& c, Output& out) {
  std::string device = c.words.empty() ? "con" : LowerCase(c.words[0]);
  if ((device == "con" || device == "con:") && c.words.size() <= 1) {
    StatusReport(out);
    return 0;
  }
  if (c.words.size() == 1 && ColourMode(device)) return 0;
  out.Line("Invalid parameter - " + c.words.back());
  return 1;
}
