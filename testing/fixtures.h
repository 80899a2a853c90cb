#pragma once
// Fixture texts and the screen checks that the end-to-end tests of many tools share.
#include <sys/types.h>

#include <string>
#include <vector>

#include "testing/sandbox.h"

namespace suite_testing {

/// The lines, each ended with CR LF, as the tools write their results.
std::string Crlf(const std::vector<std::string>& lines);

/// The lines, each ended with LF.
std::string Lf(const std::vector<std::string>& lines);

/// `s` without its trailing blanks.
std::string RightTrimmed(std::string s);

/// Expects the message of a run that stopped: `text` alone on row 5 from `column`, and
/// the cursor at row 6, column 1.
void ExpectMessage(const RunResult& r, const std::string& text, int column = 5);

/// Makes later runs of `box` start other programs through a stand-in for the interpreter:
/// the shell script `script`, written to "stand-in" in the sandbox. It gets the arguments
/// of the interpreter ("/C" and the command line as $2) and finds the real interpreter in
/// $REAL_COMSPEC.
void UseStandInInterpreter(Sandbox& box, const std::string& script);

/// Waits until one of the runs begun with Sandbox::Start has ended and returns its id,
/// leaving it for Sandbox::Finish to collect.
pid_t FirstRunToEnd();

}  // namespace suite_testing
