/*
 * Helpers for end-to-end tests that signal a running program, stand a named pipe in a file's place
 * and build numbered text.
 */
#include "testing/faults.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace suite_testing {

RunResult RunAndSignal(const Sandbox& box, const std::string& commandLine, int signal,
                       const std::function<bool()>& ready, int delayMs) {
  const pid_t pid = box.Start(commandLine);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // When `ready` never holds, the loop gives up after 20 seconds and the signal is sent all the
  // same.
  while (!ready() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  // A negative id addresses a process group, so the run must lead a group numbered `pid`.
  kill(-pid, signal);
  return box.Finish(pid);
}

NamedPipe::NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0644) != 0) ADD_FAILURE() << "cannot make the named pipe " << path_;
  guard_ = std::thread([this] {
    for (int i = 0; i < 100 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (!done_) {
      // The read end comes first: a non-blocking open for writing fails while the pipe has no
      // reader.
      const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (reader >= 0) close(reader);
      if (writer >= 0) close(writer);
    }
  });
}

NamedPipe::~NamedPipe() {
  // Must come before the join, as the guard thread loops until it sees the flag.
  done_ = true;
  guard_.join();
}

bool NamedPipe::StillThere() const {
  struct stat st {};
  return lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

std::string NumberedLines(int lines, int width) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * static_cast<std::size_t>(width + 2));
  for (int i = lines; i > 0; --i) {
    std::string line = "line " + std::to_string(i);
    line.resize(static_cast<std::size_t>(width), '.');
    text += line + "\r\n";
  }
  return text;
}

}  // namespace suite_testing
