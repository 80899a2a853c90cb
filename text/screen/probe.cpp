#include "text/screen/probe.h"

#include <algorithm>
#include <cstdint>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/stop.h"
#include "shared/fileopen.h"
#include "shared/numparse.h"
#include "shared/textcase.h"

int ProbeValue(const std::string& report, const std::string& keyword, int fallback, int low, int high) {
  const std::size_t at = report.find(keyword);
  if (at == std::string::npos) return fallback;
  const std::size_t from = at + keyword.size();
  const std::size_t colon = report.find(':', from), equals = report.find('=', from);
  std::size_t separator = std::string::npos;
  if (colon != std::string::npos && equals != std::string::npos)
    separator = std::max(colon, equals);
  else
    separator = colon != std::string::npos ? colon : equals;
  if (separator == std::string::npos) return fallback;
  std::size_t end = separator + 1;
  while (end < report.size() && report[end] == ' ') ++end;
  while (end < report.size() && report[end] >= '0' && report[end] <= '9') ++end;
  const int value = ParseInt(report.substr(separator + 1, end - separator - 1));
  return value < low ? low : value > high ? high : value;
}

ScreenSize ProbeScreenSize() {
  // Two tools probing in one folder at once would read each other's report (of another
  // terminal, perhaps): the second waits until the first has read and deleted its own.
  plat::RegisterWorkFile("mode.nol");  // claimed, and removed should the run be stopped
  plat::RunCommand("mode con > mode.nol");
  // Without a report (the folder cannot take "mode.nol", the disk is full) the size is
  // the screen's own, so that the tool and the screen agree on one width and height.
  ScreenSize size{std::clamp(plat::ScreenColumns(), 80, 128), std::clamp(plat::ScreenRows(), 25, 50)};
  int16_t number = 0;
  std::string mode = "B";
  int32_t length = 0;
  OpenNamedFile(number, "mode.nol", mode, length);
  if (length > 0) {
    const std::string report = UpperAsciiCopy(plat::ReadBlock(number, 1, length));
    size.columns = ProbeValue(report, "COLUMNS", size.columns, 80, 128);
    size.rows = ProbeValue(report, "LINES", size.rows, 25, 50);
  }
  DeleteWorkFile(number, "mode.nol");
  return size;
}
