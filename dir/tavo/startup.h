#pragma once
// The directory manager's start-up: command line, colour file, screen size, both panes
// loaded and paired, frame texts built; what the screen loop then works on.
#include <string>

#include "dir/tavo/edition.h"
#include "dir/tavo/pane_model.h"

/// The panes and their state, ready for the screen loop.
struct PaneSession {
  PaneTable table;
  PaneState state;
  ViewList viewList = RowList();
  MarkList markList = RowList();
  std::string sourceDir;  ///< the listed source directory, ending in "\"
  std::string targetDir;  ///< the listed target directory, ending in "\"
};

/// Sets the console colour the program runs in (black on light grey).
void SetConsoleColor(const PaneState& state);

/// Runs the start-up on a command tail: shows the usage screen for an empty one, ends the
/// program with a message on a refused line, an invalid directory, Esc or too many files.
void StartSession(std::string cmd, const Edition& edition, PaneSession& session);

/// The whole program of an edition: start-up, the screen loop until Esc, the end.
[[noreturn]] void RunDirectoryManager(int argc, char** argv, const Edition& edition);
