#pragma once
// Program start-up and end, and starting other programs through the command interpreter.
#include <optional>
#include <string>

namespace plat {

/// Start-up of a tool: joins the session's screen and keys and returns the command tail
/// with leading blanks and tabs skipped. The tail comes from CMDLINE (set by the
/// interpreter, then removed), or else from argv joined with single blanks, an argument
/// holding a blank put in double quotes.
std::string StartProgram(int argc, char** argv);

/// Ends the program: closes all files, draws the screen and restores the terminal.
[[noreturn]] void EndProgram(int status);

/// Runs `line` through the interpreter named by COMSPEC (default: the suite's comspec
/// beside the tools) as " /C " + line and waits; an empty line starts it interactively.
/// A line of more than 122 characters is refused whole. False when nothing was run.
bool RunCommand(const std::string& line);

/// The path of the command interpreter that RunCommand starts.
std::string InterpreterPath();

/// The directory that holds the suite's programs.
std::string ProgramDirectory();

}  // namespace plat
