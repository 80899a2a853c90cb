/*
 * Converts elapsed texts to seconds, lays out numbers for the reports and prepares the screen for
 * a speed test.
 */
#include "text/stopwatch/report.h"

#include <cmath>
#include <cstdio>

#include "platform/screen.h"
#include "shared/numparse.h"
#include "shared/startup.h"

// "00:01:02.50" gives 60 + 2 + 0.5 = 62.5. A text shorter than nine characters makes substr throw.
double ElapsedSeconds(const std::string& elapsed) {
  const auto field = [&](std::size_t at) { return ParseInt(elapsed.substr(at, 2)); };
  const double seconds = field(0) * 3600.0 + field(3) * 60.0 + field(6) + field(9) / 100.0;
  return seconds > 0 ? seconds : 0.01;
}

// For 3.14159 in "####.##", snprintf gives "3.14"; its one whole digit against four positions adds
// three spaces. A minus sign takes up a position too.
std::string FormatUsing(double value, const std::string& format) {
  const std::size_t point = format.find('.');
  const int before = static_cast<int>(point == std::string::npos ? format.size() : point);
  const int places = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string s = text;
  const std::size_t dot = s.find('.');
  const int whole = static_cast<int>(dot == std::string::npos ? s.size() : dot);
  if (whole < before) s.insert(0, static_cast<std::size_t>(before - whole), ' ');
  return s;
}

void StartSpeedTest() {
  BuildStartupTables({.numberTables = true, .maxLong = true});
  plat::ClearScreen();
  plat::SetCursor(5, 5);
  plat::ShowCursor(true);
  plat::WriteTty("Please standby");
  plat::RefreshScreen();
}
