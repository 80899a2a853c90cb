#pragma once
// Finding and starting the programs that a command word names: the suite's own tools
// beside the interpreter, the outside programs named by settings, then PATH.
#include <optional>
#include <string>
#include <vector>

/// A program ready to start.
struct Program {
  std::string path;               ///< the Linux file to execute
  std::vector<std::string> args;  ///< argv after argv[0]
  bool suiteTool = false;         ///< gets its command tail in CMDLINE rather than argv
  /// A suite tool that ends with a status other than 0 only when it failed, so that what
  /// it wrote by then is not its whole output: all but the interpreter (a listing that
  /// finds nothing ends with 1 after its whole text) and ZOLV (it ends with its viewer's
  /// status).
  bool failsWithItsStatus = false;
};

/// The program that command word `name` with the command's `words` names, or nullopt.
std::optional<Program> FindProgram(const std::string& name, const std::vector<std::string>& words);

/// Starts `program` (a suite tool with `tail` in CMDLINE), its standard output on
/// `outFd` unless that is -1, waits for it and returns its exit status. Afterwards the
/// screen is redrawn fully, or, when `keepItsOutput`, taken as the program left it.
int StartAndWait(const Program& program, const std::string& tail, int outFd, bool keepItsOutput);
