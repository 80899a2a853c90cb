// The session file: made by the first process that finds none, mapped by every process
// of the session, printed (headless) and removed by its maker at the end. A session made
// here lives in a memory file that goes with its maker however that ends, even killed;
// the programs it starts open it through the maker's descriptor table.
#include "platform/session.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/terminal.h"

namespace plat::detail {

namespace {

struct JoinedSession {
  SessionData* data = nullptr;
  std::unique_ptr<SessionData> privateData;  // when no file could be mapped
  bool maker = false;
  bool mapped = false;
  bool shareLater = false;  // made here without a file: one is made when a program starts
  bool signalsCaught = false;
  pid_t owner = 0;  // the process that joined (a forked copy does not end the session)
  char removePath[4096] = {};  // the temporary file this process made, removed at the end
};

JoinedSession& Joined() {
  static JoinedSession joined;
  return joined;
}

// "COLSxROWS" within the limits of SetScreenSize; the default otherwise.
std::pair<int, int> SizeSetting() {
  std::string text = Setting("DOS_SCREEN_SIZE");
  int columns = 80, rows = 25;
  if (!text.empty() && std::sscanf(text.c_str(), "%dx%d", &columns, &rows) != 2) columns = 80, rows = 25;
  return {std::clamp(columns, 40, kMaxColumns), std::clamp(rows, 25, kMaxRows)};
}

void InitialState(SessionData& s) {
  std::memset(&s, 0, sizeof s);
  std::memcpy(s.magic, kSessionMagic, sizeof s.magic);
  auto [columns, rows] = SizeSetting();
  if (TerminalActive()) {
    auto [tc, tr] = TerminalSize();
    columns = std::clamp(tc, 80, kMaxColumns);
    rows = std::clamp(tr, 25, kMaxRows);
  }
  s.columns = columns;
  s.rows = rows;
  s.cursorRow = 1;
  s.cursorColumn = 1;
  s.cursorVisible = 1;
  s.cursorStart = 6;
  s.cursorEnd = 7;
  s.videoMode = VideoAdapter() == Adapter::Monochrome ? 7 : 3;
  std::memset(s.chars, ' ', sizeof s.chars);
  std::memset(s.attrs, 7, sizeof s.attrs);
  if (TerminalActive()) {
    // The first tool goes on where the shell left the cursor.
    auto [row, column] = TerminalCursor();
    if (row > 0) {
      s.cursorRow = std::clamp(row, 1, rows);
      s.cursorColumn = std::clamp(column, 1, columns);
    }
  }
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a session file at `path` where none is; -1 when it cannot.
int MakeFile(const char* path, const SessionData& initial) {
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_EXCL, 0600);
  if (fd < 0) return -1;
  if (!WriteAll(fd, &initial, sizeof initial)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool Valid(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(SessionData))) return false;
  char magic[sizeof kSessionMagic];
  return pread(fd, magic, sizeof magic, 0) == static_cast<ssize_t>(sizeof magic) &&
         std::memcmp(magic, kSessionMagic, sizeof magic) == 0;
}

// Whether a marked session file holds a screen size the screen store can hold: columns
// or rows beyond it would index past its cells.
bool SizeInRange(int fd) {
  SessionData header;
  constexpr auto kHeaderBytes = offsetof(SessionData, chars);
  if (pread(fd, &header, kHeaderBytes, 0) != static_cast<ssize_t>(kHeaderBytes)) return false;
  return header.columns >= 1 && header.columns <= kMaxColumns && header.rows >= 1 && header.rows <= kMaxRows;
}

void PrintScreen(const SessionData& s) {
  int last = 0;
  std::vector<std::string> lines;
  for (int r = 0; r < s.rows; ++r) {
    std::string line;
    for (int c = 0; c < s.columns; ++c) line += Cp437Glyph(s.chars[CellIndex(r, c)]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) last = r + 1;
    lines.push_back(std::move(line));
  }
  for (int r = 0; r < last; ++r) {
    std::fwrite(lines[static_cast<std::size_t>(r)].data(), 1, lines[static_cast<std::size_t>(r)].size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

void EndSession() {
  JoinedSession& j = Joined();
  if (!j.data || getpid() != j.owner) return;
  std::fflush(stdout);
  SuspendTerminal();
  const bool drawn = j.maker && TerminalActive();
  // A terminal too small for the screen gets its text as lines, as a script does.
  const bool cut = drawn && TakeDownRequest();
  if ((!drawn || cut) && j.maker) PrintScreen(*j.data);
  if (j.removePath[0]) unlink(j.removePath);
  j.removePath[0] = '\0';
}

// The signals after which the terminal is given back and the session file removed.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[std::size(kEndSignals)];

extern "C" void OnSignal(int sig) {
  if (getpid() == Joined().owner) {
    // The program ends without leaving its screen: a cursor it hid would stay hidden in
    // the shared screen, and the program that started it would draw it so. What comes
    // next (the interpreter's prompt, the shell's) starts on a clean line below the text.
    if (SessionData* data = Joined().data) {
      data->cursorVisible = 1;
      bool scrolled = false;
      int row = CursorToCleanLine(*data, scrolled);
      if (Joined().maker) TerminalToCleanLine(row, scrolled);
    }
    RestoreTerminalModes();
    if (Joined().removePath[0]) unlink(Joined().removePath);
  }
  // Hand the signal to whoever had it before (the default: the process dies of it). A
  // fault comes again when the handler returns and meets the previous handler then.
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
    if (kEndSignals[i] == sig) sigaction(sig, &previousActions[i], nullptr);
  if (sig != SIGSEGV && sig != SIGBUS && sig != SIGFPE && sig != SIGILL) raise(sig);
}

void CatchEndSignals() {
  if (Joined().signalsCaught) return;
  Joined().signalsCaught = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    sigaction(kEndSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler == SIG_IGN) continue;  // ignored stays ignored
    sigaction(kEndSignals[i], &action, nullptr);
  }
}

// Where a session's file is made: TMPDIR when it is set; else the shared-memory folder,
// where making, mapping and removing it touches no disk; else /tmp.
std::string SessionFolder() {
  std::string folder = Setting("TMPDIR");
  if (!folder.empty()) return folder[0] == '/' ? folder : "/tmp";
  struct stat st {};
  if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return "/tmp";
}

// Maps the session file open on `fd`; with `keep`, the descriptor stays open (the name the
// started programs open is this process's descriptor), else it is closed.
void Map(JoinedSession& j, int fd, bool keep = false) {
  void* p = mmap(nullptr, sizeof(SessionData), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (!keep || p == MAP_FAILED) close(fd);
  if (p == MAP_FAILED) return;
  j.data = static_cast<SessionData*>(p);
  j.mapped = true;
}

}  // namespace

void JoinSession() {
  JoinedSession& j = Joined();
  if (j.data) return;
  j.owner = getpid();
  // The name is made absolute, so that a started program that changed directory finds it.
  std::string absolute;
  if (const char* given = std::getenv("DOS_SCREEN"); given && *given) {
    absolute = given;
    if (absolute[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd)) absolute = std::string(cwd) + "/" + absolute;
      setenv("DOS_SCREEN", absolute.c_str(), 1);
    }
  }
  const char* named = absolute.empty() ? nullptr : absolute.c_str();
  const int fd = named ? open(named, O_RDWR | O_CLOEXEC) : -1;
  const bool valid = fd >= 0 && Valid(fd);
  if (valid && !SizeInRange(fd)) {
    close(fd);
    std::fprintf(stderr, "DOS_SCREEN: %s holds a screen size out of range\n", named);
    std::exit(1);
  }
  // A program that joins its caller's session finds the terminal drawn already.
  StartTerminal(valid);
  if (named) {
    if (fd >= 0 && !valid) {
      // Something else stands under that name: leave it alone and keep the screen here.
      close(fd);
    } else {
      int file = fd;
      if (file < 0) {
        // Named but missing (a test that reads it afterwards): make it and keep it.
        auto initial = std::make_unique<SessionData>();
        InitialState(*initial);
        file = MakeFile(named, *initial);
        j.maker = true;
      }
      if (file >= 0) Map(j, file);
    }
  } else {
    // A session of its own: the screen lives in this process until it starts a program
    // (ShareSession), so that a tool that starts none makes no file.
    j.maker = true;
    j.shareLater = true;
  }
  if (!j.data) {
    // No file to share: the screen lives in this process alone.
    j.privateData = std::make_unique<SessionData>();
    InitialState(*j.privateData);
    j.data = j.privateData.get();
    j.maker = true;
  }
  SessionJoined(*j.data, j.maker);
  std::atexit(EndSession);
  if (KeyInputFd() >= 0 || TerminalActive() || j.removePath[0]) CatchEndSignals();
}

void ShareSession() {
  JoinedSession& j = Joined();
  if (!j.data || !j.shareLater || getpid() != j.owner) return;
  j.shareLater = false;
  // In memory first: nothing is left in any folder, not even when this process is killed.
  // The started programs find it as "/proc/<pid>/fd/<n>" while this process waits for them.
  if (int fd = memfd_create("dos-screen", MFD_CLOEXEC); fd >= 0) {
    const std::string name = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd);
    if (WriteAll(fd, j.data, sizeof *j.data) && access(name.c_str(), R_OK | W_OK) == 0) {
      Map(j, fd, true);
      if (j.mapped) {
        setenv("DOS_SCREEN", name.c_str(), 1);
        j.privateData.reset();
        CatchEndSignals();
        return;
      }
    } else {
      close(fd);
    }
  }
  // Without one (no /proc to name it by): a file in the session folder, removed at the end.
  std::string pattern = SessionFolder() + "/dos-screen-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return;  // the started program makes a session of its own
  if (!WriteAll(fd, j.data, sizeof *j.data) || path.size() >= sizeof j.removePath) {
    close(fd);
    unlink(path.data());
    return;
  }
  std::memcpy(j.removePath, path.data(), path.size());
  setenv("DOS_SCREEN", path.data(), 1);
  Map(j, fd);
  if (j.mapped) j.privateData.reset();
  CatchEndSignals();
}

SessionData& Session() {
  if (!Joined().data) JoinSession();
  return *Joined().data;
}

bool SessionMaker() {
  Session();
  return Joined().maker;
}

}  // namespace plat::detail
