// flob - copy a text file, leaving out each line whose key equals the key of the line
// written before it.
//
// Usage:  FLOB  filename  offset  comparelen  [/N]
//
// The key is comparelen characters (999 when absent) from the 0-based column offset,
// compared without regard to case; on a file sorted by that key this keeps the first
// line of each group. The result goes to the input's base name + ".out" (".tmp" when the
// input's extension is already "out") in the current directory, and is shown with
// "pelk" unless /N (anywhere on the line) is given.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/linekey.h"
#include "shared/message.h"
#include "shared/result.h"
#include "shared/startup.h"
#include "shared/switches.h"
#include "shared/textcase.h"
#include "shared/usage.h"

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables();

  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) ShowUsage(5, {"    Usage:  FLOB  filename  offset  comparelen  [/N]"});

  const bool show = !TakeSwitch(cmd, "/N");

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  int last = ParseCommandLine(cmd, fileSpec, baseName, ext, words);
  if (last < 0 || last > 1) StopWithError(message::kInvalidParameters);
  if (!IsShortFileName(baseName, ext)) StopWithError(message::kInvalidFilename);

  int16_t offset = static_cast<int16_t>(WordValue(words[0]));
  if (static_cast<int16_t>(offset + 1) < 1) StopWithError("Invalid compare offset");
  int16_t compareLength = 999;
  if (last == 1) {
    compareLength = static_cast<int16_t>(WordValue(words[1]));
    if (compareLength < 1) StopWithError("Invalid comparelen");
  }

  int16_t input = 1;
  std::string mode = "S";
  int32_t size = 0;
  OpenNamedFile(input, fileSpec, mode, size);
  if (size == -1) StopWithError(message::kInvalidFilename);
  if (size == 0) StopWithError(message::NotFound(fileSpec));

  const std::string resultName = OutputName(baseName, ext);
  if (show) Say(message::kPleaseStandby);

  constexpr int output = 2;
  OpenResultOrStop(output, resultName);
  std::string_view line;
  KeyRuns runs;
  while (plat::LineInputView(input, line)) {
    const std::string_view key = KeyView(line, static_cast<std::size_t>(offset), static_cast<std::size_t>(compareLength));
    if (runs.Next(key) == KeyRuns::Place::NewKey && !plat::PrintLine(output, line)) StopOnWriteError(resultName);
  }
  if (!plat::CloseAll()) StopOnWriteError(resultName);

  if (show) plat::RunCommand("pelk " + resultName);
  plat::EndProgram(0);
}
