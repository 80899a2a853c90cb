#pragma once
// End-to-end fault injection: a run stopped by a signal at a chosen moment, and the check
// that a run left nothing behind but what it should.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/sandbox.h"

namespace suite_testing {

/// Starts `commandLine`, waits until `ready` holds (at most a few seconds) and `delayMs`
/// more, sends `signal` to the run's whole process group (as a terminal's Ctrl-C reaches
/// every program of the job) and waits for the run to end.
RunResult RunAndSignal(const Sandbox& box, const std::string& commandLine, int signal,
                       const std::function<bool()>& ready, int delayMs = 0);

/// A text of `lines` numbered lines in descending order, each `width` bytes and CR LF.
std::string NumberedLines(int lines, int width = 30);

}  // namespace suite_testing
