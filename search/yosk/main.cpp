// yosk - keep only the comment lines of a Basic source file.
//
// Usage:  YOSK  filename  [/R]
//
// A comment line holds nothing but a comment, which an apostrophe outside double quotes
// begins; it is kept whole, its indentation too, and every line with code is dropped.
// Each run of blank lines becomes one empty line, none with /R. The result goes to the
// input's base name + ".out" (".tmp" for an input named *.out) and is shown with "pelk".
// Tabs are expanded to stops of 8.
#include <string>

#include "platform/files.h"
#include "shared/blank_lines.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/tabs.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

// The 0-based position of the apostrophe that begins the line's comment: the first one at
// or after the first non-blank character that stands outside a pair of double quotes
// (paired from the left); none after an unclosed double quote. The line's length when
// there is none.
std::size_t CommentStart(const std::string& line) {
  bool inQuotes = false;
  for (std::size_t i = line.find_first_not_of(' '); i < line.size(); ++i) {
    if (line[i] == '"') inQuotes = !inQuotes;
    else if (line[i] == '\'' && !inQuotes) return i;
  }
  return line.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true);
  SetMessagePlace({.column = 5, .parkRow = 25, .parkColumn = 80});
  if (cmd.empty())
    ShowUsage(5, {"    Usage:  YOSK  filename  [/R]", "", "    'filename' must be BASIC source code", "",
                  "    If '/R' specified, remove all blank lines"});

  ToolCommand command;
  command.count = ParseCommandLineKeepPath(cmd, command.fileSpec, command.baseName, command.ext, command.words) + 1;
  if (command.count > 1) StopWithError(message::kInvalidFilename);
  CheckFileName(command);
  if (command.count == 1 && command.words[0] != "R") StopWithError("Invalid blank line removal parameter");
  const bool removeBlankLines = command.count == 1;
  constexpr int16_t input = 1;
  constexpr int output = 2;
  OpenInputOrStop(input, command.fileSpec, InputMode::LinesWithoutStatus);
  // The name keeps the case typed; the naming rule reads its extension without regard to
  // case, so X.OUT gives X.tmp and never the input itself.
  const std::string resultName = OutputName(command.baseName, command.ext);
  Say(message::kPleaseStandby);
  if (!plat::Open(output, resultName, plat::OpenMode::Output)) StopOnWriteError(resultName);

  BlankLines blanks(removeBlankLines);
  std::string line;
  while (plat::LineInput(input, line)) {
    ExpandTabsSimple(line, 8);
    const std::size_t start = CommentStart(line);
    std::string before = line.substr(0, start);
    CutTrailingBlanks(before);
    if (!before.empty()) continue;  // code
    if (start == line.size()) {
      blanks.Blank();
      continue;
    }
    CutTrailingBlanks(line);
    if ((blanks.Keep() && !plat::PrintLine(output, "")) || !plat::PrintLine(output, line))
      StopOnWriteError(resultName);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  BrowseResult(resultName);
  EndWithMessage("YOSK output file: " + resultName);
}
