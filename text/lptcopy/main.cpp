// lptcopy - copy a text file to the printer device "lpt1".
//
// Usage:  LPTCOPY  filename
//
// Lines go to the printer as they are, each ending in CR LF (a lone LF becomes CR LF); a
// Ctrl-Z byte ends the file. Nothing is added. The tool shows no message: it ends with
// status 0 after printing the whole file, and with status 1, having printed nothing,
// without a file name or when the file or the printer cannot be opened, or when a write
// to the printer fails.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/files.h"
#include "platform/programs.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = plat::StartupArguments(plat::StartProgram(argc, argv));
  constexpr int input = 1, printer = 2;
  if (args.empty() || !plat::Open(input, args[0], plat::OpenMode::BinaryReadOnly)) plat::EndProgram(1);
  if (!plat::Open(printer, "lpt1", plat::OpenMode::Output)) plat::EndProgram(1);

  // The file as text: a Ctrl-Z byte ends it, a line feed goes out as CR LF whether a CR
  // came before it or not, every other byte as it is.
  const int32_t length = plat::FileLength(input);
  constexpr int32_t kPiece = 1 << 16;
  std::string block(kPiece, '\0'), out;
  bool ok = true, ended = false, crPending = false;
  for (int32_t at = 0; ok && !ended && at < length; at += kPiece) {
    const int32_t n = std::min(kPiece, length - at);
    plat::ReadBlockInto(input, at + 1, block.data(), n);
    out.clear();
    for (int32_t i = 0; i < n && !ended; ++i) {
      const char c = block[static_cast<std::size_t>(i)];
      if (c == '\x1a') {
        ended = true;
      } else if (c == '\n') {
        out += crPending ? "\n" : "\r\n";
      } else {
        out += c;
      }
      crPending = c == '\r';
    }
    ok = plat::PrintText(printer, out);
  }
  if (!plat::Close(printer)) ok = false;
  plat::Close(input);
  plat::EndProgram(ok ? 0 : 1);
}
