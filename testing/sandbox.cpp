/*
 * Runs programs in forked children inside a temporary folder and gathers what they leave behind.
 * Spawn prepares the child and records the run's file suffix under its pid; Finish waits for that
 * pid and builds the result from the files with that suffix. Run and RunDirect do both in one go,
 * while Start leaves Finish to the caller. The environment, working folder and user are members
 * that Spawn reads when it forks, so they must be set before the run they are meant for.
 */
#include "testing/sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#ifndef SUITE_BIN_DIR
#define SUITE_BIN_DIR "bin"
#endif

namespace fs = std::filesystem;

namespace suite_testing {

// A non-empty environment variable wins over the folder compiled in under the same name.
std::string ProgramPath(const std::string& name) {
  const char* override = std::getenv("SUITE_BIN_DIR");
  return std::string(override && *override ? override : SUITE_BIN_DIR) + "/" + name;
}

Sandbox::Sandbox() {
  // A name that is already 8.3 has no numbered alias, so the paths that the tools print
  // (listing headers, the current directory) keep naming this folder while other
  // sandboxes come and go beside it.
  std::string pattern = (fs::temp_directory_path() / "sbXXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer with a closing zero.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = buf.data();
}

Sandbox::~Sandbox() {
  // Errors go into `ec` and are ignored, because a destructor must not throw.
  std::error_code ec;
  // Files made read-only by a test must not stop the clean-up.
  for (auto it = fs::recursive_directory_iterator(dir_, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(dir_, ec);
}

void Sandbox::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = dir_ / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Sandbox::Read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks at the entry itself without following links, so a dangling symbolic link counts as
// existing.
bool Sandbox::Exists(const std::string& name) const { return fs::exists(fs::symlink_status(dir_ / name)); }

void Sandbox::CopyFixture(const std::string& sourceRelative, const std::string& name) const {
  std::ifstream in(fs::path(SUITE_SOURCE_DIR) / sourceRelative, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + sourceRelative);
  Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
}

RunResult Sandbox::Run(const std::string& commandLine, const std::string& keys) const {
  return Execute({ProgramPath("comspec"), "/C", commandLine}, keys);
}

RunResult Sandbox::RunDirect(const std::string& program, const std::vector<std::string>& args,
                             const std::string& keys) const {
  std::vector<std::string> argv{ProgramPath(program)};
  argv.insert(argv.end(), args.begin(), args.end());
  return Execute(argv, keys);
}

RunResult Sandbox::Execute(const std::vector<std::string>& argv, const std::string& keys) const {
  return Finish(Spawn(argv, keys, ""));
}

pid_t Sandbox::Start(const std::string& commandLine, const std::string& keys) const {
  // Shared by all sandboxes of the process. Each Start gets a new suffix, so runs going on side by
  // side never write to the same files.
  static int runs = 0;
  return Spawn({ProgramPath("comspec"), "/C", commandLine}, keys, "." + std::to_string(++runs));
}

pid_t Sandbox::Spawn(const std::vector<std::string>& argv, const std::string& keys,
                     const std::string& suffix) const {
  fs::path screenFile = dir_ / (".screen" + suffix);
  fs::path logFile = dir_ / (".comspec.log" + suffix);
  fs::path outFile = dir_ / (".stdout" + suffix);
  std::error_code ec;
  // Leftovers of an earlier run with the same suffix would pass for results of this one if the
  // program wrote nothing.
  fs::remove(screenFile, ec);
  fs::remove(logFile, ec);
  fs::remove(outFile, ec);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setpgid(0, 0);  // a group of its own, which a test signals as a terminal's Ctrl-C would
    // The order matters: once setuid has given up root, the groups could no longer be changed.
    // Status 126 marks a failure here, 127 a missing folder or a program that could not be
    // started.
    if (user_ != 0 && (setgroups(0, nullptr) != 0 || setgid(user_) != 0 || setuid(user_) != 0)) _exit(126);
    if (chdir((dir_ / workFolder_).c_str()) != 0) _exit(127);
    int in = open("/dev/null", O_RDONLY);
    // Opened after the change of user, so the output file belongs to the user the program runs as.
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    unsetenv("COMSPEC");
    unsetenv("CMDLINE");
    setenv("DOS_SCREEN", screenFile.c_str(), 1);
    setenv("DOS_COMSPEC_LOG", logFile.c_str(), 1);
    setenv("DOS_KEYS", keys.c_str(), 1);
    setenv("DOS_C", "/", 1);
    setenv("TERM", "dumb", 1);
    // Applied last, so a test can override the settings above with SetEnv.
    for (const auto& [name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and the flushing of
    // buffers that the child copied from the test process.
    _exit(127);
  }
  suffixes_[pid] = suffix;
  return pid;
}

RunResult Sandbox::Finish(pid_t pid) const {
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  const std::string suffix = suffixes_[pid];
  suffixes_.erase(pid);

  RunResult r;
  // A run ended by a signal reports 128 plus its number, as shells do: SIGKILL, 9, gives 137.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.output = Read(".stdout" + suffix);
  plat::LoadScreenFile((dir_ / (".screen" + suffix)).string(), r.screen);
  r.commandLog = Read(".comspec.log" + suffix);
  // Files of a Start run go as soon as they are read. Those without a suffix stay until the next
  // Spawn without one removes them.
  if (!suffix.empty()) {
    std::error_code ec;
    for (const char* name : {".stdout", ".screen", ".comspec.log"}) fs::remove(dir_ / (name + suffix), ec);
  }
  return r;
}

bool OthersCanRunPrograms() {
  // Every folder on the way to the programs must let other users through, and the
  // programs must be theirs to run; a build below a private home folder is not.
  struct stat st {};
  fs::path program = fs::path(SUITE_BIN_DIR) / "comspec";
  if (stat(program.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  // Climbs to the root, which is tested as well: for /a/bin/comspec the folders are /a/bin, /a and
  // /.
  for (fs::path dir = program.parent_path(); ; dir = dir.parent_path()) {
    if (stat(dir.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (dir == dir.root_path() || dir.empty()) return true;
  }
}

bool Sandbox::RunUnprivileged() {
  // `user_` stays 0 here, so Spawn does not try to change the user.
  if (geteuid() != 0) return true;  // runs are unprivileged already
  if (!OthersCanRunPrograms()) return false;
  constexpr uid_t kNobody = 65534;
  user_ = kNobody;
  std::error_code ec;
  // mkdtemp makes the folder accessible to its owner only, which would keep the other user from
  // entering it.
  fs::permissions(dir_, fs::perms::all, ec);
  return !ec;
}

// When the library is not there nothing is set, so the callers return false with the environment
// as it was. LD_PRELOAD holds one value here: of FailWrites and CutWhenMapped, the later call
// decides which library is loaded.
bool Sandbox::Preload(const std::string& library) {
  if (library.empty() || !fs::exists(library)) return false;
  SetEnv("LD_PRELOAD", library);
  // A sanitizer build checks that its runtime comes first; the preloaded library needs none.
  SetEnv("ASAN_OPTIONS", "verify_asan_link_order=0");
  return true;
}

bool Sandbox::FailWrites(long after, const std::string& pathPart) {
  if (!Preload(SUITE_FAILWRITE_LIB)) return false;
  SetEnv("FAILWRITE_AFTER", std::to_string(after));
  SetEnv("FAILWRITE_PATH", pathPart);
  return true;
}

bool Sandbox::CutWhenMapped(const std::string& pathPart, long size) {
  if (!Preload(SUITE_CUTFILE_LIB)) return false;
  SetEnv("CUTFILE_PATH", pathPart);
  SetEnv("CUTFILE_SIZE", std::to_string(size));
  return true;
}

void Sandbox::StopFailingWrites() {
  // Drops these names from the settings even if a test set them itself through SetEnv.
  for (const char* name :
       {"LD_PRELOAD", "FAILWRITE_AFTER", "FAILWRITE_PATH", "CUTFILE_PATH", "CUTFILE_SIZE", "ASAN_OPTIONS"})
    env_.erase(name);
}

std::vector<std::string> Sandbox::Entries() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) {
    std::string name = e.path().filename().string();
    // Compared by prefix, so the files of unfinished Start runs, such as ".screen.3", are left out
    // too.
    if (name.starts_with(".screen") || name.starts_with(".stdout") || name.starts_with(".comspec.log")) continue;
    names.push_back(name);
  }
  // Directory iteration has no fixed order; sorting lets tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace suite_testing
