// smop - copy one byte range of a file.
//
// Usage:  SMOP  filename  begin  length
//
// Copies length bytes (to the end of the file when omitted or when the file ends first)
// from the 1-based byte position begin to the input's base name + ".out" (".tmp" for an
// input named *.out), which starts empty. A begin past the end gives an empty result.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, false, {.numberTables = true});
  if (cmd.empty()) ShowUsage(5, {"    Usage:  SMOP  filename  begin  length"});

  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  CheckWordCount(command, 1, 2);
  const int32_t begin = WordValue(command.words[0]);
  if (begin < 1) StopWithError("Invalid begin byte parameter");
  int64_t length = INT64_MAX;
  if (command.count == 2) {
    length = WordValue(command.words[1]);
    if (length < 1) StopWithError("Invalid segment length parameter");
  }

  constexpr int input = 1, output = 2;
  const int32_t size = OpenInputOrStop(input, command.fileSpec, InputMode::Blocks);
  // The segment's end in 64 bits, so that no begin and length overflow it.
  length = std::clamp<int64_t>(length, 0, std::max<int64_t>(int64_t(size) - begin + 1, 0));

  const std::string resultName = OutputName(command.baseName, command.ext);
  DeleteIfExists(output, resultName);
  if (!plat::Open(output, resultName, plat::OpenMode::Binary)) StopOnWriteError(resultName);
  const int64_t pieceSize = std::min<int64_t>(8192, std::max<int64_t>(length, 1));
  std::string piece(static_cast<std::size_t>(pieceSize), '\0');
  for (int64_t done = 0; done < length; done += pieceSize) {
    const int64_t now = std::min(pieceSize, length - done);
    piece.resize(static_cast<std::size_t>(now));
    plat::ReadBlockInto(input, static_cast<int32_t>(begin + done), piece.data(), static_cast<int32_t>(now));
    if (!plat::WriteBlock(output, static_cast<int32_t>(1 + done), piece)) StopOnWriteError(resultName);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  EndWithMessage("File segment extracted to: " + resultName);
}
