// tewk - carry out a command file of COPY, MOVE and DELETE lines.
//
// Usage:  tewk  commandfile
//
// Each line is a verb (COPY, MOVE or DELETE, any case), a blank, a source path, and for
// COPY and MOVE a "," and a target path; other lines are skipped. The lines are done in
// order; the first that fails is reported on standard error (operation, path, reason)
// and ends the run with exit status 1, leaving later lines undone.
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "win/tewk/commands.h"

namespace {

// A path as it may be shown: control characters as "?".
std::string Printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return s;
}

[[noreturn]] void Fail(const std::string& operation, const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "tewk: %s %s: %s\n", operation.c_str(), Printable(path).c_str(), reason.c_str());
  plat::EndProgram(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = plat::StartProgram(argc, argv);
  while (!name.empty() && name.back() == ' ') name.pop_back();

  constexpr int input = 1;
  if (name.empty() || !plat::Open(input, name, plat::OpenMode::Input)) Fail("open", name, "File not found");
  std::string line;
  tewk::FileCommandLine command;
  while (plat::LineInput(input, line)) {
    if (!tewk::SplitCommandLine(line, command)) continue;
    if (std::string why = tewk::RunFileCommand(command); !why.empty())
      Fail(command.verb, command.source, why);
  }
  plat::EndProgram(0);
}
