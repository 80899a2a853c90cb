// nimb - starts the command interpreter. Given a command, runs it through the interpreter
// and reports the time of day it started, the time it ended and the time it took, to a
// hundredth of a second. Given a number n, takes n MOD 512 + 1 kilobytes from the free
// memory and starts the interpreter for interactive use, so that programs can be tried
// with less memory. Its texts go to standard output, so a redirection captures them.
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/output.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/scans.h"
#include "shared/startup.h"
#include "text/stopwatch/stopwatch.h"

namespace {

// The number's exact value MOD 512, however many digits it has.
int32_t Mod512(const std::string& digits) {
  int32_t k = 0;
  for (char c : digits) k = (k * 10 + (c - '0')) % 512;
  return k;
}

}  // namespace

/// Runs NIMB on its command tail; returns the exit status: 0, or 1 when its own output
/// could not be written (a full disk under a redirection).
int NimbMain(const std::string& tail) {
  BuildStartupTables();
  plat::ClearScreen();
  plat::SetCursor(5, 1);
  plat::ShowCursor(true);
  plat::Output out = plat::Output::Console();

  const std::string parameter = TrimBlanks(tail);
  if (parameter.empty()) {
    out.Line("    Usage:  NIMB  parameters");
    out.Line("");
    out.Line("    If 'parameters' is numeric, allocate that many KB and call DOS shell");
    out.Line("");
    out.Line("    If 'parameters' is non-numeric, call the DOS shell using 'parameters'");
    plat::CloseAll();
    return out.Close() ? 0 : 1;
  }

  out.Line("Please standby");
  std::string start, end, elapsed;
  if (ScanPastDigits(1, parameter) > static_cast<int>(parameter.size())) {  // all digits
    // The reserve stays taken while the interpreter runs; when it does not fit, the
    // interpreter starts all the same, with the memory there is.
    plat::ReserveMemory(int64_t{Mod512(parameter) + 1} * 1024);
    plat::RunCommand("");
  } else {
    // A command that cannot be run is passed over without a report: the time line shows
    // how long the attempt took.
    int32_t loops = 0;
    StartTiming(start, end, elapsed, loops, TickTimeText);
    plat::RunCommand(parameter);
    StopTiming(start, end, elapsed, loops, TickTimeText);
  }
  out.Line("");
  out.Line(start + "  " + end + "  " + elapsed);
  plat::CloseAll();
  return out.Close() ? 0 : 1;
}

int main(int argc, char** argv) {
  const std::string tail = plat::StartProgram(argc, argv);
  plat::EndProgram(NimbMain(tail));
}
