// quanben - a floating-point speed test: 500,000 rounds of six functions on a running
// value, timed, with the error accumulated on the way and how many times faster this
// machine was than an 8 MHz PC/AT (6800 seconds for the same work).
#include <cmath>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "text/stopwatch/report.h"
#include "text/stopwatch/stopwatch.h"

/// Times the work and shows the report.
void RunNumericBenchmark() {
  StartSpeedTest();

  // Every round is really done: the running value lives in memory the optimiser may not
  // reason about.
  volatile double x = 1;
  std::string start, end, elapsed;
  int32_t loops = 0;
  StartTiming(start, end, elapsed, loops, ClockTimeText);
  for (int round = 0; round < 500; ++round)
    for (int i = 0; i < 1000; ++i) x = std::tan(std::atan(std::exp(std::log(std::sqrt(x * x))))) + 1;
  StopTiming(start, end, elapsed, loops, ClockTimeText);

  const double error = std::fabs(x - 500001);
  const double ratio = 6800 / ElapsedSeconds(elapsed);
  plat::SetCursor(5, 1);
  plat::WriteTty("    Total computation time = " + elapsed + " seconds\r\n\r\n");
  plat::WriteTty("    Total accumulated error\r\n");
  plat::WriteTty("    for 500,000 iterations = " + FormatUsing(error, "#.##########") + "\r\n\r\n");
  plat::WriteTty("    Compared to 8mhz PC/AT = " + FormatUsing(ratio, "####.####") + "\r\n");
  plat::CloseAll();
}

int main(int argc, char** argv) {
  plat::StartProgram(argc, argv);
  RunNumericBenchmark();
  plat::EndProgram(0);
}
