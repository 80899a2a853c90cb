/*
 * The common steps of a command-line tool: fetch and split the command, check its words, open
 * input and result, and show the result. ToolCommand carries the split command from step to step.
 * Failures end in a stop routine with a message, so the callers get no error codes to test.
 */
#include "shared/toolframe.h"

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/textcase.h"

std::string TakeCommandTail(int argc, char** argv, bool upper, const StartupTableSet& tables) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables(tables);
  CutTrailingBlanks(cmd);
  if (upper) UpperAscii(cmd);
  return cmd;
}

ToolCommand SplitToolCommand(std::string cmd, Splitter splitter) {
  ToolCommand c;
  const int last = splitter == Splitter::Quotes
                       ? ParseCommandLine(cmd, c.fileSpec, c.baseName, c.ext, c.words)
                       : ParseCommandLineNoQuotes(cmd, c.fileSpec, c.baseName, c.ext, c.words);
  // The splitter gives the index of the last word, so a last index of 1 means two words.
  c.count = last + 1;
  return c;
}

void CheckFileName(const ToolCommand& command) {
  if (!IsShortFileName(command.baseName, command.ext)) StopWithError(message::kInvalidFilename);
}

// Both limits are inclusive.
void CheckWordCount(const ToolCommand& command, int least, int most) {
  if (command.count < least || command.count > most) StopWithError(message::kInvalidParameters);
}

int32_t OpenInputOrStop(int16_t fileNo, const std::string& fileSpec, InputMode mode) {
  int32_t size = 0;
  if (mode == InputMode::LinesWithoutStatus) {
    OpenNamedFileNoStatus(fileNo, fileSpec, "S", size);
  } else {
    std::string status = mode == InputMode::Lines ? "S" : "B";
    OpenNamedFile(fileNo, fileSpec, status, size);
  }
  // The opener reports through size: -1 is a bad name and 0 counts as not found, so a returned
  // size is neither.
  if (size == -1) StopWithError(message::kInvalidFilename);
  if (size == 0) StopWithError(message::NotFound(fileSpec));
  return size;
}

void OpenResult(int output, const std::string& name) {
  if (!plat::Open(output, name, plat::OpenMode::Output)) StopOnWriteError(name);
}

// The input is opened first, so a bad or missing input stops the tool before the result file is
// created or emptied.
InputAndResult OpenInputAndResult(const ToolCommand& command, InputMode mode, int16_t input, int output) {
  InputAndResult opened;
  opened.size = OpenInputOrStop(input, command.fileSpec, mode);
  opened.resultName = OutputName(command.baseName, command.ext);
  OpenResult(output, opened.resultName);
  Say(message::kPleaseStandby);
  return opened;
}

LineColumn ReadLineColumn(const ToolCommand& command) {
  LineColumn column;
  const auto offset = static_cast<int16_t>(WordValue(command.words[0]));
  // The sign is tested before the conversion to size_t, which would turn -1 into a huge offset.
  if (offset < 0) StopWithError("Invalid offset");
  column.offset = static_cast<std::size_t>(offset);
  // Without a second word the length keeps the default that LineColumn gives it.
  if (command.count >= 2) {
    const auto length = static_cast<int16_t>(WordValue(command.words[1]));
    if (length < 0) StopWithError("Invalid length");
    column.length = static_cast<std::size_t>(length);
  }
  return column;
}

void BrowseResult(const std::string& name) { plat::RunCommand("pelk " + name); }
