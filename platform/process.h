#pragma once
// Starting another program and waiting for it, and finding the program a command names:
// on PATH, and for the outside programs the tools start, through their settings.
#include <optional>
#include <string>
#include <vector>

namespace plat {

/// A program to start.
struct ProcessStart {
  std::string path;                    ///< the Linux file to execute
  std::vector<std::string> args;       ///< argv after argv[0]
  std::optional<std::string> cmdline;  ///< the child's CMDLINE; without one it gets none
  int outFd = -1;                      ///< the child's standard output; -1 keeps this one's
  bool suiteProgram = false;           ///< one of the suite's programs: it shares this run's work-file claims
};

/// How a started program ended.
struct ProcessEnd {
  bool started = false;  ///< false when the file could not be executed
  int status = 127;      ///< its exit status; 128 + the signal's number when a signal ended it
};

/// A program started to read what this program writes to it.
struct FedProcess {
  int pid = -1;    ///< its process number
  int input = -1;  ///< the write end of the pipe that is its standard input
};

/// Starts the program without a shell, with its arguments, CMDLINE, output and claims as
/// StartAndWait gives them, its standard input reading from a new pipe, and returns at
/// once; nullopt when it cannot be started.
std::optional<FedProcess> StartFed(const ProcessStart& start);

/// Closes the pipe, so that the program sees the end of its input, and waits for it.
ProcessEnd FinishFed(FedProcess& process);

/// The words of a command that a setting holds, split at blanks and tabs: the program
/// first, then its arguments, as they stand (no quotes, no shell).
std::vector<std::string> CommandWords(const std::string& text);

/// Starts the program and waits for it to end. While it runs, Ctrl-C and Ctrl-\ are its
/// business: they do not end the caller.
ProcessEnd StartAndWait(const ProcessStart& start);

/// The first executable regular file named `name` in the folders of PATH (an empty entry
/// is the current folder); a name holding "/" is taken as it is.
std::optional<std::string> FindOnPath(const std::string& name);

/// The DOS program name of a command word: lower case, without ".exe" or ".com".
std::string DosProgramName(const std::string& word);

/// The command of PATH that a word names: as typed, else as its DOS program name.
std::optional<std::string> FindCommand(const std::string& name);

/// The outside programs that the tools start ("view", "diff", "zorb", "hasklet", "drimo",
/// "fenwip"), each named by a setting (DOS_VIEW, ...). For such a DOS program name with
/// its setting given: the setting's words, the command first. Nullopt for any other name
/// or an empty setting; such a command is looked up on PATH as any other.
std::optional<std::vector<std::string>> OutsideCommand(const std::string& dosName);

}  // namespace plat
