// oske - remove the comments of a Basic source file.
//
// Usage:  OSKE  filename  [/R  /N]
//
// Every line that holds code is kept without its trailing comment; a comment line is
// kept only when it carries a metacommand ("$INCLUDE:", "OVERLAY:" or "BC:"). Each run of
// blank lines becomes one empty line, none with /R. The result goes to the input's base
// name + ".out" (".tmp" for an input named *.out) and is shown with "pelk", unless /N
// (quiet: no messages, no browser). Tabs are expanded to stops of 8.
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/basic_comment.h"
#include "shared/blank_lines.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/scans.h"
#include "shared/switches.h"
#include "shared/tabs.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

// Whether the comment of a comment line carries a metacommand: its text, after the
// apostrophes, asterisks and blanks that lead it, begins with one.
bool CarriesMetacommand(const std::string& line) {
  int at = ScanPastChar(1, line, " ");
  at = ScanPastChar(at, line, "'");
  at = ScanPastChar(at, line, "*");
  at = ScanPastChar(at, line, " ");
  const std::string text = UpperAsciiCopy(line.substr(static_cast<std::size_t>(at - 1)));
  for (std::string_view command : {"$INCLUDE:", "OVERLAY:", "BC:"})
    if (text.starts_with(command)) return true;
  return false;
}

std::string WithoutTrailingBlanks(std::string s) {
  CutTrailingBlanks(s);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  if (cmd.empty())
    ShowUsage(5, {"    Usage:  OSKE  filename  [/R  /N]", "", "    'filename' must be BASIC source code", "",
                  "    If '/R' specified, remove all blank lines", "    If '/N' specified, don't display messages"});
  const bool removeBlankLines = TakeSwitch(cmd, "/R");
  const bool quiet = TakeSwitch(cmd, "/N");

  const ToolCommand command = SplitToolCommand(cmd);
  if (command.count > 0) StopWithError(message::kInvalidFilename);
  CheckFileName(command);
  constexpr int16_t input = 1;
  constexpr int output = 2;
  OpenInputOrStop(input, command.fileSpec, InputMode::Blocks);
  const std::string resultName = OutputName(command.baseName, command.ext);
  if (!quiet) Say(message::kPleaseStandby);
  plat::Close(input);
  plat::Open(input, command.fileSpec, plat::OpenMode::Input);
  if (!plat::Open(output, resultName, plat::OpenMode::Output)) StopOnWriteError(resultName);

  BlankLines blanks(removeBlankLines);
  std::string line, stripped, code;
  auto keep = [&](const std::string& kept) {
    if ((blanks.Keep() && !plat::PrintLine(output, "")) || !plat::PrintLine(output, kept))
      StopOnWriteError(resultName);
  };
  while (plat::LineInput(input, line)) {
    ExpandTabs(line, 8);
    stripped = line;
    StripBasicComment(stripped);
    code = WithoutTrailingBlanks(stripped);
    if (!code.empty()) keep(code);
    else if (CarriesMetacommand(line)) keep(WithoutTrailingBlanks(line));
    else if (stripped == line) blanks.Blank();  // nothing was blanked: a blank line
    // else a comment line, dropped
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  if (quiet) plat::EndProgram(0);
  BrowseResult(resultName);
  EndWithMessage("OSKE output file: " + resultName);
}
