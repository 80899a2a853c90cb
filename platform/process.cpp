// Starting another program and waiting for it; the PATH search.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/alias.h"
#include "platform/session.h"
#include "platform/settings.h"
#include "platform/worklock.h"

extern char** environ;

namespace plat {

namespace {

// The outside programs, each with the setting that names its command.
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

// The child's environment: this one's without CMDLINE, and the given CMDLINE.
std::vector<std::string> ChildEnvironment(const std::optional<std::string>& cmdline) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "CMDLINE=", 8) != 0) env.emplace_back(*e);
  if (cmdline) env.push_back("CMDLINE=" + *cmdline);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// Waits for a started program; its end.
ProcessEnd WaitForEnd(pid_t pid) {
  ProcessEnd end;
  end.started = true;
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  end.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return end;
}

// Starts `start` with `actions` (to which its share of this run's work-file claims is
// added) and, where given, `attributes`: its arguments and its environment, with CMDLINE
// where the start has one. 0 with the child's id in `pid`, else posix_spawn's error.
int Spawn(const ProcessStart& start, posix_spawn_file_actions_t& actions, const posix_spawnattr_t* attributes,
          pid_t& pid) {
  std::vector<std::string> env = ChildEnvironment(start.cmdline);
  std::vector<std::string> argvText{start.path};
  argvText.insert(argvText.end(), start.args.begin(), start.args.end());
  std::vector<char*> envp = Pointers(env), argv = Pointers(argvText);
  // A descriptor given itself stays open across the exec.
  for (int fd : detail::ClaimsToShare(start.suiteProgram)) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  std::fflush(stdout);
  std::fflush(stderr);
  return posix_spawn(&pid, argv[0], &actions, attributes, argv.data(), envp.data());
}

}  // namespace

std::vector<std::string> CommandWords(const std::string& text) {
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

std::optional<FedProcess> StartFed(const ProcessStart& start) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  if (start.outFd >= 0) posix_spawn_file_actions_adddup2(&actions, start.outFd, STDOUT_FILENO);
  pid_t pid = 0;
  const int failed = Spawn(start, actions, nullptr, pid);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  if (failed != 0) {
    close(pipeEnds[1]);
    return std::nullopt;
  }
  return FedProcess{static_cast<int>(pid), pipeEnds[1]};
}

ProcessEnd FinishFed(FedProcess& process) {
  if (process.input >= 0) close(process.input);
  process.input = -1;
  if (process.pid < 0) return {};
  const ProcessEnd end = WaitForEnd(static_cast<pid_t>(process.pid));
  process.pid = -1;
  return end;
}

ProcessEnd StartAndWait(const ProcessStart& start) {
  // The started program finds the screen as this one leaves it.
  detail::ShareSession();
  ProcessEnd end;
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  // The program is started without copying this process (however large its buffers): the
  // child only switches its output and gets Ctrl-C and Ctrl-\ as this process had them
  // before they were ignored here (a caught one is the default after the exec).
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (start.outFd >= 0) posix_spawn_file_actions_adddup2(&actions, start.outFd, STDOUT_FILENO);
  sigset_t toDefault;
  sigemptyset(&toDefault);
  if (oldInt.sa_handler != SIG_IGN) sigaddset(&toDefault, SIGINT);
  if (oldQuit.sa_handler != SIG_IGN) sigaddset(&toDefault, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &toDefault);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int failed = Spawn(start, actions, &attributes, pid);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed == 0) end = WaitForEnd(pid);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return end;
}

std::optional<std::string> FindOnPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? std::optional(name) : std::nullopt;
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  for (std::size_t from = 0; from <= dirs.size();) {
    std::size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    const std::string dir = dirs.substr(from, colon - from);
    const std::string file = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(file)) return file;
    from = colon + 1;
  }
  return std::nullopt;
}

std::string DosProgramName(const std::string& word) {
  std::string name = word;
  for (char& c : name) c = LowerAscii(c);
  if (name.size() > 4 && (name.ends_with(".exe") || name.ends_with(".com"))) name.resize(name.size() - 4);
  return name;
}

std::optional<std::string> FindCommand(const std::string& name) {
  if (std::optional<std::string> file = FindOnPath(name)) return file;
  if (name.find('/') != std::string::npos) return std::nullopt;
  return FindOnPath(DosProgramName(name));
}

std::optional<std::vector<std::string>> OutsideCommand(const std::string& dosName) {
  for (const auto& o : kOutside) {
    if (dosName != o.word) continue;
    std::vector<std::string> command = CommandWords(Setting(o.setting));
    if (command.empty()) return std::nullopt;
    return command;
  }
  return std::nullopt;
}

}  // namespace plat
