#pragma once
// The directory manager's screen loop: draws the panes, reads one key at a time and acts
// on it until Esc. The keys that copy, move, delete, rename, browse, compare and print
// have their place in the key table and are not acted on yet.
#include <string>

#include "dir/tavo/edition.h"
#include "dir/tavo/pane_model.h"

/// Everything the loop works on.
struct ScreenLoop {
  PaneTable& table;
  PaneState& state;
  ViewList& viewList;
  MarkList& markList;
  std::string sourceDir;  ///< the source directory, ending in "\"
  std::string targetDir;  ///< the target directory, ending in "\"
  const Edition& edition;
  int16_t lastDiffMode = 1;  ///< the difference mode F1 goes back to
  int pendingKey = 0;        ///< a key to act on before reading the next one

  /// Sets up the loop's state (separator, cursor, remembered mode) and draws the frame.
  void Start();
  /// Draws the pane rows, the bottom border and the mode word.
  void Draw();
  /// Acts on one key; false for Esc, which ends the loop.
  bool Act(int code);
};

/// Runs the loop until Esc.
void MainScreenLoop(PaneTable& table, PaneState& state, ViewList& viewList, MarkList& markList,
                    const std::string& sourceDir, const std::string& targetDir, const Edition& edition);

/// The view index that typing character k moves the cursor to: the next source name
/// after the cursor that begins with k, or where such a name would stand.
int16_t LetterJump(const PaneTable& table, const PaneState& state, const ViewList& viewList, int k);
