// Program start-up and end, and starting programs through the command interpreter.
#include "platform/programs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "platform/stop.h"

namespace plat {

namespace {


// The words that a Linux shell gave as one though they hold blanks, in order.
std::vector<std::string>& GivenWordsList() {
  static std::vector<std::string> words;
  return words;
}

// A word that names an existing file or folder, written with each existing component's
// 8.3 alias ("my notes\*.txt" as "MYNOTE~1\*.txt"); a last component with wildcards
// is kept. A "/" separates components as "\" does and is written as one. Nothing when
// the word names no such path.
std::optional<std::string> ByAliases(const std::string& word) {
  std::size_t colon = word.find(':');
  std::size_t at = colon != std::string::npos && colon == 1 ? 2 : 0;
  std::string out = word.substr(0, at);
  while (at <= word.size()) {
    std::size_t end = word.find_first_of("\\/", at);
    if (end == std::string::npos) end = word.size();
    std::string component = word.substr(at, end - at);
    bool last = end == word.size();
    if (component.empty() || component == "." || component == "..") {
      out += component;
    } else if (std::optional<std::string> alias = ExistingAlias(word.substr(0, end))) {
      out += *alias;
    } else if (last && component.find_first_of("*?") != std::string::npos && component.find(' ') == std::string::npos) {
      out += component;
    } else {
      return std::nullopt;
    }
    if (last) break;
    out += '\\';
    at = end + 1;
  }
  return out;
}

// The words joined with single blanks. A word that holds a blank is no file name and no
// text the tools could read whole in a joined line: a path it names goes by its aliases;
// any other such word is kept as it is and noted, so that the splitters take it whole.
std::string JoinArguments(int argc, char** argv) {
  std::string tail;
  GivenWordsList().clear();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i > 1) tail += ' ';
    if (arg.find(' ') != std::string::npos) {
      if (std::optional<std::string> aliased = ByAliases(arg)) {
        arg = *aliased;
      } else {
        GivenWordsList().push_back(arg);
      }
    }
    tail += arg;
  }
  return tail;
}

// A working directory that no drive holds has no DOS path: under C: it would name other
// files. A program refuses to start there, before it touches the screen.
void RefuseWorkingDirectoryOffTheDrives() {
  if (CurrentDirectoryOnADrive()) return;
  std::vector<char> cwd(4096);
  const char* shown = getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "?";
  const std::string drive = Setting("DOS_C", "/");
  std::fprintf(stderr, "The current directory %s lies on no drive: DOS_C is %s\n", shown, drive.c_str());
  std::exit(1);
}

std::string WithoutLeadingBlanks(const std::string& tail) {
  std::size_t start = tail.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : tail.substr(start);
}

}  // namespace

std::string StartProgram(int argc, char** argv) {
  RefuseWorkingDirectoryOffTheDrives();
  detail::JoinSession();
  detail::CatchStopSignals();
  std::string tail;
  if (const char* given = std::getenv("CMDLINE")) {
    tail = given;
    unsetenv("CMDLINE");
    GivenWordsList().clear();
  } else {
    tail = JoinArguments(argc, argv);
  }
  return WithoutLeadingBlanks(tail);
}

std::string StartInterpreter(int argc, char** argv) {
  if (std::getenv("CMDLINE")) return StartProgram(argc, argv);
  RefuseWorkingDirectoryOffTheDrives();
  detail::JoinSession();
  detail::CatchStopSignals();
  std::string tail;
  for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
  return WithoutLeadingBlanks(tail);
}

const std::vector<std::string>& GivenWords() { return GivenWordsList(); }

void EndProgram(int status) {
  // A stop ends the program as an abort does; an end with an error keeps no result that
  // has not taken its name.
  if (StopPending() != StopRequest::None) status = 1;
  if (status != 0) DiscardAll();
  CloseAll();
  // The end handling registered when the session was joined draws the screen, restores
  // the terminal, prints the screen when headless and removes a temporary session file.
  std::exit(status);
}

bool IsCommandSafeName(const std::string& name) { return name.find_first_of("\"<>|") == std::string::npos; }

int RunCommand(const std::string& line) {
  detail::StopPoint();
  if (line.size() > kMaxCommandLine) return -1;
  FlushAll();
  ProcessStart start;
  start.path = InterpreterPath();
  start.suiteProgram = true;
  if (!line.empty()) {
    start.args = {"/C", line};
    start.cmdline = "/C " + line;
  }
  detail::JoinSession();
  SuspendScreen();
  const ProcessEnd end = StartAndWait(start);
  ResumeScreen();
  return end.started ? end.status : -1;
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
