// tavo9x - compare two directories side by side: one row per file name, equal names in
// one row with the newer side highlighted, views of all files, the differences or the
// equal names, and colours of one's own.
//
// Usage:  TAVO9X  source  dest  [/Espec]  [/Espec...]  [/P] [/S] [/D] [/M] [/N]
//
// Both directories are listed through the interpreter's "dir"; the colours live in
// "\tavo.clr" in the root of the current drive. Esc ends the program.
#include <string>

#include "dir/tavo/colors.h"
#include "dir/tavo/edition.h"
#include "dir/tavo/load_pane.h"
#include "dir/tavo/options.h"
#include "dir/tavo/pane_model.h"
#include "dir/tavo/screen.h"
#include "dir/tavo/screen_loop.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/message.h"
#include "shared/startup.h"
#include "shared/textcase.h"
#include "text/screen/probe.h"
#include "text/screen/video.h"

int main(int argc, char** argv) {
  std::string cmd = plat::StartProgram(argc, argv);
  const Edition edition = Tavo9x();
  PaneTable table;
  ViewList viewList = RowList();
  MarkList markList = RowList();
  PaneState state;
  BuildStartupTables({.numberTables = true});
  SetRetraceWait(0);
  state.colorBase = 112;
  state.colorEdit = 112;
  state.colorBar = static_cast<ColorAttribute>((112 % 8) * 16 + 112 / 16);
  plat::SetTextAttribute(static_cast<uint8_t>((state.colorBase / 16) * 16 + state.colorEdit % 16));

  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) ShowUsage(edition);

  CommandOptions options;
  switch (ReadCommandOptions(cmd, edition, options)) {
    case OptionError::Conflict: StopWithError("/S, /D, /M, or /N options cannot be used simultaneously");
    case OptionError::TooManyExclusions: StopWithError("Maximum no. of exclusions (10) exceeded.");
    case OptionError::None: break;
  }
  state.diffMode = options.diffMode;
  state.showSame = options.showSame;
  state.confirmSingle = options.confirmSingle;
  state.lastExclusion = options.lastExclusion;

  ShowMessage("Checking source and dest files", 5, 24, 79, false, false);

  std::string colors;
  if (!ReadColorFile(kColorFileName, colors)) {
    // A file of another length is replaced by the defaults; where it cannot be written
    // the defaults still apply.
    colors = DefaultColorBytes();
    WriteColorFile(kColorFileName, colors);
  }
  ApplyColorBytes(state, colors);

  state.screenLines = static_cast<int16_t>(ProbeScreenSize().rows);

  std::string targetPath, targetDir, sourcePath, sourceDir;
  // The target is loaded first, into column 1; the exchange makes it the target column.
  state.sourceColumn = 1;
  state.targetColumn = 0;
  LoadPane(table, state, options.exclusions, options.target, targetPath, targetDir);
  std::swap(state.sourceCount, state.targetCount);
  std::swap(state.sourceColumn, state.targetColumn);
  LoadPane(table, state, options.exclusions, options.source, sourcePath, sourceDir);
  if (!AlignPanes(table, state))
    StopWithError("Maximum no. of unique files (" + std::to_string(state.maxRow) + ") exceeded");
  BuildViewList(table, state, viewList);

  state.firstScreenRow = 4;
  state.paneWidth = 39;
  BuildFrameTexts(state, edition, sourcePath, targetPath);
  MainScreenLoop(table, state, viewList, markList, sourceDir, targetDir, edition);

  plat::SetTextAttribute(static_cast<uint8_t>((state.colorBase / 16) * 16 + state.colorEdit % 16));
  ShowMessage("", 5, 24, 79, false, true, 0);
  plat::EndProgram(0);
}
