// pelk - browse a text file one screen at a time: page, scroll sideways, search, print a
// range of lines to "pelk.prt", open a command interpreter; F1 switches to a binary view.
//
// Usage:  PELK  filename  [/Bnnn]  [/~Tsearchtext/~T]  [/~Lsearchloc./~L]
//
// The screen size comes from "mode con"; the file is never read whole: a window of it
// slides along as the user moves. Esc ends the browser.
#include <cstdint>
#include <string>
#include <optional>

#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/numparse.h"
#include "shared/startup.h"
#include "shared/switches.h"
#include "text/pelk/pager.h"
#include "text/screen/color.h"
#include "text/screen/cursor.h"
#include "text/screen/keycode.h"
#include "text/screen/probe.h"
#include "text/screen/video.h"
#include "shared/textcase.h"
#include "shared/usage.h"

namespace {


[[noreturn]] void ShowPelkUsage() {
  ShowUsage(5, {
                   "    Usage:  PELK  filename  [/Bnnn]           ",
                   "    Usage:  PELK  filename  [/~Tsearchtext/~T]",
                   "    Usage:  PELK  filename  [/~Lsearchloc./~L]",
                   "",
                   "    If '/B' specified, browse 'filename' in binary mode",
                   "    If '/B' specified, default line width=80 characters",
                   "                       ('nnn' = optional line width)",
                   "    If '/~T.../~T' specified, find 'searchtext' in file",
                   "    If '/~L.../~L' specified, begin search at 'searchloc'",
               });
}

// Cuts the text between `mark` and the next `mark` out of cmd; false when there is no
// first mark. Ends the program with `unclosed` when the second mark is missing.
bool CutMarked(std::string& cmd, const std::string& mark, const std::string& unclosed, std::string& inside) {
  const MarkedSwitch found = TakeMarkedSwitch(cmd, mark, inside);
  if (found == MarkedSwitch::Unclosed) StopWithError(unclosed);
  return found == MarkedSwitch::Taken;
}

// Characters that a command line cannot carry are typed in the search text as codes.
void DecodeSearchText(std::string& text) {
  for (char& ch : text) {
    switch (static_cast<unsigned char>(ch)) {
      case 188: ch = '<'; break;
      case 189: ch = ' '; break;
      case 190: ch = '>'; break;
      case 191: ch = '"'; break;
      case 252: ch = '|'; break;
      case 194: ch = '%'; break;
      case 204: ch = '/'; break;
      case 251: ch = '^'; break;
      case 253: ch = '`'; break;
      default: break;
    }
  }
}

// The screen size as the interpreter's "mode con" reports it (the screen's own without a
// report).
void ProbeScreen(PagerState& state) {
  const auto [columns, rows] = ProbeScreenSize();
  state.screenWidth = columns;
  state.firstCol = 1;
  state.lastCol = columns;
  state.screenRows = rows;
  state.firstRow = 1;
  state.lastRow = rows;
  state.tabWidth = 8;
  Video.bytesPerRow = static_cast<uint16_t>(2 * columns);
  LocateCursor(state.lastRow - 1, state.lastCol - 1, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables({.numberTables = true, .maxLong = true, .wordChars = true});

  PagerRun run;
  PagerState& state = run.state;
  SetRetraceWait(0);
  plat::SetTextAttribute(kBaseColor);
  state.boxAttr = (kBaseColor % 8) * 16 + kBaseColor / 16;
  state.textAttr = kBaseColor;
  CutTrailingBlanks(cmd);
  if (cmd.empty()) ShowPelkUsage();

  std::string searchText;
  std::string location;
  if (CutMarked(cmd, "/~T", "Search text end position not specified", searchText)) {
    state.searchLoc = 1;
    if (CutMarked(cmd, "/~L", "Search location end position not specified", location))
      state.searchLoc = ParseLong(location);
  }
  DecodeSearchText(searchText);

  state.binaryMode = false;
  if (const std::optional<std::string> width = TakeSwitchTail(cmd, "/B", 3)) {
    state.binaryWidth = ParseInt(*width);
    state.binaryMode = true;
  }

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  const int last = ParseCommandLine(cmd, fileSpec, baseName, ext, words);
  if (!IsShortFileName(baseName, ext) || last >= 0) StopWithError(message::kInvalidFilename + ": " + fileSpec);

  ProbeScreen(state);

  for (;;) {
    if (state.binaryMode) {
      state.bufLen = 2 * state.screenWidth * state.screenRows;
      state.key = key::kHome;
      if (state.binaryWidth == 0) state.binaryWidth = 80;
      if (state.binaryWidth < 4 || state.binaryWidth > 12500 / state.screenRows)
        StopWithError("Line width must be from 4 to (12,500 / screensize) bytes");
    } else {
      state.bufLen = 500 * state.screenRows;
      state.key = searchText.empty() ? key::kHome : key::kF3;
    }
    const int endKey = PageFile(run, fileSpec, searchText);
    state.binaryMode = !state.binaryMode;
    searchText.clear();
    if (endKey == key::kEsc) {
      plat::SetTextAttribute(kBaseColor);
      EndWithMessage("");
    }
  }
}
