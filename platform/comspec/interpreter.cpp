#include "platform/comspec/interpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include "platform/comspec/builtins.h"
#include "platform/comspec/dospaths.h"
#include "platform/comspec/launch.h"
#include "platform/comspec/logmask.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/settings.h"
#include "platform/stop.h"

namespace {

// Appends the line to the command log named by DOS_COMSPEC_LOG, if any, with the keys of
// the cipher tools masked.
void LogLine(const std::string& line) {
  std::string log = plat::Setting("DOS_COMSPEC_LOG");
  if (log.empty()) return;
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  std::string text = LineForLog(line) + "\n";
  if (write(fd, text.data(), text.size()) < 0) {
    // The log serves tests; a run does not fail for it.
  }
  close(fd);
}

using BuiltinRun = int (*)(const Command& c, Output& out, Shell& shell);

// The built-in a command word names, or nullptr. "echo.", "cd.." and "cd\dir" run
// together with their first word: that part of the word moves into `rest`.
BuiltinRun FindBuiltin(const std::string& word, std::string& rest) {
  std::string lower = LowerCase(word);
  for (const Builtin& b : Builtins())
    if (lower == b.name) return b.run;
  if (lower.starts_with("echo.")) {
    rest = word.substr(5) + rest;
    return RunEchoDotted;
  }
  for (const char* prefix : {"chdir", "cd"}) {
    std::string p = prefix;
    if (lower.size() > p.size() && lower.starts_with(p) && (lower[p.size()] == '.' || lower[p.size()] == '\\')) {
      rest = word.substr(p.size()) + rest;
      return FindBuiltin(p, rest);
    }
  }
  return nullptr;
}

// A drive letter alone ("D:") makes that drive current.
bool IsDriveWord(const std::string& word) {
  return word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
}

int ChangeDrive(const std::string& word, Output& out) {
  std::string current = plat::CurrentDirectory();
  if (!current.empty() && std::toupper(static_cast<unsigned char>(current[0])) ==
                              std::toupper(static_cast<unsigned char>(word[0])))
    return 0;
  if (!plat::ChangeDirectory(word + "\\")) {
    out.Line("Invalid drive specification");
    return 1;
  }
  return 0;
}

}  // namespace

int RunLine(const std::string& line, Shell& shell, Output& console) {
  if (line.size() > plat::kMaxCommandLine) {
    console.Line("Command line too long");
    return 1;
  }
  if (SkipBlanks(line).empty()) return 0;
  LogLine(line);

  SplitLine split = SplitCommandLine(line);
  if (!split.valid) {
    console.Line("Syntax error");
    return 1;
  }
  std::optional<Output> redirected = split.output ? Output::Redirect(split.output->target, split.output->append) : std::nullopt;
  if (split.output) {
    if (!redirected) {
      console.Line("File creation error");
      return 1;
    }
  }
  Output& out = redirected ? *redirected : console;
  if (split.name.empty()) return 0;

  int status;
  std::string rest = split.rest;
  BuiltinRun builtin = FindBuiltin(split.name, rest);
  Command command{SkipBlanks(rest), SplitWords(rest)};
  if (builtin) {
    status = builtin(command, out, shell);
  } else if (IsDriveWord(split.name)) {
    status = ChangeDrive(split.name, out);
  } else if (std::optional<Program> program = FindProgram(split.name, command.words)) {
    // At the prompt, an outside program's output stays in view as at any shell; a suite
    // tool draws in the shared screen, which is drawn again after it.
    bool keepItsOutput = shell.interactive && !program->suiteTool;
    status = StartAndWait(*program, command.tail, out.ChildDescriptor(), keepItsOutput);
    // A tool that fails with its status (its own full disk among the causes) wrote a cut
    // output: under ">" the older file stays (under ">>" what it added stays, as the file
    // is added to in place). Other programs keep their output whatever their status (a
    // comparison that found differences ends with 1 after a whole report).
    if (program->failsWithItsStatus && status != 0 && redirected) {
      redirected->Discard();
      return status;
    }
  } else {
    out.Line("Bad command or file name");
    status = 1;
  }
  if (plat::StopPending() != plat::StopRequest::None) {
    // Ctrl-C or a signal ended the command: what it wrote under ">" is dropped.
    if (redirected) redirected->Discard();
    return 1;
  }
  if (redirected && !redirected->Close()) {
    console.Line("Write failure on " + split.output->target);
    status = 1;
  }
  return status;
}
