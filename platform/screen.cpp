// The text screen services: BIOS scrolling and teletype, direct video writes, the video
// mode and adapter, all acting on the session's one screen model.
#include "platform/screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/session.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace plat {

namespace {

using detail::CellIndex;
using detail::Session;
using detail::SessionData;

// The teletype attribute belongs to the running program, as its colour setting does.
uint8_t& TeletypeAttribute() {
  static uint8_t attr = 7;
  return attr;
}

void Store(SessionData& s, int row0, int column0, uint8_t ch, uint8_t attr) {
  int i = CellIndex(row0, column0);
  s.chars[i] = ch;
  s.attrs[i] = attr;
  s.written[i] = 1;
}

// A window clamped to the screen (0-based, inclusive); false when nothing of it is left.
bool ClampWindow(const SessionData& s, int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 1) - 1;
  left = std::max(left, 1) - 1;
  bottom = std::min(bottom, s.rows) - 1;
  right = std::min(right, s.columns) - 1;
  return top <= bottom && left <= right;
}

void FillRow(SessionData& s, int row0, int left0, int right0, uint8_t attr) {
  for (int c = left0; c <= right0; ++c) Store(s, row0, c, ' ', attr);
}

void CopyRow(SessionData& s, int from0, int to0, int left0, int right0) {
  for (int c = left0; c <= right0; ++c) Store(s, to0, c, s.chars[CellIndex(from0, c)], s.attrs[CellIndex(from0, c)]);
}

// Scrolls the whole screen up. The cells move with their "written" marks, so that on a
// terminal the lines scroll there too and what the shell left on it moves along.
void ScrollScreenUp(SessionData& s, int lines, uint8_t attr) {
  const auto rowBytes = static_cast<std::size_t>(detail::kMaxColumns);
  for (int r = 0; r + lines < s.rows; ++r) {
    std::memcpy(&s.chars[CellIndex(r, 0)], &s.chars[CellIndex(r + lines, 0)], rowBytes);
    std::memcpy(&s.attrs[CellIndex(r, 0)], &s.attrs[CellIndex(r + lines, 0)], rowBytes);
    std::memcpy(&s.written[CellIndex(r, 0)], &s.written[CellIndex(r + lines, 0)], rowBytes);
  }
  for (int r = s.rows - lines; r < s.rows; ++r) FillRow(s, r, 0, s.columns - 1, attr);
  s.scrolled = std::min(s.scrolled + lines, s.rows);
}

void Scroll(int lines, int top, int left, int bottom, int right, uint8_t attr, bool up) {
  SessionData& s = Session();
  if (!ClampWindow(s, top, left, bottom, right)) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  if (up && lines < height && top == 0 && left == 0 && bottom == s.rows - 1 && right == s.columns - 1) {
    ScrollScreenUp(s, lines, attr);
  } else if (up) {
    for (int r = top; r + lines <= bottom; ++r) CopyRow(s, r + lines, r, left, right);
    for (int r = bottom - lines + 1; r <= bottom; ++r) FillRow(s, r, left, right, attr);
  } else {
    for (int r = bottom; r - lines >= top; --r) CopyRow(s, r - lines, r, left, right);
    for (int r = top; r < top + lines; ++r) FillRow(s, r, left, right, attr);
  }
}

void ClearAll(SessionData& s, uint8_t attr) {
  for (int r = 0; r < s.rows; ++r) FillRow(s, r, 0, s.columns - 1, attr);
  s.scrolled = 0;
  s.cursorRow = 1;
  s.cursorColumn = 1;
}

void LineFeed(SessionData& s) {
  if (s.cursorRow < s.rows) {
    ++s.cursorRow;
    return;
  }
  Scroll(1, 1, 1, s.rows, s.columns, TeletypeAttribute(), true);
}

ScreenSnapshot SnapshotOf(const SessionData& s) {
  ScreenSnapshot snap;
  snap.columns = s.columns;
  snap.rows = s.rows;
  snap.cursorRow = s.cursorRow;
  snap.cursorColumn = s.cursorColumn;
  snap.cursorVisible = s.cursorVisible != 0;
  snap.videoMode = s.videoMode;
  snap.bells = s.bells;
  snap.cells.reserve(static_cast<std::size_t>(s.rows * s.columns));
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) snap.cells.push_back(Cell{s.chars[CellIndex(r, c)], s.attrs[CellIndex(r, c)]});
  return snap;
}

}  // namespace

namespace detail {

int CursorToCleanLine(SessionData& s, bool& scrolledUp) {
  // The lowest row that holds text; the cursor goes to the row below it, the screen
  // scrolled up a line when that row lies past the last.
  int last = 0;
  for (int r = s.rows; r >= 1 && last == 0; --r)
    for (int c = 0; c < s.columns; ++c) {
      int i = CellIndex(r - 1, c);
      if (s.written[i] && s.chars[i] != ' ' && s.chars[i] != 0) {
        last = r;
        break;
      }
    }
  int row = last + 1;
  scrolledUp = row > s.rows;
  if (scrolledUp) {
    ScrollScreenUp(s, 1, 7);
    row = s.rows;
  }
  s.cursorRow = row;
  s.cursorColumn = 1;
  return row;
}

}  // namespace detail

std::string ScreenSnapshot::RowText(int row) const {
  std::string text;
  if (row < 1 || row > rows) return text;
  for (int c = 1; c <= columns; ++c) text += static_cast<char>(At(row, c).ch);
  return text;
}

Cell ScreenSnapshot::At(int row, int column) const {
  if (row < 1 || row > rows || column < 1 || column > columns) return Cell{};
  std::size_t i = static_cast<std::size_t>((row - 1) * columns + (column - 1));
  return i < cells.size() ? cells[i] : Cell{};
}

int ScreenColumns() { return Session().columns; }

int ScreenRows() { return Session().rows; }

void SetScreenSize(int columns, int rows) {
  SessionData& s = Session();
  s.columns = std::clamp(columns, 40, detail::kMaxColumns);
  s.rows = std::clamp(rows, 25, detail::kMaxRows);
  ClearAll(s, 7);
}

void ClearWindow(int top, int left, int bottom, int right, uint8_t attr) { Scroll(0, top, left, bottom, right, attr, true); }

void ScrollUp(int lines, int top, int left, int bottom, int right, uint8_t attr) {
  Scroll(lines, top, left, bottom, right, attr, true);
}

void ScrollDown(int lines, int top, int left, int bottom, int right, uint8_t attr) {
  Scroll(lines, top, left, bottom, right, attr, false);
}

void ClearScreen() { ClearAll(Session(), TeletypeAttribute()); }

void SetCursor(int row, int column) {
  SessionData& s = Session();
  s.cursorRow = std::clamp(row, 1, s.rows);
  s.cursorColumn = std::clamp(column, 1, s.columns);
}

int CursorRow() { return Session().cursorRow; }

int CursorColumn() { return Session().cursorColumn; }

void ShowCursor(bool visible) { Session().cursorVisible = visible ? 1 : 0; }

bool CursorVisible() { return Session().cursorVisible != 0; }

void SetCursorShape(int start, int end) {
  SessionData& s = Session();
  s.cursorStart = start;
  s.cursorEnd = end;
  // Start line 32 and up (bit 5) hides the cursor on the PC.
  s.cursorVisible = (start & 0x20) ? 0 : 1;
}

void SetTextAttribute(uint8_t attr) { TeletypeAttribute() = attr; }

uint8_t TextAttribute() { return TeletypeAttribute(); }

void WriteTty(std::string_view text) {
  SessionData& s = Session();
  for (char c : text) {
    auto ch = static_cast<uint8_t>(c);
    switch (ch) {
      case 7: Beep(); break;
      case 8:
        if (s.cursorColumn > 1) --s.cursorColumn;
        break;
      case 13: s.cursorColumn = 1; break;
      case 10: LineFeed(s); break;
      default:
        Store(s, s.cursorRow - 1, s.cursorColumn - 1, ch, TeletypeAttribute());
        if (++s.cursorColumn > s.columns) {
          s.cursorColumn = 1;
          LineFeed(s);
        }
        break;
    }
  }
  detail::DrawSoon();
}

void Beep() {
  ++Session().bells;
  detail::TerminalBell();
}

int BellCount() { return Session().bells; }

void PutText(int row, int column, std::string_view text, uint8_t attr) {
  SessionData& s = Session();
  // Video memory is one run of cells: a text past the row's end goes on in the next row.
  long offset = static_cast<long>(row - 1) * s.columns + (column - 1);
  const long cells = static_cast<long>(s.rows) * s.columns;
  for (char c : text) {
    if (offset >= 0 && offset < cells)
      Store(s, static_cast<int>(offset / s.columns), static_cast<int>(offset % s.columns), static_cast<uint8_t>(c), attr);
    ++offset;
  }
}

void PutCell(int row, int column, Cell cell) {
  SessionData& s = Session();
  if (row < 1 || row > s.rows || column < 1 || column > s.columns) return;
  Store(s, row - 1, column - 1, cell.ch, cell.attr);
}

Cell CellAt(int row, int column) {
  const SessionData& s = Session();
  if (row < 1 || row > s.rows || column < 1 || column > s.columns) return Cell{};
  return Cell{s.chars[CellIndex(row - 1, column - 1)], s.attrs[CellIndex(row - 1, column - 1)]};
}

std::string RowText(int row) {
  const SessionData& s = Session();
  if (row < 1 || row > s.rows) return {};
  return std::string(reinterpret_cast<const char*>(&s.chars[CellIndex(row - 1, 0)]), static_cast<std::size_t>(s.columns));
}

int VideoMode() { return Session().videoMode; }

void SetVideoMode(int mode) {
  SessionData& s = Session();
  s.videoMode = mode;
  ClearAll(s, 7);
  s.cursorVisible = 1;
}

Adapter VideoAdapter() {
  std::string name = Setting("DOS_ADAPTER", "vga");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "mono") return Adapter::Monochrome;
  if (name == "cga") return Adapter::Cga;
  return Adapter::Vga;
}

bool EgaVgaPresent() { return VideoAdapter() == Adapter::Vga; }

unsigned VideoSegment() { return VideoAdapter() == Adapter::Monochrome || VideoMode() == 7 ? 0xB000 : 0xB800; }

uint8_t BiosDataByte(unsigned offset) {
  switch (offset) {
    case 0x63: return VideoAdapter() == Adapter::Monochrome ? 0xB4 : 0xD4;
    case 0x84: return static_cast<uint8_t>(ScreenRows() - 1);
    default: return 0;
  }
}

uint8_t PortIn(unsigned port) {
  if (port != 0x3DA) return 0;
  // Every read flips the retrace bits (0 horizontal, 3 vertical), so a wait for either
  // edge ends at once.
  static bool retrace = false;
  retrace = !retrace;
  return retrace ? 0x09 : 0x00;
}

void RefreshScreen() { detail::DrawScreen(false); }

void SuspendScreen() { detail::SuspendTerminal(); }

void ResumeScreen() { detail::ResumeTerminal(); }

void ResumeScreenAsLeft() {
  auto [row, column] = detail::TakeTerminalAsLeft();
  if (row <= 0) {
    detail::DrawScreen(true);  // the terminal is taken back already: only the draw is left
    return;
  }
  // The terminal shows what the program printed, perhaps scrolled: the model's cells no
  // longer stand where the terminal has them, so none of them is drawn again.
  SessionData& s = Session();
  std::memset(s.chars, ' ', sizeof s.chars);
  std::memset(s.attrs, 7, sizeof s.attrs);
  std::memset(s.written, 0, sizeof s.written);
  s.scrolled = 0;
  SetCursor(row, column);
}

ScreenSnapshot CurrentScreen() { return SnapshotOf(Session()); }

bool LoadScreenFile(const std::string& path, ScreenSnapshot& out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  auto data = std::make_unique<SessionData>();
  ssize_t n = read(fd, data.get(), sizeof(SessionData));
  char extra;
  bool longer = read(fd, &extra, 1) > 0;
  close(fd);
  if (n != static_cast<ssize_t>(sizeof(SessionData)) || longer ||
      std::memcmp(data->magic, detail::kSessionMagic, sizeof data->magic) != 0)
    return false;
  if (data->columns < 1 || data->columns > detail::kMaxColumns || data->rows < 1 || data->rows > detail::kMaxRows)
    return false;
  out = SnapshotOf(*data);
  return true;
}

}  // namespace plat
