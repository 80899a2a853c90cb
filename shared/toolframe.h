#pragma once
// The frame of the tools that read one named input and write one result named after it:
// the command tail, the split and its checks, the opening of the input, the progress text
// and the browser on the result.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/startup.h"

/// Where a tool's messages stand on row 5 and where the cursor is parked after a
/// progress text.
struct MessagePlace {
  int column = 5;      ///< the column of row 5
  int parkRow = 24;    ///< the cursor's row after a progress text
  int parkColumn = 79; ///< the cursor's column after a progress text
};

/// The command line of such a tool after the split.
struct ToolCommand {
  std::string fileSpec;                           ///< the normalised input name
  std::string baseName;                           ///< its 8.3 base name
  std::string ext;                                ///< its extension
  std::vector<std::string> words = std::vector<std::string>(13);  ///< the words after it
  int count = 0;                                  ///< how many words there are
};

/// Starts the tool: builds the start-up tables and returns the command tail without
/// trailing blanks, upper-cased when `upper`.
std::string TakeCommandTail(int argc, char** argv, bool upper, const StartupTableSet& tables = {});

/// Whether the input's name is a plain 8.3 name: a base name of 1 to 8 characters and an
/// extension of at most 3 without a ".".
bool IsPlainFileName(const std::string& baseName, const std::string& ext);

/// Ends the program with `text`, a bell and exit status 1, at the tool's message place.
[[noreturn]] void StopAt(const MessagePlace& place, const std::string& text);

/// Opens the input on fileNo in `mode` ("S" lines, "B" blocks) and returns its length;
/// ends the program with "Invalid filename" for a name with "*" or "?" and with the name
/// + " not found" for a missing, empty or directory input. `withStatus` false opens it
/// without the read/write status.
int32_t OpenInputOrStop(const MessagePlace& place, int16_t fileNo, const std::string& fileSpec,
                        const std::string& mode, bool withStatus = true);

/// Shows "Please standby" (no bell, the program goes on).
void ShowStandby(const MessagePlace& place);

/// Starts the browser on a result: "pelk " + name through the command interpreter.
void BrowseResult(const std::string& name);

/// Which splitter a tool takes its command line apart with.
enum class Splitter {
  Quotes,    ///< ParseCommandLine: double quotes keep blanks, 13 words
  NoQuotes,  ///< ParseCommandLineNoQuotes: quotes mean nothing, 11 words
};

/// Splits the command tail into the input and the words after it.
ToolCommand SplitToolCommand(std::string cmd, Splitter splitter = Splitter::Quotes);

/// Ends with "Invalid filename" unless the input's name is a plain 8.3 name.
void CheckFileName(const MessagePlace& place, const ToolCommand& command);

/// Ends with "Invalid number of parameters" unless from `least` to `most` words follow
/// the input's name.
void CheckWordCount(const MessagePlace& place, const ToolCommand& command, int least, int most);

/// A column of a text line: `length` characters from the 0-based `offset`.
struct LineColumn {
  std::size_t offset = 0;                   ///< where the column starts
  std::size_t length = std::string::npos;   ///< its length; npos runs to the end of the line
};

/// Reads a column from the first two words (offset, then the optional length; each a
/// 16-bit number); a negative offset ends with "Invalid offset", a negative length with
/// "Invalid length". Without a length the column runs to the end of every line.
LineColumn ReadLineColumn(const MessagePlace& place, const ToolCommand& command);
