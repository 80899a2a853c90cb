#pragma once
// The command front that the line replacer and the block replacer share: the command
// line, the options /C and /Q, the usage screen, the checks and their messages, and the
// opening of the input file.
#include <cstdint>
#include <string>

#include "search/trov/replace.h"

namespace trov {

/// Which of the two replacers runs.
enum class Tool { Line, Block };

/// What the command line asks for, once every check has passed.
struct Command {
  std::string fileSpec;  ///< the input as normalised (8.3 components)
  std::string baseName;  ///< the input's 8.3 base name, lower case
  std::string ext;       ///< the input's extension, lower case
  Replacement replace;
  bool stripQuotes = false;  ///< /Q
  int32_t length = 0;        ///< the input's length in bytes
};

/// Reads the command line of `tool`, shows the usage screen for an empty one and ends the
/// program with its message on every error; on success the input is open for block access
/// on file number 1 and "Please standby" is shown. Messages stand at the message place
/// of most tools: row 5, column 5, the cursor parked at row 24, column 79.
Command ReadCommand(Tool tool, int argc, char** argv);

/// Ends the program with "Error writing " + the input's name, a bell and exit status 1;
/// the input itself is left alone.
[[noreturn]] void StopWritingInput(const Command& command);

}  // namespace trov
