#pragma once
// The interpreter's dir and attrib commands.
#include <ostream>
#include <string>
#include <vector>

/// Runs "dir" with its words (file specification and switches) and writes the listing to
/// out, in the format chosen by DOS_DIRFORMAT. Returns the exit status.
int RunDir(const std::vector<std::string>& words, std::ostream& out);

/// Runs "attrib" with its words ("+r", "-h", ... and a name). Returns the exit status.
int RunAttrib(const std::vector<std::string>& words, std::ostream& out);
