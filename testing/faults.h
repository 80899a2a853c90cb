#pragma once
// End-to-end fault injection: a run stopped by a signal at a chosen moment, a named pipe
// where a file is expected, and the check that a run left nothing behind but what it
// should.
#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/sandbox.h"

namespace suite_testing {

/// Starts `commandLine`, waits until `ready` holds (at most a few seconds) and `delayMs`
/// more, sends `signal` to the run's whole process group (as a terminal's Ctrl-C reaches
/// every program of the job) and waits for the run to end.
RunResult RunAndSignal(const Sandbox& box, const std::string& commandLine, int signal,
                       const std::function<bool()>& ready, int delayMs = 0);

/// A named pipe made at `path` for a program to refuse rather than wait on. Should
/// something wait on it all the same, its other ends are opened after ten seconds and again
/// and again until the object goes, so that the waiting ends and the test fails instead of
/// hanging.
class NamedPipe {
 public:
  explicit NamedPipe(std::filesystem::path path);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;
  /// Whether a named pipe still stands at the path (not replaced, not removed).
  bool StillThere() const;

 private:
  std::filesystem::path path_;
  std::atomic<bool> done_{false};
  std::thread guard_;
};

/// A text of `lines` numbered lines in descending order, each `width` bytes and CR LF.
std::string NumberedLines(int lines, int width = 30);

}  // namespace suite_testing
