// The terminal back end. Capabilities and key sequences come from terminfo; the drawing
// is our own: cursor addressing and colours for the cells that changed, every character
// through the code page 437 glyph table, no alternate screen (what a tool leaves on the
// screen stays after it ends).
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/settings.h"

// terminfo's own header defines macros named like common words; keep it last.
#include <curses.h>
#include <term.h>
#undef columns
#undef lines

namespace plat::detail {

namespace {

constexpr char kEsc = '\x1b';
// The session's inSync when the caller left the terminal showing the request for a
// larger terminal.
constexpr int kShowsRequest = 2;

struct Terminal {
  bool output = false;  // drawing on standard output
  // A started program on a terminal sets up the drawing side only when it first draws, reads
  // a key or rings: one that writes only to files leaves the terminal as its caller drew it.
  bool outputDeferred = false;
  bool outputStarted = false;
  std::pair<int, int> sizeAtJoin{0, 0};
  std::tuple<int, int, int> cursorAtJoin{};  // row, column, visible
  int inFd = -1;        // raw key input
  bool inRaw = false;
  bool interruptAsKey = false;  // Ctrl-C read as a key, not sent as a signal
  termios savedIn{};
  int colours = 0;
  std::string cup, sgr0, civis, cnorm, bel, csr, ind, clear;
  const char* setaf = nullptr;
  const char* setab = nullptr;
  const char* bold = nullptr;
  const char* rev = nullptr;
  std::array<std::string, 256> sgr;  // the attribute switch for each ColorAttribute
  std::array<bool, 256> sgrMade{};
  // What the terminal shows now, per cell of the model.
  std::array<uint8_t, kCellCount> shownChar{};
  std::array<uint8_t, kCellCount> shownAttr{};
  std::array<bool, kCellCount> shownValid{};
  std::string leftover;  // key bytes read while asking for the cursor
  std::chrono::steady_clock::time_point lastDraw{};
  std::pair<int, int> size{0, 0};           // columns, rows, read at the start, on resuming and on a resize
  bool repaint = false;   // the size changed: clear and draw every cell at the next draw
  bool tooSmall = false;  // the terminal shows the request for a larger one, not the screen
  std::pair<int, int> requestShownFor{0, 0};  // the size the request names
  std::tuple<int, int, bool> cursorAt{};     // where the cursor was put, and whether shown
  bool cursorKnown = false;
  bool lateReport = false;  // the cursor report did not come in time
  std::vector<std::pair<std::string, int>> keys;
};

Terminal& Term() {
  static Terminal t;
  return t;
}

// A resize of the terminal is noted by its signal and wakes a blocking key read through
// a pipe; the size itself is asked at the next draw.
volatile std::sig_atomic_t resized = 0;
int wakeRead = -1, wakeWrite = -1;

extern "C" void OnResize(int) {
  int saved = errno;
  resized = 1;
  if (wakeWrite >= 0) {
    ssize_t n = write(wakeWrite, "r", 1);
    (void)n;
  }
  errno = saved;
}

void WatchResizes() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  struct sigaction action {};
  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
}

void DrainWake() {
  char buf[64];
  while (wakeRead >= 0 && read(wakeRead, buf, sizeof buf) > 0) {
  }
}

std::string Cap(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

const char* CapPointer(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
}

void WriteOut(const std::string& s) {
  const char* p = s.data();
  std::size_t left = s.size();
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

termios RawModes(const Terminal& t) {
  termios raw = t.savedIn;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  if (t.interruptAsKey) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // a tool is not stopped half-way with its screen
  return raw;
}

void MakeRaw(Terminal& t) {
  if (t.inFd < 0 || t.inRaw) return;
  termios raw = RawModes(t);
  if (tcsetattr(t.inFd, TCSANOW, &raw) == 0) t.inRaw = true;
}

void MakeCooked(Terminal& t) {
  if (t.inFd < 0 || !t.inRaw) return;
  tcsetattr(t.inFd, TCSANOW, &t.savedIn);
  t.inRaw = false;
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order.
int Ansi(int pc) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pc & 7];
}

const std::string& AttributeSwitch(Terminal& t, uint8_t attr) {
  if (t.sgrMade[attr]) return t.sgr[attr];
  std::string s = t.sgr0.empty() ? "\x1b[0m" : t.sgr0;
  int fg = attr & 15, bg = (attr >> 4) & 7;
  bool blink = (attr & 128) != 0;
  if (t.setaf && t.setab && t.colours >= 16) {
    s += tiparm(t.setaf, Ansi(fg) + ((fg & 8) ? 8 : 0));
    s += tiparm(t.setab, Ansi(bg) + (blink ? 8 : 0));
  } else if (t.setaf && t.setab && t.colours >= 8) {
    if ((fg & 8) && t.bold) s += t.bold;
    s += tiparm(t.setaf, Ansi(fg));
    s += tiparm(t.setab, Ansi(bg));
  } else {
    if ((fg & 8) && t.bold) s += t.bold;
    if (bg != 0 && t.rev) s += t.rev;
  }
  t.sgr[attr] = s;
  t.sgrMade[attr] = true;
  return t.sgr[attr];
}

std::string MoveTo(const Terminal& t, int row0, int column0) {
  if (!t.cup.empty()) return tiparm(t.cup.c_str(), row0, column0);
  return "\x1b[" + std::to_string(row0 + 1) + ";" + std::to_string(column0 + 1) + "H";
}

// Puts the terminal's cursor where the model has it; nothing when it stands there already
// and nothing else was drawn.
void PlaceCursor(Terminal& t, std::string& out, bool forceShow) {
  const SessionData& s = Session();
  auto [tc, tr] = t.size;
  int row0 = s.cursorRow - 1, col0 = s.cursorColumn - 1;
  if (tr > 0 && row0 >= tr) row0 = tr - 1;
  if (tc > 0 && col0 >= tc) col0 = tc - 1;
  bool visible = forceShow || s.cursorVisible;
  if (out.empty() && t.cursorKnown && t.cursorAt == std::make_tuple(row0, col0, visible)) return;
  out += MoveTo(t, row0, col0);
  out += visible ? t.cnorm : t.civis;
  t.cursorAt = {row0, col0, visible};
  t.cursorKnown = true;
}

// Scrolls the terminal's lines that show the model (rows 0..rows-1) up by `lines`, and
// what we know it shows with them.
void ScrollLines(Terminal& t, std::string& out, int lines, int rows, int terminalRows) {
  bool region = terminalRows > rows;
  if (region && t.csr.empty()) {
    t.shownValid.fill(false);  // cannot scroll just those lines: draw them all again
    return;
  }
  out += t.sgr0.empty() ? "\x1b[0m" : t.sgr0;
  if (region) out += tiparm(t.csr.c_str(), 0, rows - 1);
  out += MoveTo(t, rows - 1, 0);
  for (int i = 0; i < lines; ++i) out += t.ind;
  if (region) out += tiparm(t.csr.c_str(), 0, terminalRows - 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kMaxColumns; ++c) {
      auto to = static_cast<std::size_t>(CellIndex(r, c));
      if (r + lines < rows) {
        auto from = static_cast<std::size_t>(CellIndex(r + lines, c));
        t.shownChar[to] = t.shownChar[from];
        t.shownAttr[to] = t.shownAttr[from];
        t.shownValid[to] = t.shownValid[from];
      } else {
        t.shownValid[to] = false;
      }
    }
  }
}

std::pair<int, int> AskTerminalSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return {ws.ws_col, ws.ws_row};
  return {0, 0};
}

// Takes a new size of the terminal; any change means a full repaint.
void NoteSize(Terminal& t, std::pair<int, int> size) {
  if (size == t.size) return;
  t.size = size;
  t.repaint = true;
}

void NoteResize(Terminal& t) {
  if (!resized) return;
  resized = 0;
  DrainWake();
  NoteSize(t, AskTerminalSize());
}

// Whether the terminal (of a known size) would cut the screen.
bool Cuts(const Terminal& t, const SessionData& s) {
  auto [tc, tr] = t.size;
  return tc > 0 && tr > 0 && (tc < s.columns || tr < s.rows);
}

std::string ClearAll(const Terminal& t) {
  std::string out = t.sgr0.empty() ? "\x1b[0m" : t.sgr0;
  out += t.clear.empty() ? "\x1b[H\x1b[2J" : t.clear;
  return out;
}

// In place of a screen the terminal would cut: one line on a cleared terminal asking for
// a larger one, with its size now.
void ShowRequest(Terminal& t, const SessionData& s) {
  if (t.tooSmall && t.requestShownFor == t.size) return;
  auto [tc, tr] = t.size;
  std::string text = "Please make the terminal at least " + std::to_string(s.columns) + " x " +
                     std::to_string(s.rows) + "; it is " + std::to_string(tc) + " x " + std::to_string(tr) + ".";
  if (static_cast<int>(text.size()) > tc) text.resize(static_cast<std::size_t>(tc));
  std::string out = ClearAll(t) + MoveTo(t, 0, 0) + text + t.civis;
  WriteOut(out);
  t.tooSmall = true;
  t.requestShownFor = t.size;
  t.shownValid.fill(false);
  t.cursorKnown = false;
}

void Draw(Terminal& t, bool full, bool forceShow) {
  SessionData& s = Session();
  NoteResize(t);
  t.lastDraw = std::chrono::steady_clock::now();
  if (Cuts(t, s)) {
    ShowRequest(t, s);
    s.scrolled = 0;
    return;
  }
  std::string out;
  if (t.tooSmall || t.repaint) {
    // After a resize the terminal may show anything anywhere: clear it and draw every
    // written cell from the model.
    out += ClearAll(t);
    t.shownValid.fill(false);
    t.cursorKnown = false;
    t.tooSmall = false;
    t.repaint = false;
    s.scrolled = 0;
    full = true;
  }
  auto [tc, tr] = t.size;
  int rows = std::min(s.rows, tr > 0 ? tr : s.rows);
  int columns = std::min(s.columns, tc > 0 ? tc : s.columns);
  if (s.scrolled > 0) {
    ScrollLines(t, out, std::min(s.scrolled, rows), rows, tr);
    s.scrolled = 0;
  }
  int atRow = -1, atColumn = -1, attr = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int i = CellIndex(r, c);
      auto u = static_cast<std::size_t>(i);
      if (!s.written[i]) continue;
      if (!full && t.shownValid[u] && t.shownChar[u] == s.chars[i] && t.shownAttr[u] == s.attrs[i]) continue;
      if (atRow != r || atColumn != c) out += MoveTo(t, r, c);
      if (attr != s.attrs[i]) {
        attr = s.attrs[i];
        out += AttributeSwitch(t, static_cast<uint8_t>(attr));
      }
      out += Cp437Glyph(s.chars[i]);
      t.shownChar[u] = s.chars[i];
      t.shownAttr[u] = s.attrs[i];
      t.shownValid[u] = true;
      atRow = r;
      atColumn = c + 1;
    }
  }
  if (attr != -1) out += t.sgr0.empty() ? "\x1b[0m" : t.sgr0;
  PlaceCursor(t, out, forceShow);
  if (!out.empty()) WriteOut(out);
}

void LoadKeys(Terminal& t) {
  static constexpr std::pair<const char*, int> kCaps[] = {
      {"kf1", 187},   {"kf2", 188},   {"kf3", 189},   {"kf4", 190},   {"kf5", 191},   {"kf6", 192},
      {"kf7", 193},   {"kf8", 194},   {"kf9", 195},   {"kf10", 196},  {"khome", 199}, {"kcuu1", 200},
      {"kpp", 201},   {"kcub1", 203}, {"kcuf1", 205}, {"kend", 207},  {"kcud1", 208}, {"knp", 209},
      {"kich1", 210}, {"kdch1", 211}, {"kcbt", 143},  {"kLFT5", 243}, {"kRIT5", 244}, {"kHOM5", 247},
      {"kEND5", 245}, {"kPRV5", 132}, {"kNXT5", 246},
  };
  for (const auto& [name, code] : kCaps) {
    std::string seq = Cap(name);
    if (seq.size() >= 2 && seq[0] == kEsc) t.keys.emplace_back(seq, code);
  }
}

// Whether standard output is a terminal that can be drawn on (its description aside).
bool OutputIsTerminal() {
  std::string term = Setting("TERM");
  return isatty(STDOUT_FILENO) && !term.empty() && term != "dumb";
}

// The drawing side: the terminal's description, its capabilities and key sequences, its
// size and the watch for resizes.
void StartOutput(Terminal& t) {
  if (t.outputStarted) return;
  t.outputStarted = true;
  t.outputDeferred = false;
  if (!OutputIsTerminal()) return;
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return;
  t.output = true;
  t.cup = Cap("cup");
  t.sgr0 = Cap("sgr0");
  t.civis = Cap("civis");
  t.cnorm = Cap("cnorm");
  t.bel = Cap("bel");
  if (t.bel.empty()) t.bel = "\a";
  t.csr = Cap("csr");
  t.ind = Cap("ind");
  if (t.ind.empty()) t.ind = "\n";
  t.clear = Cap("clear");
  t.setaf = CapPointer("setaf");
  t.setab = CapPointer("setab");
  t.bold = CapPointer("bold");
  t.rev = CapPointer("rev");
  t.colours = tigetnum("colors");
  LoadKeys(t);
  WatchResizes();
  if (t.sizeAtJoin.first > 0) {
    // Set up late: a resize since the join was not watched, so it is found here.
    t.size = t.sizeAtJoin;
    NoteSize(t, AskTerminalSize());
  } else {
    t.size = AskTerminalSize();
  }
}

// Sets up a drawing side that was put off.
Terminal& Ready() {
  Terminal& t = Term();
  if (t.outputDeferred) StartOutput(t);
  return t;
}

// Whether a started program whose drawing side was put off left everything as its caller
// drew it: the cells, the cursor and the terminal's size.
bool LeftAsJoined(const Terminal& t, const SessionData& s) {
  if (s.scrolled != 0 || std::make_tuple(s.cursorRow, s.cursorColumn, s.cursorVisible) != t.cursorAtJoin)
    return false;
  for (int i = 0; i < kCellCount; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (t.shownValid[u] != (s.written[i] != 0)) return false;
    if (t.shownValid[u] && (t.shownChar[u] != s.chars[i] || t.shownAttr[u] != s.attrs[i])) return false;
  }
  return AskTerminalSize() == t.sizeAtJoin;
}

}  // namespace

void StartTerminal(bool joined) {
  Terminal& t = Term();
  static bool started = false;
  if (started) return;
  started = true;
  const bool terminalOut = OutputIsTerminal();
  if (joined && terminalOut) {
    t.outputDeferred = true;
    t.sizeAtJoin = AskTerminalSize();
  } else {
    StartOutput(t);
  }
  // Keys come from a terminal on stdin unless a key script replaces them; a terminal we
  // draw on is put in raw mode even then, so that it can be asked where its cursor is.
  bool scripted = std::getenv("DOS_KEYS") != nullptr;
  if ((!scripted || t.output || t.outputDeferred) && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &t.savedIn) == 0) {
    t.inFd = STDIN_FILENO;
    MakeRaw(t);
  }
}

bool TerminalActive() { return Ready().output; }

bool TerminalShowsRequest() { return Term().tooSmall; }

bool TakeDownRequest() {
  Terminal& t = Ready();
  if (!t.output || !t.tooSmall) return false;
  WriteOut(ClearAll(t) + MoveTo(t, 0, 0) + t.cnorm);
  t.tooSmall = false;
  return true;
}

void SessionJoined(const SessionData& s, bool maker) {
  Terminal& t = Term();
  // A started program finds the terminal as its caller drew it; this is noted before the
  // program writes anything, so that what it writes is drawn.
  if (t.outputDeferred && (maker || s.inSync != 1)) StartOutput(t);  // nothing known to keep
  if (!(t.output || t.outputDeferred) || maker || !s.inSync) return;
  if (s.inSync == kShowsRequest) {
    t.repaint = true;  // what the caller drew is not on the terminal: clear it first
    return;
  }
  t.cursorAtJoin = {s.cursorRow, s.cursorColumn, s.cursorVisible};
  for (int i = 0; i < kCellCount; ++i) {
    t.shownChar[static_cast<std::size_t>(i)] = s.chars[i];
    t.shownAttr[static_cast<std::size_t>(i)] = s.attrs[i];
    t.shownValid[static_cast<std::size_t>(i)] = s.written[i] != 0;
  }
}

std::pair<int, int> TerminalSize() { return Ready().size; }

namespace {

// Finds the terminal's cursor report ("ESC [ row ; column R") in `bytes` and takes it out.
bool TakeCursorReport(std::string& bytes, int& row, int& column) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t i = at + 2;
    int numbers[2] = {0, 0};
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
      std::size_t from = i;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - from < 5)
        numbers[k] = numbers[k] * 10 + (bytes[i++] - '0');
      ok = i > from && i < bytes.size() && bytes[i] == (k == 0 ? ';' : 'R');
      ++i;
    }
    if (!ok) continue;
    row = numbers[0];
    column = numbers[1];
    bytes.erase(at, i - at);
    return true;
  }
  return false;
}

}  // namespace

std::pair<int, int> TerminalCursor() {
  Terminal& t = Ready();
  if (!t.output || t.inFd < 0 || !t.inRaw) return {0, 0};
  WriteOut("\x1b[6n");
  std::string got;
  int row = 0, column = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{t.inFd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[64];
    ssize_t n = read(t.inFd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
    if (TakeCursorReport(got, row, column)) {
      t.leftover += got;  // keys typed meanwhile
      return {row, column};
    }
  }
  // A report that comes later must not be read as keys.
  t.lateReport = true;
  t.leftover += got;
  return {0, 0};
}

void DrawScreen(bool full) {
  Terminal& t = Ready();
  if (t.output) Draw(t, full, false);
}

void DrawSoon() {
  Terminal& t = Ready();
  if (t.output && std::chrono::steady_clock::now() - t.lastDraw > std::chrono::milliseconds(50)) Draw(t, false, false);
}

void SuspendTerminal() {
  Terminal& t = Term();
  if (t.outputDeferred && !LeftAsJoined(t, Session())) StartOutput(t);
  if (t.output) {
    Draw(t, false, true);
    // A started program draws what it finds in the model, unless the terminal shows it.
    Session().inSync = t.tooSmall ? kShowsRequest : 1;
  }
  MakeCooked(t);
}

namespace {

// Takes the terminal back into raw mode after a started program, which may have drawn
// anywhere and resized it: no cell is known to show what it showed before.
void Retake(Terminal& t) {
  MakeRaw(t);
  if (!t.output) return;
  resized = 0;
  DrainWake();
  NoteSize(t, AskTerminalSize());
  t.cursorKnown = false;
  t.shownValid.fill(false);
}

}  // namespace

void ResumeTerminal() {
  Terminal& t = Ready();
  Retake(t);
  if (t.output) Draw(t, true, false);
}

std::pair<int, int> TakeTerminalAsLeft() {
  Retake(Ready());
  return TerminalCursor();
}

void RestoreTerminalModes() {
  Terminal& t = Term();
  if (t.output && !t.cnorm.empty()) {
    ssize_t n = write(STDOUT_FILENO, t.cnorm.data(), t.cnorm.size());
    (void)n;
  }
  if (t.inFd >= 0 && t.inRaw) tcsetattr(t.inFd, TCSANOW, &t.savedIn);
}

void TerminalToCleanLine(int row, bool scroll) {
  Terminal& t = Term();
  if (!t.output) return;
  int rows = t.size.second > 0 ? t.size.second : row;
  if (row > rows) row = rows;
  // Written by hand: nothing that allocates runs in a signal handler.
  char buf[48];
  std::size_t n = 0;
  auto put = [&](const char* text) {
    while (*text && n < sizeof buf) buf[n++] = *text++;
  };
  auto number = [&](int v) {
    char digits[12];
    int k = 0;
    do digits[k++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) > 0 && k < 11);
    while (k > 0 && n < sizeof buf) buf[n++] = digits[--k];
  };
  put("\x1b[0m\x1b[");
  number(scroll ? rows : row);
  put(";1H");
  if (scroll) put("\n");
  ssize_t written = write(STDOUT_FILENO, buf, n);
  (void)written;
}

void TerminalBell() {
  Terminal& t = Ready();
  if (t.output) WriteOut(t.bel);
}

void SetInterruptAsKey(bool asKey) {
  Terminal& t = Term();
  if (t.interruptAsKey == asKey) return;
  t.interruptAsKey = asKey;
  if (!t.inRaw) return;
  termios raw = RawModes(t);
  tcsetattr(t.inFd, TCSANOW, &raw);
}

int KeyInputFd() { return Term().inFd; }

bool ReadKeyBytes(std::string& into, int timeoutMs) {
  Terminal& t = Ready();
  if (!t.leftover.empty()) {
    into += t.leftover;
    t.leftover.clear();
    return true;
  }
  if (t.inFd < 0) return false;
  pollfd p[2] = {{t.inFd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
  int ready = poll(p, wakeRead >= 0 ? 2 : 1, timeoutMs);
  if ((p[1].revents & POLLIN) && !resized) DrainWake();
  if (resized && t.output) {
    // The terminal was resized while a key was awaited: show the screen (or the request)
    // in its new size now.
    Draw(t, false, false);
    if (p[0].revents == 0) return true;
  }
  if (ready < 0) return errno == EINTR;
  if (ready == 0 || p[0].revents == 0) return true;
  char buf[256];
  ssize_t n = read(t.inFd, buf, sizeof buf);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  std::string bytes(buf, static_cast<std::size_t>(n));
  int row = 0, column = 0;
  if (t.lateReport && TakeCursorReport(bytes, row, column)) t.lateReport = false;
  into += bytes;
  return true;
}

const std::vector<std::pair<std::string, int>>& TerminfoKeys() { return Ready().keys; }

}  // namespace plat::detail
