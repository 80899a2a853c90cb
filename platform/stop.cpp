// Stop requests from signals, and the list of files removed when the program ends.
//
// The list is a fixed table of Linux paths, so that the signal handler can walk it and
// unlink without allocating. Work files are removed at every end; temporaries only when
// they are still held (their owner removes them in the normal course).
#include "platform/stop.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/paths.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/worklock.h"

namespace plat {

namespace {

constexpr std::size_t kSlots = 64;
constexpr std::size_t kPathBytes = 4096;

// The marks are kept apart from the paths, so that walking them (at every end) touches one
// small block and not a page per slot.
struct SlotTable {
  volatile sig_atomic_t used[kSlots] = {};  // 1 temporary, 2 work file, 3 the lock file of a claim
  char path[kSlots][kPathBytes] = {};
};

SlotTable& Slots() {
  static SlotTable slots;
  return slots;
}

volatile sig_atomic_t stopKind = 0;  // 0 none, 1 Ctrl-C, 2 termination
volatile sig_atomic_t keysAsked = 0;
volatile sig_atomic_t keepRunning = 0;
pid_t owner = 0;
pid_t listOwner = 0;  // the process that filled the list: a forked copy removes nothing
long escapesWhileStopped = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous[std::size(kStopSignals)];

void RemoveAtExit();

// The list is emptied at the end of every process that fills it, started as a tool or not
// (a claim made by library code in a test, say). A tool takes the list at its start, so
// that at its end the files still open are closed (and completed) before the list's
// files are removed: handlers registered with atexit run last first. A forked copy that
// takes the list starts from an empty one: the files it inherited are its parent's, still
// in use there, and the lock files among them hold the parent's claims.
void TakeList() {
  if (listOwner == getpid()) return;
  if (listOwner != 0) {
    SlotTable& t = Slots();
    for (std::size_t i = 0; i < kSlots; ++i) t.used[i] = 0;
  }
  listOwner = getpid();
  std::atexit(RemoveAtExit);
}

int Put(const std::string& path, sig_atomic_t kind) {
  if (path.empty() || path.size() >= kPathBytes) return -1;
  TakeList();
  SlotTable& t = Slots();
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (t.used[i] != 0) continue;
    std::memcpy(t.path[i], path.c_str(), path.size() + 1);
    t.used[i] = kind;
    return static_cast<int>(i);
  }
  return -1;
}

// The absolute Linux path of a DOS path, so that a change of directory does not matter.
std::string AbsoluteHost(const std::string& dosPath) { return detail::AbsoluteHostPath(HostPath(dosPath)); }

extern "C" void OnStopSignal(int sig) {
  if (getpid() != owner) {
    // A forked copy that has not run another program yet: it dies of the signal as it
    // would have.
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  const sig_atomic_t kind = sig == SIGINT ? 1 : 2;
  const bool again = stopKind != 0 && !(keepRunning != 0 && kind == 1);
  if (kind > stopKind) stopKind = kind;
  if (!again) return;
  // Asked twice: end now, without the files that must not outlive the program; the
  // handler that was there before (the session's, which gives the terminal back, or the
  // default) ends the process.
  detail::RemoveHeldFiles();
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    if (kStopSignals[i] == sig) sigaction(sig, &previous[i], nullptr);
  raise(sig);
  _exit(1);
}

void RemoveAtExit() { detail::RemoveHeldFiles(); }

}  // namespace

StopRequest StopPending() {
  switch (stopKind) {
    case 0: return StopRequest::None;
    case 1: return StopRequest::Interrupt;
    default: return StopRequest::Terminate;
  }
}

void ClearStop() {
  stopKind = 0;
  escapesWhileStopped = 0;
}

void KeepRunningOnStop() { keepRunning = 1; }

void ClaimWorkFile(const std::string& dosPath) { detail::ClaimWorkName(AbsoluteHost(dosPath)); }

void RegisterWorkFile(const std::string& dosPath) {
  const std::string host = AbsoluteHost(dosPath);
  detail::ClaimWorkName(host);
  const SlotTable& t = Slots();
  for (std::size_t i = 0; i < kSlots; ++i)
    if (t.used[i] == 2 && host == t.path[i]) return;
  Put(host, 2);
}

bool DeleteWorkFile(const std::string& dosPath) {
  std::string host;
  const bool deleted = detail::DeleteFile(dosPath, host);
  if (!host.empty()) detail::ReleaseWorkName(host);
  return deleted;
}

namespace detail {

void CatchStopSignals() {
  if (owner == getpid()) return;
  owner = getpid();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait for a key returns and sees the stop
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler == SIG_IGN) continue;  // ignored stays ignored
    sigaction(kStopSignals[i], &action, nullptr);
  }
  TakeList();
}

void StopPoint() {
  if (stopKind == 0 || keepRunning != 0 || keysAsked != 0) return;
  EndProgram(1);
}

bool KeysAsked() {
  keysAsked = 1;
  if (stopKind == 0) return false;
  // A tool that keeps asking for keys after a stop, Esc after Esc, is ended here.
  if (keepRunning == 0 && ++escapesWhileStopped > 100) EndProgram(1);
  return true;
}

std::string AbsoluteHostPath(const std::string& hostPath) {
  if (hostPath.empty() || hostPath[0] == '/') return hostPath;
  char cwd[kPathBytes];
  if (getcwd(cwd, sizeof cwd) == nullptr) return hostPath;
  return std::string(cwd) + "/" + hostPath;
}

void ForgetWorkFileAt(const std::string& absoluteHostPath) {
  SlotTable& t = Slots();
  for (std::size_t i = 0; i < kSlots; ++i)
    if (t.used[i] == 2 && absoluteHostPath == t.path[i]) t.used[i] = 0;
}

int HoldTemporary(const std::string& hostPath) { return Put(hostPath, 1); }

int HoldLockFile(const std::string& hostPath) { return Put(hostPath, 3); }

bool ForgetLockFile(const std::string& hostPath) {
  SlotTable& t = Slots();
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (t.used[i] == 3 && hostPath == t.path[i]) {
      t.used[i] = 0;
      return true;
    }
  }
  return false;
}

void ReleaseTemporary(int slot) {
  if (slot >= 0 && static_cast<std::size_t>(slot) < kSlots) Slots().used[static_cast<std::size_t>(slot)] = 0;
}

void RemoveHeldFiles() {
  if (getpid() != listOwner) return;
  SlotTable& t = Slots();
  // The lock files go last, while their locks still hold: until then no other run takes
  // the names of the work files removed before them.
  for (sig_atomic_t kind : {1, 2, 3}) {
    for (std::size_t i = 0; i < kSlots; ++i) {
      if (t.used[i] != kind) continue;
      unlink(t.path[i]);
      t.used[i] = 0;
    }
  }
}

}  // namespace detail

}  // namespace plat
