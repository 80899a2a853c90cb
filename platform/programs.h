#pragma once
// Program start-up and end, and starting other programs through the command interpreter.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace plat {

/// The longest command line the interpreter runs; a longer one is refused whole.
inline constexpr std::size_t kMaxCommandLine = 122;

/// Start-up of a tool: joins the session's screen and keys and returns the command tail
/// with leading blanks and tabs skipped. The tail comes from CMDLINE (set by the
/// interpreter, then removed) exactly as typed, or else from argv joined with single
/// blanks. An argument holding a blank stays one word without quotes added: one that
/// names an existing file or folder is written by its 8.3 aliases, any other is kept as
/// given and listed in GivenWords.
std::string StartProgram(int argc, char** argv);

/// Start-up of the interpreter: as StartProgram, but words from a Linux shell are joined
/// with single blanks exactly as given, no quotes added and no alias taken, so that
/// `comspec /C 'flob "a b" 0'` runs the line flob "a b" 0 as written.
std::string StartInterpreter(int argc, char** argv);

/// The arguments from a Linux shell that hold blanks and stand in the tail as given, in
/// order (none when the tail came from the interpreter). The command-line splitters take
/// each of them as one word, as the shell meant it.
const std::vector<std::string>& GivenWords();

/// Ends the program: closes all files, draws the screen and restores the terminal.
[[noreturn]] void EndProgram(int status);

/// Runs `line` through the interpreter named by COMSPEC (default: the suite's comspec
/// beside the tools) as " /C " + line and waits; an empty line starts it interactively.
/// A line of more than 122 characters is refused whole. Returns the command's exit status
/// as the interpreter ends with it (0 after a normal end, 1 after an error such as a
/// listing it could not write, 128 + the signal's number when a signal ended it), or -1
/// when nothing was run.
int RunCommand(const std::string& line);

/// True when `name` can stand in a command line as one name: it holds none of `"`, `<`,
/// `>`, `|`, which no DOS name holds and which would end the name or redirect the line.
bool IsCommandSafeName(const std::string& name);

/// The path of the command interpreter that RunCommand starts.
std::string InterpreterPath();

/// The directory that holds the suite's programs.
std::string ProgramDirectory();

}  // namespace plat
