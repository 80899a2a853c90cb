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

// Whether a setting names a program rather than a file: a command line with blanks, or
// one word that is an executable file (a path) or found on PATH.
bool IsCommand(const std::string& setting) {
  if (setting.find_first_of(" \t") != std::string::npos) return true;
  if (setting.find('/') != std::string::npos) {
    struct stat st {};
    return stat(setting.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(setting.c_str(), X_OK) == 0;
  }
  return FindOnPath(setting).has_value();
}

}  // namespace

Printer::~Printer() { Close(); }

bool Printer::Open() {
  const char* value = std::getenv("DOS_PRINTER");
  std::string setting = value != nullptr ? value : "";
  if (setting.empty()) setting = FindOnPath("lpr") ? "lpr" : "lpt1.prn";
  if (IsCommand(setting)) {
    const std::vector<std::string> words = CommandWords(setting);
    const std::optional<std::string> program = words.empty() ? std::nullopt : FindOnPath(words.front());
    if (!program) return false;
    ProcessStart start;
    start.path = *program;
    start.args.assign(words.begin() + 1, words.end());
    std::optional<FedProcess> started = StartFed(start);
    if (!started) return false;
    command_ = *started;
    return true;
  }
  fd_ = open(setting.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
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
