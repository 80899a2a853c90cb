// Reading the command line and the usage screen.
#include "dir/tavo/options.h"

#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/textcase.h"

namespace {

// Cuts the blanks at the start.
std::string TrimLeft(const std::string& s) {
  const std::size_t at = s.find_first_not_of(' ');
  return at == std::string::npos ? "" : s.substr(at);
}

// Applies the switch that ends the line; false when the line ends in none.
bool TakeSwitch(std::string& line, CommandOptions& o, bool& conflict) {
  if (line.size() < 2 || line[line.size() - 2] != '/') return false;
  const char letter = line.back();
  switch (letter) {
    case 'P': o.confirmSingle = 0; break;
    case 'S':
      if (o.diffMode != 0) conflict = true;
      o.showSame = -1;
      break;
    case 'D':
    case 'M':
    case 'N': {
      const int16_t mode = letter == 'D' ? 1 : letter == 'M' ? 2 : 3;
      if ((o.diffMode != 0 && o.diffMode != mode) || o.showSame != 0) conflict = true;
      o.diffMode = mode;
      break;
    }
    default: return false;
  }
  line.resize(line.size() - 2);
  CutTrailingBlanks(line);
  return true;
}

}  // namespace

OptionError ReadCommandOptions(std::string line, const Edition& edition, CommandOptions& o) {
  o = CommandOptions{};
  bool conflict = false;
  while (TakeSwitch(line, o, conflict))
    if (conflict) return OptionError::Conflict;

  for (std::size_t at = line.find("/E"); at != std::string::npos; at = line.find("/E")) {
    if (++o.lastExclusion == 10) return OptionError::TooManyExclusions;
    std::size_t from = line.find_first_not_of(' ', at + 2);
    if (from == std::string::npos) from = line.size();
    std::size_t end = line.find_first_of(" /", from);
    if (end == std::string::npos) end = line.size();
    o.exclusions[static_cast<std::size_t>(o.lastExclusion)] = line.substr(from, end - from);
    line = line.substr(0, at) + line.substr(end);
    CutTrailingBlanks(line);
  }

  const char split = edition.split == SpecSplit::FirstComma ? ',' : ' ';
  const std::size_t cut = line.find(split);
  if (cut == std::string::npos) {
    o.source = o.target = line;
  } else {
    o.source = line.substr(0, cut);
    CutTrailingBlanks(o.source);
    o.target = TrimLeft(line.substr(cut + 1));
  }
  return OptionError::None;
}

void ShowUsage(const Edition& edition) {
  const std::string first = "Usage:  " + edition.usageName + "  source  dest  [/Espec]  [/Espec...]    ";
  std::vector<std::string> lines = {first};
  for (const char* sw : {"/P", "/S", "/D", "/M", "/N"}) {
    std::string line = first;
    line.replace(line.size() - 3, 2, sw);
    lines.push_back(line);
  }
  for (const char* text : {"",
                           "If '/Espec' specified, exclude files matching 'spec'",
                           "Up to 10 '/Espec' exclusions may be specified",
                           "",
                           "If '/P' specified, don't prompt on single file copy/delete",
                           "If '/S' specified, show the matching filenames/directories",
                           "If '/D' specified, show the differences for all files/dirs",
                           "If '/M' specified, show differences between matching files",
                           "If '/N' specified, show differences for non-matching files",
                           "",
                           "NOTE: Alt-F1 toggles '/D', '/M', and '/N' difference modes",
                           "      Ctrl-F1 toggles 1-hour and 1-minute difference modes"})
    lines.push_back(text);
  plat::ClearScreen();
  plat::SetCursor(4, 1);
  plat::ShowCursor(true);
  for (const std::string& line : lines) plat::WriteTty((line.empty() ? line : "    " + line) + "\r\n");
  plat::CloseAll();
  plat::EndProgram(0);
}
