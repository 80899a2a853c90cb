#include "platform/comspec/interpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <sstream>

#include "platform/comspec/dir.h"
#include "platform/comspec/launch.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace {

// Appends the line to the command log named by DOS_COMSPEC_LOG, if any.
void LogLine(const std::string& line) {
  std::string log = plat::Setting("DOS_COMSPEC_LOG");
  if (log.empty()) return;
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) {
    // The log serves tests; a run does not fail for it.
  }
  close(fd);
}

enum class Builtin { None, Dir, Attrib, Copy, Move, Del, Ren, Mode, Cd, Cls, Echo, EchoDot, Type, Set, Exit };

struct BuiltinName {
  const char* name;
  Builtin id;
};
constexpr BuiltinName kBuiltins[] = {
    {"dir", Builtin::Dir},   {"attrib", Builtin::Attrib}, {"copy", Builtin::Copy}, {"move", Builtin::Move},
    {"del", Builtin::Del},   {"ren", Builtin::Ren},       {"mode", Builtin::Mode}, {"cd", Builtin::Cd},
    {"chdir", Builtin::Cd},  {"cls", Builtin::Cls},       {"echo", Builtin::Echo}, {"type", Builtin::Type},
    {"set", Builtin::Set},   {"exit", Builtin::Exit},
};

// The built-in a command word names. "echo.", "cd.." and "cd\dir" run together with their
// first word: that part of the word moves into `rest`.
Builtin FindBuiltin(const std::string& word, std::string& rest) {
  std::string lower = LowerCase(word);
  for (const auto& b : kBuiltins)
    if (lower == b.name) return b.id;
  if (lower.starts_with("echo.")) {
    rest = word.substr(5) + rest;
    return Builtin::EchoDot;
  }
  for (const char* prefix : {"chdir", "cd"}) {
    std::string p = prefix;
    if (lower.size() > p.size() && lower.starts_with(p) && (lower[p.size()] == '.' || lower[p.size()] == '\\')) {
      rest = word.substr(p.size()) + rest;
      return Builtin::Cd;
    }
  }
  return Builtin::None;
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

int RunBuiltin(Builtin id, const Command& c, Output& out, Shell& shell) {
  switch (id) {
    case Builtin::Dir:
    case Builtin::Attrib: {
      std::ostringstream text;
      int status = id == Builtin::Dir ? RunDir(c.words, text) : RunAttrib(c.words, text);
      out.Text(text.str());
      return status;
    }
    case Builtin::Copy: return RunCopy(c, out);
    case Builtin::Move: return RunMove(c, out);
    case Builtin::Del: return RunDel(c, out);
    case Builtin::Ren: return RunRen(c, out);
    case Builtin::Mode: return RunMode(c, out);
    case Builtin::Cd: return RunCd(c, out);
    case Builtin::Cls: return RunCls(c, out);
    case Builtin::Echo: return RunEcho(c, out, shell, false);
    case Builtin::EchoDot: return RunEcho(c, out, shell, true);
    case Builtin::Type: return RunType(c, out);
    case Builtin::Set: return RunSet(c, out);
    case Builtin::Exit: shell.exitAsked = true; return 0;
    case Builtin::None: break;
  }
  return 1;
}

}  // namespace

int RunLine(const std::string& line, Shell& shell, Output& console) {
  if (line.size() > kMaxLineLength) {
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
  std::optional<Output> redirected = split.output ? Output::Redirect(*split.output) : std::nullopt;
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
  Builtin id = FindBuiltin(split.name, rest);
  Command command{SkipBlanks(rest), SplitWords(rest)};
  if (id != Builtin::None) {
    status = RunBuiltin(id, command, out, shell);
  } else if (IsDriveWord(split.name)) {
    status = ChangeDrive(split.name, out);
  } else if (std::optional<Program> program = FindProgram(split.name, command.words)) {
    // At the prompt, an outside program's output stays in view as at any shell; a suite
    // tool draws in the shared screen, which is drawn again after it.
    bool keepItsOutput = shell.interactive && !program->suiteTool;
    status = StartAndWait(*program, command.tail, out.ChildDescriptor(), keepItsOutput);
  } else {
    out.Line("Bad command or file name");
    status = 1;
  }
  if (redirected && !redirected->Close()) {
    console.Line("Write failure on " + split.output->target);
    status = 1;
  }
  return status;
}
