// jankb - write one field of every fixed-length record of a binary file as a text line.
//
// Usage:  JANKB  filename  recordlen  offset  length
//
// Every whole record of recordlen bytes gives one line of exactly length characters
// (recordlen when omitted): its bytes from the 0-based offset, padded with blanks where
// the record ends first, each byte below 32 written as ".". A shorter piece at the end of
// the file is not read. The result goes to the input's base name + ".out" (".tmp" for an
// input named *.out) and is shown with "pelk".
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, false, {.numberTables = true});
  if (cmd.empty())
    ShowUsage(5, {"    Usage:  JANKB  filename  recordlen  offset  length"});

  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  CheckWordCount(command, 2, 3);
  const auto recordLength = static_cast<int16_t>(WordValue(command.words[0]));
  if (recordLength < 2 || recordLength > 9999) StopWithError("Invalid recordlen");
  const auto offset = static_cast<int16_t>(WordValue(command.words[1]));
  if (offset < 0 || offset > 9998) StopWithError("Invalid offset");
  int16_t length = recordLength;
  if (command.count == 3) {
    length = static_cast<int16_t>(WordValue(command.words[2]));
    if (length < 1 || length > 9999) StopWithError("Invalid length");
  }

  constexpr int input = 1, output = 2;
  const auto [size, resultName] = OpenInputAndResult(command, InputMode::Blocks, input, output);

  std::string record(static_cast<std::size_t>(recordLength), '\0');
  std::string field(static_cast<std::size_t>(length), ' ');
  for (int64_t position = 1; position + recordLength - 1 <= size; position += recordLength) {
    plat::ReadBlockInto(input, static_cast<int32_t>(position), record.data(), recordLength);
    for (int16_t i = 0; i < length; ++i) {
      const int at = offset + i;
      const auto byte = at < recordLength ? static_cast<unsigned char>(record[static_cast<std::size_t>(at)]) : ' ';
      field[static_cast<std::size_t>(i)] = byte < 32 ? '.' : static_cast<char>(byte);
    }
    if (!plat::PrintLine(output, field)) StopOnWriteError(resultName);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  BrowseResult(resultName);
  plat::EndProgram(0);
}
