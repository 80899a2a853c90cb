// vemb - remove one column from every line of a text file.
//
// Usage:  VEMB  filename  offset  length
//
// Each line keeps its first offset characters and what follows the column of length
// characters (the column runs to the end of the line when length is omitted), without
// trailing blanks and NULs. The result goes to the input's base name + ".out" (".tmp"
// for an input named *.out) and is shown with "pelk".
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
  if (cmd.empty()) ShowUsage(5, {"    Usage:  VEMB  filename  offset  length"});

  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  CheckWordCount(command, 1, 2);
  const LineColumn column = ReadLineColumn(command);

  constexpr int input = 1, output = 2;
  const std::string resultName = OpenInputAndResult(command, InputMode::Lines, input, output).resultName;

  std::string line;
  while (plat::LineInput(input, line)) {
    const std::string_view whole(line);
    std::string_view head = whole.substr(0, column.offset), tail;
    // The column's end, counted without overflow: a length to the end leaves no tail.
    if (column.length != std::string::npos && column.offset < whole.size() &&
        column.length < whole.size() - column.offset)
      tail = WithoutTrailingBlanksAndNuls(whole.substr(column.offset + column.length));
    if (tail.empty()) head = WithoutTrailingBlanksAndNuls(head);
    if (!plat::PrintText(output, head) || !plat::PrintLine(output, tail)) StopOnWriteError(resultName);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  BrowseResult(resultName);
  plat::EndProgram(0);
}
