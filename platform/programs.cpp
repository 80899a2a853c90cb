// Program start-up and end, and starting programs through the command interpreter.
#include "platform/programs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/settings.h"

namespace plat {

namespace {

constexpr std::size_t kMaxCommandLine = 122;

std::string JoinArguments(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i > 1) tail += ' ';
    if (arg.find(' ') != std::string::npos) tail += '"' + arg + '"';
    else tail += arg;
  }
  return tail;
}

// Runs argv and waits; false when it could not be started.
bool RunAndWait(const std::vector<std::string>& args, const std::string* cmdline) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A pipe closed by the exec tells whether the program was started.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  std::fflush(stdout);
  std::fflush(stderr);
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    close(report[0]);
    if (cmdline) setenv("CMDLINE", cmdline->c_str(), 1);
    else unsetenv("CMDLINE");
    execv(argv[0], argv.data());
    int err = errno;
    ssize_t n = write(report[1], &err, sizeof err);
    (void)n;
    _exit(127);
  }
  close(report[1]);
  bool started = false;
  if (pid > 0) {
    int err = 0;
    ssize_t n;
    do n = read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    started = n == 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return started;
}

}  // namespace

std::string StartProgram(int argc, char** argv) {
  detail::JoinSession();
  std::string tail;
  if (const char* given = std::getenv("CMDLINE")) {
    tail = given;
    unsetenv("CMDLINE");
  } else {
    tail = JoinArguments(argc, argv);
  }
  std::size_t start = tail.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : tail.substr(start);
}

void EndProgram(int status) {
  CloseAll();
  // The end handling registered when the session was joined draws the screen, restores
  // the terminal, prints the screen when headless and removes a temporary session file.
  std::exit(status);
}

bool RunCommand(const std::string& line) {
  if (line.size() > kMaxCommandLine) return false;
  FlushAll();
  std::vector<std::string> args{InterpreterPath()};
  std::string cmdline = "/C " + line;
  if (!line.empty()) {
    args.emplace_back("/C");
    args.push_back(line);
  }
  detail::JoinSession();
  SuspendScreen();
  bool started = RunAndWait(args, line.empty() ? nullptr : &cmdline);
  ResumeScreen();
  return started;
}

std::string InterpreterPath() { return Setting("COMSPEC", ProgramDirectory() + "/comspec"); }

std::optional<std::string> FindOnPath(const std::string& name) {
  auto executable = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos) return executable(name) ? std::optional(name) : std::nullopt;
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string file = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (executable(file)) return file;
    start = end + 1;
  }
  return std::nullopt;
}

std::string ProgramDirectory() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  std::string path(buf.data(), static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace plat
