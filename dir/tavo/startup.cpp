// Start-up: everything from the command tail to the first screen.
#include "dir/tavo/startup.h"

#include "dir/tavo/colors.h"
#include "dir/tavo/load_pane.h"
#include "dir/tavo/options.h"
#include "dir/tavo/screen.h"
#include "dir/tavo/screen_loop.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/message.h"
#include "shared/startup.h"
#include "shared/textcase.h"
#include "text/screen/probe.h"
#include "text/screen/video.h"

// Background comes from the high four bits of colorBase, foreground from the low four of
// colorEdit: with both at 112 that is 7 * 16 + 0 = 112.
void SetConsoleColor(const PaneState& state) {
  plat::SetTextAttribute(static_cast<uint8_t>((state.colorBase / 16) * 16 + state.colorEdit % 16));
}

// Works on its own copy of the command tail, so trimming and upper-casing leave the caller's
// string as it was.
void StartSession(std::string cmd, const Edition& edition, PaneSession& session) {
  PaneState& state = session.state;
  BuildStartupTables({.numberTables = true});
  SetRetraceWait(0);
  state.colorBase = 112;
  state.colorEdit = 112;
  // The bar swaps the two halves of 112: foreground 0 becomes the background and background 7 the
  // foreground, giving 7. The % 8 keeps the new background within 0 to 7.
  state.colorBar = static_cast<ColorAttribute>((112 % 8) * 16 + 112 / 16);
  SetConsoleColor(state);

  // Trimming comes before the empty test, so a tail of nothing but blanks counts as empty too.
  CutTrailingBlanks(cmd);
  UpperAscii(cmd);
  if (cmd.empty()) ShowUsageScreen(edition);

  CommandOptions options;
  switch (ReadCommandOptions(cmd, edition, options)) {
    case OptionError::Conflict: StopWithError("/S, /D, /M, or /N options cannot be used simultaneously");
    case OptionError::TooManyExclusions: StopWithError("Maximum no. of exclusions (10) exceeded.");
    case OptionError::None: break;
  }
  // These settings outlive start-up in the state; the exclusions and the two paths are used only
  // for loading the panes below.
  state.diffMode = options.diffMode;
  state.showSame = options.showSame;
  state.confirmSingle = options.confirmSingle;
  state.lastExclusion = options.lastExclusion;

  Say("Checking source and dest files");

  std::string colors;
  if (!ReadColorFile(kColorFileName, colors)) {
    // A file of another length is replaced by the defaults; where it cannot be written
    // the defaults still apply.
    colors = DefaultColorBytes();
    WriteColorFile(kColorFileName, colors);
  }
  ApplyColorBytes(state, colors);

  state.screenLines = static_cast<int16_t>(ProbeScreenSize().rows);

  // The target is loaded first, into column 1; the exchange makes it the target column.
  std::string targetPath, sourcePath;
  state.sourceColumn = 1;
  state.targetColumn = 0;
  LoadPane(session.table, state, options.exclusions, options.target, targetPath, session.targetDir, edition.listing);
  // Both loads run with sourceColumn as the column to fill, so count and column must be exchanged
  // together: afterwards the target has column 1 and its own count, and the source loads into
  // column 0.
  std::swap(state.sourceCount, state.targetCount);
  std::swap(state.sourceColumn, state.targetColumn);
  LoadPane(session.table, state, options.exclusions, options.source, sourcePath, session.sourceDir, edition.listing);
  if (!AlignPanes(session.table, state))
    StopWithError("Maximum no. of unique files (" + std::to_string(state.maxRow) + ") exceeded");
  // The view is built from paired rows, so it has to follow AlignPanes.
  BuildViewList(session.table, state, session.viewList);

  state.firstScreenRow = 4;
  state.paneWidth = 39;
  BuildFrameTexts(state, edition, sourcePath, targetPath);
}

void RunDirectoryManager(int argc, char** argv, const Edition& edition) {
  const std::string cmd = plat::StartProgram(argc, argv);
  PaneSession session;
  StartSession(cmd, edition, session);
  MainScreenLoop(session.table, session.state, session.viewList, session.markList, session.sourceDir,
                 session.targetDir, edition);
  // Set again from the state as it now stands, since the colours may have changed after
  // StartSession's call.
  SetConsoleColor(session.state);
  EndWithMessage("");
}
