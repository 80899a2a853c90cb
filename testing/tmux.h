#pragma once
// Real-terminal tests: a detached tmux session of a given size running a shell in a
// directory, driven by send-keys and read by capture-pane.
#include <chrono>
#include <string>
#include <vector>

namespace suite_testing {

/// Whether tmux can be run here.
bool TmuxAvailable();

/// A tmux session with its own server socket, killed with the object.
class TmuxSession {
 public:
  /// Starts `/bin/sh` in `directory` on a terminal of columns × rows, with `env` settings
  /// ("NAME=value") added to a clean environment (PATH, HOME, TERM=xterm-256color).
  TmuxSession(const std::string& directory, int columns, int rows, const std::vector<std::string>& env = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// Resizes the terminal to columns × rows (the programs on it are told, as by a user
  /// dragging the window's edge).
  void Resize(int columns, int rows);
  /// Replaces the shell with bash (no start-up files, the same "$ " prompt); false when
  /// its prompt does not come.
  bool StartBash();
  /// Types literal text (no key names).
  void Type(const std::string& text);
  /// Sends tmux key names ("Enter", "F1", "BTab", "C-Left", "Escape", ...).
  void Keys(const std::vector<std::string>& keys);
  /// The visible screen, one string per row (UTF-8, trailing blanks cut).
  std::vector<std::string> Screen();
  /// The screen with colour escapes (capture-pane -e), as one text.
  std::string ScreenWithColours();
  /// Waits until some row contains `text`; false after the timeout.
  bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  /// Waits until some row is exactly `text` (a typed command line holding the same words
  /// does not count); false after the timeout.
  bool WaitForRow(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  /// Waits until some row is an interpreter prompt ("C:\...>"); false after the timeout.
  bool WaitForPrompt(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  /// The cursor's 1-based row and column.
  std::pair<int, int> Cursor();
  /// Whether the terminal shows its cursor.
  bool CursorShown();

 private:
  std::string Tmux(const std::string& args);
  std::string socket_;
};

}  // namespace suite_testing
