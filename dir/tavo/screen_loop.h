#pragma once
// The directory manager's screen loop: draws the panes, reads one key at a time and acts
// on it until Esc. The keys that copy, move, delete, rename, browse, compare and print
// have their place in the key table and are not acted on yet.
#include <optional>
#include <string>
#include <vector>

#include "dir/tavo/edition.h"
#include "dir/tavo/pane_model.h"

/// One copy, move or delete of a table row, between its command and the look at the disk.
struct PendingCommand {
  int code = 0;         ///< the key (F3, F5, F8 or an Alt form)
  int row = 0;          ///< the table row
  std::string from;     ///< the source path, the file's own name
  std::string to;       ///< the target path
  int64_t size = 0;     ///< the source's length before the command
  int64_t modified = 0; ///< the source's last write before the command
  bool onItself = false;  ///< source and target are one file
};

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

  /// F3, F5, F8 and their Alt forms: copy, move or delete one file or several.
  void CopyMoveDelete(int code);
  /// F7: renames the file under the cursor.
  void Rename();
  /// F4, Alt-F4, F10 and Ctrl-T: shows or compares the file under the cursor.
  void ShowFile(int code);
  /// Alt-F10: compares the marked files, or every source file.
  void CompareAll();
  /// F6: the interactive interpreter.
  void Shell();
  /// F9 and Alt-F9: writes the report of the view (and prints it).
  void Report(bool print);

 private:
  /// The command for a row, or nullopt when no command can name its file.
  std::optional<PendingCommand> Prepare(int code, int row);
  /// Carries out the commands: through the interpreter one by one, or as one command file
  /// for the helper.
  void Carry(const std::vector<PendingCommand>& commands);
  /// Updates both sides of the command's row as far as it took effect; false when it took
  /// none.
  bool Settle(const PendingCommand& command);
  /// Prepare, Carry and Settle for one row.
  bool RunOnRow(int code, int row);
  /// A box naming what did not happen, until a key is pressed.
  void ReportFailure(const std::string& text);
};

/// Runs the loop until Esc.
void MainScreenLoop(PaneTable& table, PaneState& state, ViewList& viewList, MarkList& markList,
                    const std::string& sourceDir, const std::string& targetDir, const Edition& edition);

/// The view index that typing character k moves the cursor to: the next source name
/// after the cursor that begins with k, or where such a name would stand.
int16_t LetterJump(const PaneTable& table, const PaneState& state, const ViewList& viewList, int k);
