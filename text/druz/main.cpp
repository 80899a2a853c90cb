// druz - count the blank-separated words of a text file.
//
// Usage:  DRUZ  filename
//
// A word is a run of characters other than the blank; tabs and control characters are
// part of words. Lines end at CR LF, LF or CR, and a Ctrl-Z ends the input.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/message.h"
#include "shared/toolframe.h"

namespace {


// The words of one line: each character other than a blank that follows a blank, or
// begins the line, starts one.
uint32_t WordsIn(const std::string& line) {
  uint32_t words = 0;
  bool previousBlank = true;
  for (char c : line) {
    const bool blank = c == ' ';
    words += static_cast<uint32_t>(previousBlank && !blank);
    previousBlank = blank;
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  SetMessagePlace({.column = 5, .parkRow = 25, .parkColumn = 80});
  if (cmd.empty()) EndWithMessage("Usage:  DRUZ  filename");

  // The file name is the only word; any other reads as part of a bad name.
  const ToolCommand command = SplitToolCommand(cmd);
  if (command.count > 0) StopWithError(message::kInvalidFilename);
  CheckFileName(command);
  constexpr int16_t input = 1;
  OpenInputOrStop(input, command.fileSpec, InputMode::Blocks);
  Say(message::kPleaseStandby);

  plat::Close(input);
  plat::Open(input, command.fileSpec, plat::OpenMode::Input);
  uint32_t count = 0;
  std::string line;
  while (plat::LineInput(input, line)) count += WordsIn(line);

  EndWithMessage("Total words in " + command.fileSpec + ": " + std::to_string(count));
}
