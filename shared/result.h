#pragma once
// Opening a tool's result file, and the one message for a result that may not be replaced.
#include <string>

/// The message for a result that may not be replaced: an existing file marked read-only,
/// a directory, or the tool's own input under the result's name.
inline constexpr const char* kResultAccessError = "Path/File access error";

/// Ends the program with kResultAccessError (status 1) at the message place when the file
/// under `name` may not be replaced by a result (marked read-only, or the tool's own
/// input); it is kept. A named pipe or a socket under the name ends it with "Invalid
/// filename". For a tool that must know before it starts its work; a folder in the way is
/// left to the open.
void CheckResultOrStop(const std::string& name);

/// Opens `name` on file number `no` as a new result (lines, or blocks with `blocks`): it
/// takes the name when closed complete (see plat::OpenMode). Ends the program (status 1)
/// with kResultAccessError when the file there may not be replaced (it is kept), with
/// "Invalid filename" for a named pipe or a socket there, and with "Error writing " + name
/// when the result cannot be made.
void OpenResultOrStop(int no, const std::string& name, bool blocks = false);
