#pragma once
// Rewriting a text file in place, line by line, from a copy that the command interpreter
// makes as "orty.asc" in the current directory: the frame of the justifiers. They write
// their messages themselves, at row 5, column 5 of a cleared screen.
#include <functional>
#include <string>

/// The file name: the command tail without trailing blanks, as typed. An empty one shows
/// `usage` and ends the program.
std::string TakeWholeTailAsName(int argc, char** argv, const std::string& usage);

/// Checks the file and copies it to "orty.asc" with the interpreter's copy, showing
/// "Please standby"; another run in this folder that uses "orty.asc" ends first, and one
/// that comes later waits for this one's end. Ends the program with a message, the file unchanged, when it is
/// missing, empty, a directory, "orty.asc" itself, or holds a Ctrl-Z before its last
/// byte (line input would stop there), or when the copy is not complete.
void CopyToWorkFile(const std::string& name);

/// Calls `take` with each line of "orty.asc".
void ForEachWorkLine(const std::function<void(const std::string& line)>& take);

/// Writes the file anew from "orty.asc", each line through `change` and with CR LF, then
/// deletes "orty.asc". A write that fails puts the file back from the copy and ends the
/// program with "Error writing " + name.
void RewriteFromWorkFile(const std::string& name, const std::function<void(std::string& line)>& change);

/// Ends the program with `text` at row 5, column 5 of a cleared screen, no bell.
[[noreturn]] void EndWithText(const std::string& text);
