#pragma once
// The session: the state that every process of one terminal session shares, kept in a
// small file named by DOS_SCREEN and mapped into each process. It holds the screen model,
// the cursor, the video mode, the bell count and the key script's position. Internal to
// the platform layer.
#include <cstdint>

namespace plat::detail {

constexpr int kMaxColumns = 128;
constexpr int kMaxRows = 50;
constexpr int kCellCount = kMaxColumns * kMaxRows;

/// The shared state, laid out as it is in the session file. Cells are kept row-major
/// with a fixed stride of kMaxColumns, whatever the current size.
struct SessionData {
  char magic[8];
  int32_t columns;
  int32_t rows;
  int32_t cursorRow;
  int32_t cursorColumn;
  int32_t cursorVisible;
  int32_t cursorStart;
  int32_t cursorEnd;
  int32_t videoMode;
  int32_t bells;
  int32_t keyIndex;   ///< next key of the script
  int32_t pollCount;  ///< polls since the last scripted key was taken
  int32_t inSync;     ///< 1: the terminal shows what the model holds; 2: it shows the
                      ///< request for a larger terminal instead; 0: unknown
  int32_t scrolled;   ///< lines the whole screen scrolled up since it was last drawn
  uint8_t chars[kCellCount];
  uint8_t attrs[kCellCount];
  uint8_t written[kCellCount];  ///< the cell was ever written (only those are drawn)
};

/// The magic text at the start of a session file.
inline constexpr char kSessionMagic[8] = {'D', 'O', 'S', 'S', 'C', 'R', '0', '2'};

/// The session of this process, joined (or made) on first use.
SessionData& Session();
/// Joins the session now (StartProgram calls it first of all).
void JoinSession();
/// Puts a session that lives in this process alone into a file named by DOS_SCREEN, so
/// that a program about to be started shares it (the first start of a program calls it).
void ShareSession();
/// Whether this process made the session (then it prints the screen when headless).
bool SessionMaker();

/// The index of a cell in the arrays (0-based row and column).
inline int CellIndex(int row0, int column0) { return row0 * kMaxColumns + column0; }

/// Puts the cursor at column 1 of the row below the lowest row that holds text, scrolling
/// the screen up a line (`scrolledUp`) when there is none below; returns that row. Only
/// memory is touched, so a signal handler may call it.
int CursorToCleanLine(SessionData& s, bool& scrolledUp);

/// Re-reads DOS_KEYS and starts the script from its first key (for tests).
void RestartKeyScript();

}  // namespace plat::detail
