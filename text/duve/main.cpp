// duve - re-case the words in a column of every line of a text file (proper names).
//
// Usage:  DUVE  filename  offset  length  [/a]
//
// In the column (length characters from the 0-based offset, to the end of the line when
// length is omitted) each word gets a capital first letter and small other letters; a
// word starts at the column's start and after a blank or "\". With /a a column that
// holds capitals and no small letter (an acronym) stays as read, and its line is listed
// in the log, the input's base name + ".log". The result goes to the input's base name
// + ".out" (".tmp" for an input named *.out) and is shown with "pelk", the log too when
// it lists a line.
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/switches.h"
#include "shared/toolframe.h"
#include "shared/usage.h"
#include "text/duve/recase.h"

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  if (cmd.empty())
    ShowUsage(5, {"    Usage:  DUVE  filename  offset  length  [/a]", "", "    If '/a' specified, do not redo substring cases",
                  "    if the entire substring is uppercase (acronyms)"});
  const bool keepAcronyms = TakeSwitch(cmd, "/A");

  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  CheckWordCount(command, 1, 2);
  const LineColumn column = ReadLineColumn(command);

  constexpr int input = 1, output = 2, log = 3;
  OpenInputOrStop(input, command.fileSpec, InputMode::Lines);
  const std::string resultName = OutputName(command.baseName, command.ext);
  const std::string logName = command.baseName + ".log";
  // The log is emptied at the start: it must not be the input.
  if (std::error_code error; std::filesystem::equivalent(plat::HostPath(command.fileSpec), plat::HostPath(logName), error))
    StopWithError(command.fileSpec + " is the log file");
  OpenResult(output, resultName);
  OpenResult(log, logName);
  Say(message::kPleaseStandby);

  bool logged = false;
  std::string line, recased;
  while (plat::LineInput(input, line)) {
    recased = line;
    const RecaseCount count = RecaseColumn(recased, column);
    if (keepAcronyms && count.capitals > 0 && count.smalls == 0) {
      if (!logged && !(plat::PrintLine(log, "Lines NOT re-cased") && plat::PrintLine(log, "------------------") &&
                       plat::PrintLine(log, "")))
        StopOnWriteError(logName);
      logged = true;
      if (!plat::PrintLine(output, line)) StopOnWriteError(resultName);
      if (!plat::PrintLine(log, line)) StopOnWriteError(logName);
    } else if (!plat::PrintLine(output, recased)) {
      StopOnWriteError(resultName);
    }
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  BrowseResult(resultName);
  if (logged) BrowseResult(logName);
  plat::EndProgram(0);
}
