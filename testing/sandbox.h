#pragma once
// End-to-end test support: a temporary directory with fixture files in which the suite's
// programs run as a user runs them, through the command interpreter, with a headless
// screen and scripted keys. After a run the test reads the result files and the screen.
#include <filesystem>
#include <map>
#include <string>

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

 private:
  RunResult Execute(const std::vector<std::string>& argv, const std::string& keys) const;
  std::filesystem::path dir_;
  std::map<std::string, std::string> env_;
  std::string workFolder_;
};

/// The path of a program in bin/.
std::string ProgramPath(const std::string& name);

}  // namespace suite_testing
