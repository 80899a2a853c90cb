// gazo, gazo1, gazo2 - a chart of the character set: each code in decimal with its glyph
// below it, black on light grey, until Esc. GAZO shows codes 0 to 255 on rows 1 to 47 (a
// screen of fewer rows shows what fits), GAZO1 codes 0 to 127 and GAZO2 codes 128 to 255
// on rows 1 to 23. Three editions of one program: GAZO_EDITION is 0, 1 or 2.
#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/keys.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "text/screen/video.h"

namespace {

constexpr ColorAttribute kChart = 112;  // black on light grey

// The groups of 16 codes a chart shows, and the code row of its first group.
struct ChartGroups {
  int first, last, firstRow;
};

void ShowChart(const ChartGroups& groups) {
  std::string cell(4, ' '), row(80, ' ');
  plat::SetTextAttribute(kChart);
  plat::ClearScreen();
  for (int g = groups.first; g <= groups.last; ++g) {
    const int codeRow = groups.firstRow + 3 * (g - groups.first);
    for (int k = 0; k < 16; ++k) {
      const std::string code = std::to_string(16 * g + k);
      cell = std::string(4 - code.size(), ' ') + code;
      row.replace(static_cast<std::size_t>(4 * k), 4, cell);
    }
    WriteVideoText(row, codeRow, 1, kChart);
    for (int k = 0; k < 16; ++k) {
      cell = "   " + std::string(1, static_cast<char>(16 * g + k));
      row.replace(static_cast<std::size_t>(4 * k), 4, cell);
    }
    WriteVideoText(row, codeRow + 1, 1, kChart);
  }
  // Parked below the chart; on a screen of fewer rows, on its last row.
  plat::SetCursor(std::min(49, plat::ScreenRows()), 79);
  plat::ShowCursor(false);
  // Other keys are read and dropped. The read waits for a key rather than polling in a
  // busy loop; with no one to type it reads Esc.
  while (plat::WaitKey() != 27) {
  }
  plat::SetCursor(1, 1);
  plat::ShowCursor(true);
  plat::ClearScreen();
  plat::CloseAll();
}

}  // namespace

/// Codes 0 to 255 (GAZO).
void ShowCharChart() { ShowChart({0, 15, 1}); }
/// Codes 0 to 127 (GAZO1).
void ShowCharChartLower() { ShowChart({0, 7, 1}); }
/// Codes 128 to 255 (GAZO2).
void ShowCharChartUpper() { ShowChart({8, 15, 1}); }

int main(int argc, char** argv) {
  plat::StartProgram(argc, argv);
#if GAZO_EDITION == 1
  ShowCharChartLower();
#elif GAZO_EDITION == 2
  ShowCharChartUpper();
#else
  ShowCharChart();
#endif
  plat::EndProgram(0);
}
