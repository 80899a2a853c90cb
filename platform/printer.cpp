// The printer device: bytes written to "lpt1" or "prn" go to a command or a file.
#include "platform/printer.h"

#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace plat::detail {
namespace {

// Runs `fn` with SIGPIPE held back, so that a printer command that ends early makes the
// write fail instead of ending this program; a SIGPIPE raised meanwhile is discarded.
template <typename Fn>
auto WithoutSigpipe(Fn fn) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  auto result = fn();
  struct timespec zero {};
  while (sigtimedwait(&pipeSet, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace

Printer::~Printer() { Close(); }

bool Printer::Open() {
  const char* value = std::getenv("DOS_PRINTER");
  const std::string setting = value != nullptr ? value : "";
  // The setting names a program (a command line with blanks, or one word that is an
  // executable file or found on PATH) or a file; without one, the system's spooler where
  // there is one, else the file "lpt1.prn", never looked for as a program.
  std::vector<std::string> words;
  std::optional<std::string> program;
  if (setting.empty()) {
    program = FindOnPath("lpr");
  } else {
    if (setting.find_first_of(" \t") == std::string::npos) {
      program = FindOnPath(setting);
    } else {
      words = CommandWords(setting);
      if (!words.empty()) program = FindOnPath(words.front());
      if (!program) return false;
    }
  }
  if (program) {
    ProcessStart start;
    start.path = *program;
    if (!words.empty()) start.args.assign(words.begin() + 1, words.end());
    std::optional<FedProcess> started = StartFed(start);
    if (!started) return false;
    command_ = *started;
    return true;
  }
  fd_ = open(setting.empty() ? "lpt1.prn" : setting.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool Printer::Write(std::string_view bytes) {
  const int fd = Fd();
  if (fd < 0) return false;
  // A command that ends early makes the write fail instead of ending this program.
  return WithoutSigpipe([&] {
    while (!bytes.empty()) {
      ssize_t n = write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  });
}

bool Printer::Close() {
  bool ok = true;
  if (command_.pid >= 0) {
    const ProcessEnd end = FinishFed(command_);
    ok = end.started && end.status == 0;
  }
  if (fd_ >= 0) {
    ok = close(fd_) == 0;
    fd_ = -1;
  }
  return ok;
}

}  // namespace plat::detail
