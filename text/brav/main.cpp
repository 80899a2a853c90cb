// brav - count the lines of a text file and its longest line, and show how it would print
// on 11-inch and 14-inch paper in portrait and in landscape.
//
// Usage:  BRAV  filename
//
// A CR, a CR LF or an LF alone ends a line; a last line without a break counts when it
// holds a character above the blank, and is measured to its last such character. Esc
// during the count ends the run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/message.h"
#include "shared/search.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

// Lines per page at three densities: portrait 11-inch, portrait 14-inch, landscape.
constexpr std::array<std::array<int32_t, 3>, 3> kCapacity{{{56, 80, 100}, {73, 104, 130}, {42, 60, 75}}};

// How the file prints in one portrait height and in landscape.
struct PageLayout {
  std::array<int32_t, 2> linesPerPage{};  ///< portrait, landscape
  std::array<std::string, 2> lpiText;     ///< lines per inch, two decimals
  std::array<std::string, 3> cpiText;     ///< characters per inch: portrait, landscape 11", 14"
};

// n \ d, plus 1 when there is a remainder.
int32_t Ceiling(int32_t n, int32_t d) { return n / d + (n % d != 0 ? 1 : 0); }

// The lines per page of one orientation: the balanced lines per page at the three
// densities, the middle one unless it is below the first density's capacity.
int32_t LinesPerPage(int32_t lines, const std::array<int32_t, 3>& capacity) {
  std::array<int32_t, 3> lpp{};
  for (std::size_t k = 0; k < 3; ++k) {
    const int32_t pages = Ceiling(lines, capacity[k]);
    lpp[k] = pages == 0 ? 0 : Ceiling(lines, pages);
  }
  std::sort(lpp.begin(), lpp.end());
  int32_t chosen = lpp[1];
  if (chosen < capacity[0]) chosen = lpp[2];
  return std::max(chosen, capacity[0]);
}

// An integer with "." before its last `decimals` digits.
std::string WithPoint(long value, std::size_t decimals) {
  std::string digits = std::to_string(value);
  return digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
}

PageLayout ComputePageLayout(int32_t lines, int32_t maxLen, bool paper14) {
  PageLayout layout;
  layout.linesPerPage[0] = LinesPerPage(lines, kCapacity[paper14 ? 1 : 0]);
  layout.linesPerPage[1] = LinesPerPage(lines, kCapacity[2]);
  layout.lpiText[0] = WithPoint(std::lrint(layout.linesPerPage[0] * (paper14 ? 7.7 : 10.0)), 2);
  // Landscape: lines per page / 7.5 in hundredths, from thirds.
  const int32_t q = layout.linesPerPage[1] / 3, r = layout.linesPerPage[1] % 3;
  layout.lpiText[1] = WithPoint((4 * q + r) * 10 + (r == 1 ? 3 : r == 2 ? 7 : 0), 2);
  const double divisors[] = {0.8, 1.06, 1.36};
  for (std::size_t i = 0; i < 3; ++i)
    layout.cpiText[i] = WithPoint(std::lrint(std::clamp(maxLen / divisors[i], 120.0, 299.0)), 1);
  return layout;
}

// Where the last line stands when it has no break of its own: its length up to its last
// character above the blank, or -1 when the file ends with a break (or only blanks and
// control characters follow the last one). A lone LF is a break as a CR is.
int32_t UnbrokenLastLine(int fileNo, int32_t length) {
  constexpr int32_t kPiece = 5000;
  int64_t lastPrintable = -1;  // its 1-based position
  std::string piece;
  for (int64_t end = length; end > 0; end -= kPiece) {
    const int64_t start = std::max<int64_t>(end - kPiece, 0);
    piece = plat::ReadBlock(fileNo, static_cast<int32_t>(start + 1), static_cast<int32_t>(end - start));
    for (int64_t i = end - start; i-- > 0;) {
      const auto c = static_cast<unsigned char>(piece[static_cast<std::size_t>(i)]);
      if (c == '\r' || c == '\n')
        return lastPrintable < 0 ? -1 : static_cast<int32_t>(lastPrintable - (start + i + 1));
      if (c > 32 && lastPrintable < 0) lastPrintable = start + i + 1;
    }
  }
  return lastPrintable < 0 ? -1 : static_cast<int32_t>(lastPrintable);
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true, .wordChars = true});
  if (cmd.empty()) ShowUsage(5, {"    Usage:  BRAV  filename"});
  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  if (command.count > 0) StopWithError(message::kInvalidFilename);
  constexpr int file = 1;
  const int32_t length = OpenInputOrStop(file, command.fileSpec, InputMode::Blocks);

  SearchState state;
  state.caseSensitive = true;
  state.countLines = true;
  state.fileNum = file;
  state.fileLen = length;
  if (const int32_t last = UnbrokenLastLine(file, length); last >= 0) {
    state.lineNo = 1;
    state.maxLineLen = last;
  } else {
    state.lineNo = 0;
  }

  Say(message::kPleaseStandby);
  std::string buffer(static_cast<std::size_t>(std::clamp<int64_t>(plat::MemoryLeft(0, 4096) / 2, 64, int64_t{1} << 30)), ' ');
  std::string text = "qqzqqzqq";
  // The text only drives the count: a hit is passed over, so the whole file is counted.
  do {
    if (SearchNext(state, buffer, text) == kSearchEscape) ShowMessage("Esc pressed - Program aborted", 5, 24, 79, false, true, 1);
    if (state.pos > 0) ++state.pos;
  } while (state.pos > 0);
  const int32_t lines = state.lineNo, maxLen = state.maxLineLen;

  const PageLayout tall = ComputePageLayout(lines, maxLen, true), letter = ComputePageLayout(lines, maxLen, false);
  auto pages = [&](int32_t perPage) { return std::to_string(Ceiling(lines, perPage)); };
  const std::string inch = "\"";
  const std::string report[] = {
      "    Total lines in file: " + std::to_string(lines), "",
      "    Maximum line length: " + std::to_string(maxLen), "",
      "    Page size portrait 11" + inch + " : " + std::to_string(letter.linesPerPage[0]),
      "    Total no. of pages 11" + inch + " : " + pages(letter.linesPerPage[0]),
      "    Lines per inch     11" + inch + " : " + letter.lpiText[0],
      "    Characters per inch    : " + letter.cpiText[0], "",
      "    Page size portrait 14" + inch + " : " + std::to_string(tall.linesPerPage[0]),
      "    Total no. of pages 14" + inch + " : " + pages(tall.linesPerPage[0]),
      "    Lines per inch     14" + inch + " : " + tall.lpiText[0],
      "    Characters per inch    : " + tall.cpiText[0], "",
      "    Page size landscape    : " + std::to_string(letter.linesPerPage[1]),
      "    Total no. of pages     : " + pages(letter.linesPerPage[1]),
      "    Lines per inch         : " + letter.lpiText[1],
      "    Characters per inch 11" + inch + ": " + letter.cpiText[1],
      "    Characters per inch 14" + inch + ": " + letter.cpiText[2],
  };
  plat::ClearScreen();
  plat::SetCursor(3, 1);
  plat::ShowCursor(true);
  for (const std::string& row : report) plat::WriteTty(row + "\r\n");
  plat::EndProgram(0);
}
