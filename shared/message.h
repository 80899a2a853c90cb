#pragma once
// The message routines: one text on row 5 of a cleared screen, and, for errors, aborts and
// usage texts, the end of the program. A tool sets its message place once; then it says,
// stops with a message, or aborts. ShowMessage stays for the places that pass their own.
#include <string>

/// Clears the screen, writes text at row 5 and `column`, beeps when `bell`. Without
/// `endFlag` parks the hidden cursor and returns; with it closes all files, puts the
/// cursor at row 6, column 1, and ends the program. The exit status is `exitStatus`, or,
/// when that is -1, 1 after a bell and 0 otherwise (an abort passes 1).
void ShowMessage(const std::string& text, int column, int parkRow, int parkColumn, bool bell,
                 bool endFlag, int exitStatus = -1);

/// As ShowMessage; a negative column writes at row 5 and its absolute value without
/// clearing the screen.
void ShowMessageOptionalClear(const std::string& text, int column, int parkRow, int parkColumn,
                              bool bell, bool endFlag, int exitStatus = -1);

/// Where a tool's messages stand: the column on row 5, and the place where the hidden
/// cursor is parked after a message that lets the tool go on.
struct MessagePlace {
  int column = 5;
  int parkRow = 24;
  int parkColumn = 79;
};

/// Sets the tool's message place, once at its start; column 5, park 24, 79 unless set.
void SetMessagePlace(const MessagePlace& place);

/// Shows `text` at the message place without a bell, parks the cursor and goes on.
void Say(const std::string& text);

/// Ends the program with `text` at the message place, exit status 1, with a bell unless
/// told not to.
[[noreturn]] void StopWithError(const std::string& text, bool bell = true);

/// Ends the program after an abort by Esc: "Abort selected - Program terminated" without
/// a bell, exit status 1.
[[noreturn]] void StopAborted();

/// Ends the program normally with `text` (often empty) at the message place, no bell,
/// exit status 0.
[[noreturn]] void EndWithMessage(const std::string& text);

/// Ends the program with "Error writing " + name, with a bell. The result that could not
/// be written is dropped; the file under its name, if any, is the one from before the run
/// and stays.
[[noreturn]] void StopOnWriteError(const std::string& name);

/// Ends the program with "Invalid filename" when `name` could not stand in a command line
/// as one name (it holds `"`, `<`, `>` or `|`).
void RefuseUnsafeName(const std::string& name);

/// The messages that several tools show, spelled once.
namespace message {
inline const std::string kNotEnoughMemory = "Not enough memory to load data";
inline const std::string kInvalidFilename = "Invalid filename";
inline const std::string kInvalidParameters = "Invalid number of parameters";
inline const std::string kAborted = "Abort selected - Program terminated";
inline const std::string kPleaseStandby = "Please standby";
/// name + " not found".
std::string NotFound(const std::string& name);
/// "Error writing " + name.
std::string ErrorWriting(const std::string& name);
/// "Error reading " + name.
std::string ErrorReading(const std::string& name);
}  // namespace message
