#pragma once
// The lines of TEWK's command file and what each one does.
#include <string>

namespace tewk {

/// One line of the command file, split: the verb before the first blank in upper case,
/// the source up to the first "," and the target after it, both without outer blanks.
struct FileCommandLine {
  std::string verb;
  std::string source;
  std::string target;
};

/// Splits `line`; false for a line without a blank, which is skipped.
bool SplitCommandLine(const std::string& line, FileCommandLine& command);

/// Carries out one command: "COPY" (an existing target is replaced once the copy is
/// complete), "MOVE" (the copy, then the source it copied), "DELETE" (one file, or every
/// normal file its name's "*" and "?" match). Other verbs do nothing. Returns "" when
/// done, else the reason it failed; nothing is changed by a line that fails before its
/// copy is complete.
std::string RunFileCommand(const FileCommandLine& command);

}  // namespace tewk
