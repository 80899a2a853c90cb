// queb - scramble a file in place with up to twelve keys: for each key every byte is
// XORed with eight bits of the key's stream. The same keys, in any order, restore it.
//
// Usage:  QUEB  filename  [key1  key2  ....]
//
// The file lies in the current directory; its name takes part in every key's stream, so
// a renamed file no longer restores. Keys are read as numeric words ("&H10" is 16, a key
// starting with "+" is 0). Afterwards the file is shown with "view".
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/command.h"
#include "cipher/run.h"
#include "platform/programs.h"
#include "shared/cmdline.h"
#include "shared/message.h"
#include "shared/startup.h"
#include "shared/textcase.h"

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  BuildStartupTables();
  CutTrailingBlanks(cmd);
  if (cmd.empty()) EndWithMessage("Usage:  QUEB  filename  [key1  key2  ....]");

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  const int last = ParseCommandLineCaseOnly(cmd, fileSpec, baseName, ext, words);
  if (last < 0 || last > 11) StopWithError(message::kInvalidParameters);
  UpperAscii(fileSpec);
  if (!FirstEditionName(fileSpec)) StopWithError(message::kInvalidFilename);

  CipherRun run(fileSpec, Edition::First);
  ScrambleWithKeys(run, FirstEditionKeys(words, 0, last));

  plat::RunCommand("view " + fileSpec);
  plat::EndProgram(0);
}
