// woff - write the runs of neighbouring lines of a text file whose keys are equal.
//
// Usage:  WOFF  filename  offset  comparelen
//
// The key is comparelen characters (999 when omitted) from the 0-based column offset,
// compared without regard to case. Every run of two or more lines with one key is
// written whole, in file order, with a line of dashes as long as the run's first line
// between runs. The result goes to the input's base name + ".OUT" (".TMP" for an input
// named *.OUT) and is shown with "pelk".
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/linekey.h"
#include "shared/message.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

int main(int argc, char** argv) {
  SetMessagePlace({5, 25, 80});
  std::string cmd = TakeCommandTail(argc, argv, true);
  if (cmd.empty()) ShowUsage(5, {"    Usage:  WOFF  filename  offset  comparelen"});

  const ToolCommand command = SplitToolCommand(cmd, Splitter::NoQuotes);
  CheckWordCount(command, 1, 2);
  CheckFileName(command);
  const auto offset = static_cast<int16_t>(WordValue(command.words[0], true));
  if (offset < 0) StopWithError("Invalid compare offset");
  int16_t compareLength = 999;
  if (command.count == 2) {
    compareLength = static_cast<int16_t>(WordValue(command.words[1], true));
    if (compareLength < 1) StopWithError("Invalid comparelen");
  }

  constexpr int input = 1, output = 2;
  OpenInputOrStop(input, command.fileSpec, InputMode::LinesWithoutStatus);
  // The line was upper-cased before the split, so the result's name is too.
  const std::string resultName = UpperAsciiCopy(OutputName(command.baseName, command.ext));
  Say(message::kPleaseStandby);
  OpenResult(output, resultName);

  std::string line, key;
  KeyRuns runs;
  bool anyRun = false;
  auto write = [&](const std::string& text) {
    if (!plat::PrintLine(output, text)) StopOnWriteError(resultName);
  };
  while (plat::LineInput(input, line)) {
    KeyOf(line, static_cast<std::size_t>(offset), static_cast<std::size_t>(compareLength), key);
    const KeyRuns::Place at = runs.Next(line, key);
    if (at == KeyRuns::Place::NewKey) continue;
    if (at == KeyRuns::Place::SecondInRun) {
      if (anyRun) write(std::string(runs.RunStart().size(), '-'));
      write(runs.RunStart());
      anyRun = true;
    }
    write(line);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  BrowseResult(resultName);
  plat::EndProgram(0);
}
