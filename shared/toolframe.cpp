#include "shared/toolframe.h"

#include <cstdlib>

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

bool IsPlainFileName(const std::string& baseName, const std::string& ext) {
  return !baseName.empty() && baseName.size() <= 8 && ext.size() <= 3 && ext.find('.') == std::string::npos;
}

void StopAt(const MessagePlace& place, const std::string& text) {
  ShowMessage(text, place.column, place.parkRow, place.parkColumn, true, true, 1);
  std::abort();  // not reached: ShowMessage ends the program
}

int32_t OpenInputOrStop(const MessagePlace& place, int16_t fileNo, const std::string& fileSpec,
                        const std::string& mode, bool withStatus) {
  int32_t size = 0;
  if (withStatus) {
    std::string status = mode;
    OpenNamedFile(fileNo, fileSpec, status, size);
  } else {
    OpenNamedFileNoStatus(fileNo, fileSpec, mode, size);
  }
  if (size == -1) StopAt(place, "Invalid filename");
  if (size == 0) StopAt(place, fileSpec + " not found");
  return size;
}

void ShowStandby(const MessagePlace& place) {
  ShowMessage("Please standby", place.column, place.parkRow, place.parkColumn, false, false);
}

void BrowseResult(const std::string& name) { plat::RunCommand("pelk " + name); }

ToolCommand SplitToolCommand(std::string cmd, Splitter splitter) {
  ToolCommand c;
  const int last = splitter == Splitter::Quotes
                       ? ParseCommandLine(cmd, c.fileSpec, c.baseName, c.ext, c.words)
                       : ParseCommandLineNoQuotes(cmd, c.fileSpec, c.baseName, c.ext, c.words);
  c.count = last + 1;
  return c;
}

void CheckFileName(const MessagePlace& place, const ToolCommand& command) {
  if (!IsPlainFileName(command.baseName, command.ext)) StopAt(place, "Invalid filename");
}

void CheckWordCount(const MessagePlace& place, const ToolCommand& command, int least, int most) {
  if (command.count < least || command.count > most) StopAt(place, "Invalid number of parameters");
}

LineColumn ReadLineColumn(const MessagePlace& place, const ToolCommand& command) {
  LineColumn column;
  const auto offset = static_cast<int16_t>(WordValue(command.words[0]));
  if (offset < 0) StopAt(place, "Invalid offset");
  column.offset = static_cast<std::size_t>(offset);
  if (command.count >= 2) {
    const auto length = static_cast<int16_t>(WordValue(command.words[1]));
    if (length < 0) StopAt(place, "Invalid length");
    column.length = static_cast<std::size_t>(length);
  }
  return column;
}
