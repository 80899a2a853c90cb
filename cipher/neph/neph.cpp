// neph - encipher or decipher a file in place with up to twelve keys. The first key puts
// a bit mask over the file; each key adds a layer that cuts the file's bits into chunks
// of its stream's lengths and puts each chunk's bits into its stream's order.
//
// Usage:  NEPH(v4.3)  filename  [/e /d]  [key1  key2  ....]
//
// Deciphering takes the same keys in the same order as enciphering; the file's name takes
// part in every key's stream, so a renamed file no longer deciphers. Keys are read as
// numeric words ("&H10" is 16, a key starting with "+" is 0); a thirteenth is ignored.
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
  if (cmd.empty()) EndWithMessage("Usage:  NEPH(v4.3)  filename  [/e /d]  [key1  key2  ....]");
  // The splitter turns every "/" into a blank, so the operation's slash is looked for in
  // the tail as it came.
  const bool slashGiven = cmd.find('/') != std::string::npos;

  std::string fileSpec, baseName, ext;
  std::vector<std::string> words(13);
  const int last = ParseCommandLineCaseOnly(cmd, fileSpec, baseName, ext, words);
  if (last < 1) StopWithError(message::kInvalidParameters);
  if (!slashGiven) StopWithError(cipher_message::kInvalidOperation);
  UpperAscii(fileSpec);
  std::string operation = words[0];
  UpperAscii(operation);
  if (operation != "E" && operation != "D" && operation != "ED") StopWithError(cipher_message::kInvalidOperation);
  if (!FirstEditionName(fileSpec)) StopWithError(message::kInvalidFilename);

  CipherRun run(fileSpec, Edition::First);
  CipherWithKeys(run, FirstEditionKeys(words, 1, last), operation != "D");

  EndWithMessage(cipher_message::kComplete);
}
