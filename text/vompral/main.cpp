// vompral - a string-copying speed test: 64,000 copies of a text of 10,000 characters,
// timed, and how many times faster this machine was than an 8 MHz PC/AT (434.8357 seconds
// for the same work).
#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/mbf.h"
#include "shared/startup.h"
#include "text/stopwatch/report.h"
#include "text/stopwatch/stopwatch.h"

namespace {

void CopyInPlace(std::string& to, const std::string& from) { std::copy(from.begin(), from.end(), to.begin()); }

// Called through a pointer the optimiser cannot see through, so that every copy is made.
void (*volatile copyText)(std::string&, const std::string&) = CopyInPlace;

}  // namespace

/// Times the work and shows the report.
void RunStringBenchmark() {
  StartSpeedTest();

  // The same text every run: the generator is never seeded.
  std::string a(10000, ' '), b(10000, ' ');
  for (char& c : a) c = CharTable[static_cast<std::size_t>(RandomBelow(255))][0];

  std::string start, end, elapsed;
  int32_t loops = 0;
  StartTiming(start, end, elapsed, loops, ClockTimeText);
  for (int round = 0; round < 32; ++round)
    for (int i = 0; i < 1000; ++i) {
      copyText(b, a);
      copyText(a, b);
    }
  StopTiming(start, end, elapsed, loops, ClockTimeText);

  const double ratio = 434.8357 / ElapsedSeconds(elapsed);
  plat::SetCursor(5, 5);
  plat::WriteTty("Total computation time = " + elapsed + " seconds");
  plat::SetCursor(7, 5);
  plat::WriteTty("Compared to 8mhz PC/AT = " + FormatUsing(ratio, "###.####"));
  plat::CloseAll();
}

int main(int argc, char** argv) {
  plat::StartProgram(argc, argv);
  RunStringBenchmark();
  plat::EndProgram(0);
}
