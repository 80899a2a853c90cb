#pragma once
// The command line of the multi-file search programs: the file specification, up to ten
// texts and the options, and the usage screen.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/search.h"

/// The settings taken from the command line. The engine's flags (case, line counting,
/// skipped blanks and their two characters, whole words) live in a template SearchState
/// that every searched text starts from.
struct SearchOptions {
  SearchState engine;            ///< /C, /L, /N, /W and the /E characters
  bool writeResults = false;     ///< /D: write HitRecords to the result file instead of asking
  bool showOffsets = false;      ///< /O: the file offset of each hit goes into the record
  int32_t contextLead = 39;      ///< /Pnn: where the hit stands in the context
  bool stripQuotes = false;      ///< /Q: a text in double quotes loses them
  bool literalText = false;      ///< /S (also /N, /E): the rest of the line is one text
  bool firstHitOnly = false;     ///< /1: with /D only the first hit of each file
};

/// A command line taken apart.
struct SearchCommand {
  SearchOptions options;
  std::string fileSpec;            ///< as typed (upper-cased unless /C)
  std::vector<std::string> texts;  ///< 1 to 10 texts, upper-cased unless /C
};

/// What the command line held.
enum class CommandStatus {
  Ok,                 ///< a file specification and 1 to 10 texts
  Empty,              ///< nothing: show the usage screen
  InvalidParameters,  ///< no text, or more than ten
};

/// Takes the command tail apart: the options from the end of the line, "/Exx" and "/Pnn"
/// from anywhere after the file specification, then the file specification and the texts.
CommandStatus ParseSearchCommand(std::string line, SearchCommand& command);

/// The usage screen of `program` ("MIRK", ...) from row 1 of a cleared screen; ends the program.
[[noreturn]] void ShowSearchUsage(const std::string& program);
