// Reading the command line and the usage screen.
#include "dir/tavo/options.h"

#include <string_view>
#include <vector>

#include "shared/switches.h"
#include "shared/textcase.h"
#include "shared/usage.h"

namespace {

// Cuts the blanks at the start.
std::string TrimLeft(const std::string& s) {
  const std::size_t at = s.find_first_not_of(' ');
  return at == std::string::npos ? "" : s.substr(at);
}

const std::string_view kSwitches[] = {"/P", "/S", "/D", "/M", "/N"};

// Applies one switch taken from the end of the line; false when it conflicts with the
// switches taken before it.
bool ApplySwitch(char letter, CommandOptions& o) {
  switch (letter) {
    case 'P': o.confirmSingle = 0; return true;
    case 'S':
      o.showSame = -1;
      return o.diffMode == 0;
    default: {
      const int16_t mode = letter == 'D' ? 1 : letter == 'M' ? 2 : 3;
      const bool fits = (o.diffMode == 0 || o.diffMode == mode) && o.showSame == 0;
      o.diffMode = mode;
      return fits;
    }
  }
}

}  // namespace

OptionError ReadCommandOptions(std::string line, const Edition& edition, CommandOptions& o) {
  o = CommandOptions{};
  // Switches count only at the end of the line, in any order.
  for (std::string_view sw = TakeTrailingSwitch(line, kSwitches); !sw.empty(); sw = TakeTrailingSwitch(line, kSwitches))
    if (!ApplySwitch(sw[1], o)) return OptionError::Conflict;

  for (auto spec = TakeSwitchValue(line, "/E"); spec; spec = TakeSwitchValue(line, "/E")) {
    if (++o.lastExclusion == 10) return OptionError::TooManyExclusions;
    o.exclusions[static_cast<std::size_t>(o.lastExclusion)] = *spec;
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

void ShowUsageScreen(const Edition& edition) {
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
  for (std::string& line : lines)
    if (!line.empty()) line = "    " + line;
  ShowUsage(4, lines);
}
