// Program start-up and end, and starting programs through the command interpreter.
#include "platform/programs.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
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
  ProcessStart start;
  start.path = InterpreterPath();
  if (!line.empty()) {
    start.args = {"/C", line};
    start.cmdline = "/C " + line;
  }
  detail::JoinSession();
  SuspendScreen();
  const bool started = StartAndWait(start).started;
  ResumeScreen();
  return started;
}

std::string InterpreterPath() { return Setting("COMSPEC", ProgramDirectory() + "/comspec"); }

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
