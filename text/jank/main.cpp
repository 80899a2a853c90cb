// jank - keep one column of every line of a text file.
//
// Usage:  JANK  filename  offset  length
//
// Each line becomes its characters from the 0-based offset for length characters (to
// the end of the line when length is omitted), without trailing blanks and NULs; a line
// that does not reach the column gives an empty line. The result goes to the input's
// base name + ".out" (".tmp" for an input named *.out) and is shown with "pelk".
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, false, {.numberTables = true});
  if (cmd.empty()) ShowUsage(5, {"    Usage:  JANK  filename  offset  length"});

  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  CheckWordCount(command, 1, 2);
  const LineColumn column = ReadLineColumn(command);

  constexpr int input = 1, output = 2;
  const std::string resultName = OpenInputAndResult(command, InputMode::Lines, input, output).resultName;

  std::string line;
  while (plat::LineInput(input, line)) {
    std::string_view cut;
    if (column.offset < line.size()) cut = std::string_view(line).substr(column.offset, column.length);
    if (!plat::PrintLine(output, WithoutTrailingBlanksAndNuls(cut))) StopOnWriteError(resultName);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  BrowseResult(resultName);
  plat::EndProgram(0);
}
