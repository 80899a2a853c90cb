// trovb - replace a text by another of at most its length in any file, in place.
//
// Usage:  TROVB  filename  searchtext  replacetext  [/C]  [/Q]
//
// The file is rewritten block by block and keeps its length: a shorter replacement
// overwrites only the first bytes of each occurrence. Occurrences are taken left to right
// over the original bytes and never overlap; without /C the search ignores case.
#include <cstdint>

#include "platform/files.h"
#include "platform/programs.h"
#include "search/trov/front.h"
#include "search/trov/replace.h"
#include "shared/message.h"

int main(int argc, char** argv) {
  const trov::Command command = trov::ReadCommand(trov::Tool::Block, argc, argv);

  int64_t replacements = 0;
  if (!trov::ReplaceInBlocks(1, command.length, command.replace, replacements)) trov::StopWritingInput(command);
  if (!plat::Close(1)) trov::StopWritingInput(command);

  EndWithMessage("Process completed for: " + command.fileSpec);
}
