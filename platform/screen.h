#pragma once
// The text screen: one model of character and attribute cells, a cursor, the video mode
// and the few BIOS data bytes the tools read. All BIOS services and direct video writes
// act on it. The model is shared by every process of one session (a small file named by
// DOS_SCREEN), so a tool that starts another finds the screen as the other one left it.
//
// Rows and columns are 1-based, as the tools count them. Writes outside the screen are
// clipped. On a terminal the model is drawn with colours and the code page 437 glyphs;
// otherwise (headless) nothing is drawn live and the session's first process prints the
// rows that hold text when it ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// The display adapter the screen reports (setting DOS_ADAPTER: vga, cga or mono).
enum class Adapter { Vga, Cga, Monochrome };

/// One screen cell: a code page 437 character and its ColorAttribute byte.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

/// A copy of the whole screen state, for tests and for reading a session file.
struct ScreenSnapshot {
  int columns = 80;
  int rows = 25;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;
  int videoMode = 3;
  int bells = 0;
  std::vector<Cell> cells;  ///< rows * columns, row-major
  /// The text of one row (1-based), trailing blanks kept.
  std::string RowText(int row) const;
  /// The cell at a 1-based row and column.
  Cell At(int row, int column) const;
};

/// Columns of the screen (80 unless set otherwise; up to 128).
int ScreenColumns();
/// Rows of the screen (25 unless set otherwise; up to 50).
int ScreenRows();
/// Changes the screen size (clamped to 40..128 columns, 25..50 rows) and clears it.
void SetScreenSize(int columns, int rows);

/// Fills the window from (top, left) to (bottom, right) with blanks in `attr`.
void ClearWindow(int top, int left, int bottom, int right, uint8_t attr);
/// Scrolls the window up by `lines` (0 clears it), filling with blanks in `attr`.
void ScrollUp(int lines, int top, int left, int bottom, int right, uint8_t attr);
/// Scrolls the window down by `lines` (0 clears it), filling with blanks in `attr`.
void ScrollDown(int lines, int top, int left, int bottom, int right, uint8_t attr);
/// Clears the whole screen in the current text attribute and homes the cursor.
void ClearScreen();

/// Moves the cursor.
void SetCursor(int row, int column);
/// The cursor's row.
int CursorRow();
/// The cursor's column.
int CursorColumn();
/// Shows or hides the cursor.
void ShowCursor(bool visible);
/// Whether the cursor is shown.
bool CursorVisible();
/// Sets the cursor's scan lines (start, end), as the BIOS does.
void SetCursorShape(int start, int end);

/// The attribute used by teletype output and ClearScreen (7 at start).
void SetTextAttribute(uint8_t attr);
/// The current teletype attribute.
uint8_t TextAttribute();
/// Teletype output at the cursor: bell (7), backspace (8), CR, LF and scrolling.
void WriteTty(std::string_view text);
/// Sounds the bell (counted, and sent to the terminal).
void Beep();
/// Number of bells sounded in this session.
int BellCount();

/// Writes characters with one attribute straight into video memory at (row, column); as
/// in video memory, a text past the row's end goes on in the next row. Cells outside the
/// screen are skipped.
void PutText(int row, int column, std::string_view text, uint8_t attr);
/// Writes one cell straight into video memory.
void PutCell(int row, int column, Cell cell);
/// Reads one cell of video memory.
Cell CellAt(int row, int column);
/// The characters of one row.
std::string RowText(int row);

/// The video mode: 3 (colour text) or 7 (monochrome text).
int VideoMode();
/// Sets the video mode, which clears the screen (mode co80 sets 3).
void SetVideoMode(int mode);
/// The adapter chosen by DOS_ADAPTER.
Adapter VideoAdapter();
/// Whether the EGA/VGA query answers (true for the VGA adapter only).
bool EgaVgaPresent();
/// The segment of text video memory: 0xB000 monochrome, 0xB800 otherwise.
unsigned VideoSegment();
/// A byte of the BIOS data area at segment 0x40: 0x63 (CRT port, low byte: 0xB4 mono,
/// 0xD4 colour), 0x84 (rows minus one). Other offsets read 0.
uint8_t BiosDataByte(unsigned offset);
/// Reads an I/O port; only the CGA status port 0x3DA is modelled (its retrace bits toggle).
uint8_t PortIn(unsigned port);

/// Draws what changed on the terminal now (nothing when headless).
void RefreshScreen();
/// Hands the terminal to a started program: draws, then restores the terminal's modes.
void SuspendScreen();
/// Takes the terminal back after a started program returned and redraws it fully.
void ResumeScreen();
/// Takes the terminal back after an outside program returned, as that program left it:
/// the screen forgets its cells (none is drawn again until written) and the cursor goes
/// where the terminal's cursor stands, so what the program printed stays in view. Where
/// the terminal does not tell its cursor, and when headless, acts as ResumeScreen.
void ResumeScreenAsLeft();

/// A copy of the current screen.
ScreenSnapshot CurrentScreen();
/// Reads a session screen file (the file named by DOS_SCREEN) without joining the session.
bool LoadScreenFile(const std::string& path, ScreenSnapshot& out);

}  // namespace plat
