#include "platform/comspec/launch.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/comspec/builtins.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/settings.h"

extern char** environ;

namespace {

// The outside programs that the tools start, each with the setting that names its command.
struct OutsideProgram {
  const char* word;
  const char* setting;
};
constexpr OutsideProgram kOutside[] = {
    {"view", "DOS_VIEW"},       {"diff", "DOS_DIFF"},   {"zorb", "DOS_ZORB"},
    {"hasklet", "DOS_HASKLET"}, {"drimo", "DOS_DRIMO"}, {"fenwip", "DOS_FENWIP"},
};

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The DOS program name without ".exe" or ".com".
std::string ProgramName(const std::string& word) {
  std::string name = LowerCase(word);
  if (name.size() > 4 && (name.ends_with(".exe") || name.ends_with(".com"))) name.resize(name.size() - 4);
  return name;
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

// A command of PATH: the name as typed, else as the DOS program name.
std::optional<std::string> SearchPath(const std::string& name) {
  if (std::optional<std::string> file = plat::FindOnPath(name)) return file;
  if (name.find('/') != std::string::npos) return std::nullopt;
  return plat::FindOnPath(ProgramName(name));
}

// An outside program gets Linux paths for the words that name existing files.
std::vector<std::string> HostWords(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const auto& w : words) out.push_back(!w.empty() && plat::Exists(w) ? plat::HostPath(w) : w);
  return out;
}

}  // namespace

std::optional<Program> FindProgram(const std::string& name, const std::vector<std::string>& words) {
  // A command word is a name, never a path that could reach outside the suite's folder.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return std::nullopt;
  std::string dosName = ProgramName(name);
  if (dosName == "." || dosName == "..") return std::nullopt;

  std::string tool = plat::ProgramDirectory() + "/" + dosName;
  if (IsExecutableFile(tool)) return Program{tool, {}, true};

  for (const auto& o : kOutside) {
    if (dosName != o.word) continue;
    std::vector<std::string> command = SplitAtBlanks(plat::Setting(o.setting));
    if (command.empty()) break;
    std::optional<std::string> path = SearchPath(command[0]);
    if (!path) return std::nullopt;
    Program p{*path, {command.begin() + 1, command.end()}, false};
    for (auto& w : HostWords(words)) p.args.push_back(w);
    return p;
  }

  std::optional<std::string> path = SearchPath(name);
  if (!path) return std::nullopt;
  return Program{*path, HostWords(words), false};
}

int StartAndWait(const Program& program, const std::string& tail, int outFd, bool keepItsOutput) {
  // The environment is made before the fork: the child only switches descriptors and execs.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "CMDLINE=", 8) != 0) env.emplace_back(*e);
  if (program.suiteTool) env.push_back("CMDLINE=" + tail);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvText{program.path};
  argvText.insert(argvText.end(), program.args.begin(), program.args.end());
  std::vector<char*> argv;
  for (auto& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  plat::SuspendScreen();
  // While the child runs, Ctrl-C and Ctrl-\ are its business, not the interpreter's.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  int status = 1;
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    if (outFd >= 0 && dup2(outFd, STDOUT_FILENO) < 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (keepItsOutput)
    plat::ResumeScreenAsLeft();
  else
    plat::ResumeScreen();
  return status;
}
