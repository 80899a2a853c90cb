#pragma once
// The directory manager's command line: source and target specification, up to ten /E
// exclusions, and the switches /P /S /D /M /N, which are taken only from the end of the
// line.
#include <string>

#include "dir/tavo/edition.h"
#include "dir/tavo/load_pane.h"

/// What the command line asks for.
struct CommandOptions {
  std::string source;            ///< the source specification
  std::string target;            ///< the target specification (the source when none)
  ExclusionSpecs exclusions;     ///< the /E specifications
  int16_t lastExclusion = -1;    ///< index of the last one, -1 for none
  int16_t diffMode = 0;          ///< 1 /D, 2 /M, 3 /N
  int16_t showSame = 0;          ///< -1 with /S
  int16_t confirmSingle = -1;    ///< 0 with /P
};

/// Why a command line is refused.
enum class OptionError { None, Conflict, TooManyExclusions };

/// Reads a command tail that is trimmed and upper-cased.
OptionError ReadCommandOptions(std::string line, const Edition& edition, CommandOptions& options);

/// Shows the usage screen from row 4 and ends the program.
[[noreturn]] void ShowUsageScreen(const Edition& edition);
