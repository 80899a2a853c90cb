#include "testing/faults.h"

#include <signal.h>

#include <chrono>
#include <thread>

namespace suite_testing {

RunResult RunAndSignal(const Sandbox& box, const std::string& commandLine, int signal,
                       const std::function<bool()>& ready, int delayMs) {
  const pid_t pid = box.Start(commandLine);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ready() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  kill(-pid, signal);
  return box.Finish(pid);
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
