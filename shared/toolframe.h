#pragma once
// The frame of the tools that read one named input and write a result named after it:
// the command tail, the split and its checks, the opening of the input and the browser on
// the result. Messages go to the place the tool set with SetMessagePlace.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/startup.h"

/// Starts the tool: builds the start-up tables and returns the command tail without
/// trailing blanks, upper-cased when `upper`.
std::string TakeCommandTail(int argc, char** argv, bool upper, const StartupTableSet& tables = {});

/// The command line of such a tool after the split.
struct ToolCommand {
  std::string fileSpec;  ///< the input's name as the splitter left it
  std::string baseName;  ///< its 8.3 base name
  std::string ext;       ///< its extension
  std::vector<std::string> words = std::vector<std::string>(13);  ///< the words after it
  int count = 0;         ///< how many words there are
};

/// Which splitter a tool takes its command line apart with.
enum class Splitter {
  Quotes,    ///< ParseCommandLine: double quotes keep blanks, 13 words
  NoQuotes,  ///< ParseCommandLineNoQuotes: quotes mean nothing, 11 words
};

/// Splits the command tail into the input and the words after it.
ToolCommand SplitToolCommand(std::string cmd, Splitter splitter = Splitter::Quotes);

/// Ends with "Invalid filename" unless the input's name is a plain 8.3 name.
void CheckFileName(const ToolCommand& command);

/// Ends with "Invalid number of parameters" unless from `least` to `most` words follow
/// the input's name.
void CheckWordCount(const ToolCommand& command, int least, int most);

/// How the input is opened.
enum class InputMode {
  Lines,               ///< "S": sequential lines
  Blocks,              ///< "B": block access
  LinesWithoutStatus,  ///< "S" through OpenNamedFileNoStatus
};

/// Opens the input on fileNo and returns its length; ends the program with "Invalid
/// filename" for a name with "*" or "?" and with the name + " not found" for a missing,
/// empty or directory input, which is left as it was.
int32_t OpenInputOrStop(int16_t fileNo, const std::string& fileSpec, InputMode mode);

/// The input and the result of a tool that writes its result by the output naming rule.
struct InputAndResult {
  int32_t size = 0;        ///< the input's length
  std::string resultName;  ///< the result's name
};

/// Opens the input on `input` as OpenInputOrStop does, opens the result named by the
/// output naming rule on `output` (ending the program when it cannot be made) and shows
/// "Please standby".
InputAndResult OpenInputAndResult(const ToolCommand& command, InputMode mode, int16_t input, int output);

/// Opens `name` on `output` as a new result, or ends the program with "Error writing " +
/// name.
void OpenResult(int output, const std::string& name);

/// A column of a text line: `length` characters from the 0-based `offset`.
struct LineColumn {
  std::size_t offset = 0;                  ///< where the column starts
  std::size_t length = std::string::npos;  ///< its length; npos runs to the end of the line
};

/// Reads a column from the first two words (offset, then the optional length; each a
/// 16-bit number); a negative offset ends with "Invalid offset", a negative length with
/// "Invalid length". Without a length the column runs to the end of every line.
LineColumn ReadLineColumn(const ToolCommand& command);

/// Starts the browser on a result: "pelk " + name through the command interpreter.
void BrowseResult(const std::string& name);
