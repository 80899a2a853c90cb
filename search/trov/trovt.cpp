// trovt - replace a text by another in every line of a text file.
//
// Usage:  TROV  filename  searchtext  replacetext  [/C]  [/Q]
//
// The lines are written with CR LF to a new file beside the input, which takes the
// input's place in one step once it is complete, so the input is never lost. Occurrences
// are taken left to right and never overlap; a replacement is never searched again.
// Without /C the search ignores case; an empty replacement deletes the occurrences.
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/stop.h"
#include "search/trov/front.h"
#include "search/trov/replace.h"
#include "shared/cmdline.h"
#include "shared/message.h"

namespace {

constexpr int kInput = 1, kResult = 2;

// The work file's name beside the input: the input's folder and `name` (the output naming
// rule's), or, when anything there answers to that name or alias, the first free one of
// base.~01 to base.~99; empty when none is free. An existing file is never taken.
std::string FreeWorkName(const std::string& input, const std::string& name) {
  const std::size_t cut = input.find_last_of("\\:");
  const std::string folder = cut == std::string::npos ? "" : input.substr(0, cut + 1);
  const std::string base = name.substr(0, name.rfind('.'));
  for (int n = 0; n < 100; ++n) {
    const std::string candidate =
        folder + (n == 0 ? name : base + ".~" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    if (!plat::Exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const trov::Command command = trov::ReadCommand(trov::Tool::Line, argc, argv);

  plat::Close(kInput);
  if (!plat::Open(kInput, command.fileSpec, plat::OpenMode::Input)) trov::StopWritingInput(command);
  const std::string work = FreeWorkName(command.fileSpec, OutputName(command.baseName, command.ext));
  if (work.empty()) trov::StopWritingInput(command);
  // Between taking its name and replacing the input the copy is a work file: Ctrl-C or a
  // signal there removes it.
  plat::RegisterWorkFile(work);
  if (!plat::Open(kResult, work, plat::OpenMode::Output)) trov::StopWritingInput(command);

  std::string line, replaced, folded;
  bool ok = true;
  while (ok && plat::LineInput(kInput, line)) {
    trov::ReplaceInLine(line, command.replace, replaced, folded);
    ok = plat::PrintLine(kResult, replaced);
  }
  plat::Close(kInput);
  ok = plat::Close(kResult) && ok;
  if (!ok || !plat::ReplaceFile(work, command.fileSpec)) {
    plat::DeleteFile(work);
    trov::StopWritingInput(command);
  }

  EndWithMessage("Process completed");
}
