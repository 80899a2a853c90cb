#pragma once
// End-to-end test support: a temporary directory with fixture files in which the suite's
// programs run as a user runs them, through the command interpreter, with a headless
// screen and scripted keys. After a run the test reads the result files and the screen.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace suite_testing {

/// What one run left behind.
struct RunResult {
  int status = -1;              ///< exit status of the interpreter (or the program)
  std::string output;           ///< what the run wrote to standard output
  plat::ScreenSnapshot screen;  ///< the session's screen when the run ended
  std::string commandLog;       ///< the command lines the interpreter ran (DOS_COMSPEC_LOG)
};

/// A fresh temporary directory, removed with the object.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  /// The directory.
  const std::filesystem::path& Dir() const { return dir_; }
  /// Writes a file (bytes as given) relative to the directory, making its folders.
  void Write(const std::string& name, const std::string& bytes) const;
  /// Reads a file relative to the directory ("" when missing).
  std::string Read(const std::string& name) const;
  /// Whether a file exists relative to the directory.
  bool Exists(const std::string& name) const;
  /// Copies a fixture file from the source tree (path relative to the source root).
  void CopyFixture(const std::string& sourceRelative, const std::string& name) const;

  /// Makes later runs start in a folder below the directory ("" for the directory itself).
  void SetWorkingFolder(const std::string& relative) { workFolder_ = relative; }

  /// Sets an environment variable for later runs (DOS_FREEMEM, DOS_DIRFORMAT, ...).
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }

  /// Runs `commandLine` through the interpreter ("comspec /C " + line) in the directory,
  /// with `keys` as the key script. The screen starts blank for every run.
  RunResult Run(const std::string& commandLine, const std::string& keys = "") const;
  /// Runs a program of bin/ directly with argv, as from a Linux shell.
  RunResult RunDirect(const std::string& program, const std::vector<std::string>& args,
                      const std::string& keys = "") const;
  /// Starts `commandLine` as Run does, without waiting (several may run at once, each with
  /// its own screen); Finish waits for it and tells what it left.
  pid_t Start(const std::string& commandLine, const std::string& keys = "") const;
  /// Waits for a run begun with Start (or one that Run and RunDirect spawn).
  RunResult Finish(pid_t pid) const;

  /// Makes the writes of later runs fail as on a full disk after `after` bytes, to files
  /// whose path holds `pathPart` (the shared failwrite library). The default names the
  /// results that have not taken their name yet: the system shows such a file as
  /// "... (deleted)". False when the library was not built (no ../shared/tools).
  bool FailWrites(long after, const std::string& pathPart = "(deleted)");
  /// Later runs write normally again (and read files whole: CutWhenMapped ends too).
  void StopFailingWrites();
  /// In later runs a file whose path holds `pathPart` is cut to `size` bytes the moment a
  /// program maps it for reading (the testing cutfile library), as another program
  /// shortening it under the reader would. False when the library was not built.
  bool CutWhenMapped(const std::string& pathPart, long size);
  /// Later runs run as an unprivileged user (nobody when the tests run as root; the
  /// directory is opened to all for it). False when that cannot be arranged (for one, a
  /// build that other users cannot reach).
  bool RunUnprivileged();
  /// The names in the directory, sorted, without the run's own screen, log and output.
  std::vector<std::string> Entries() const;

 private:
  /// Has later runs load `library` first; false when it was not built.
  bool Preload(const std::string& library);
  RunResult Execute(const std::vector<std::string>& argv, const std::string& keys) const;
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& keys, const std::string& suffix) const;
  std::filesystem::path dir_;
  std::map<std::string, std::string> env_;
  std::string workFolder_;
  mutable std::map<pid_t, std::string> suffixes_;
  uid_t user_ = 0;  ///< the user later runs run as; 0: as the tests do
};

/// Whether a user other than the owner can reach and run the programs of bin/.
bool OthersCanRunPrograms();

/// The path of a program in bin/.
std::string ProgramPath(const std::string& name);

}  // namespace suite_testing
