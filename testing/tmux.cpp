/*
 * Runs a shell in a detached tmux server and lets a test type into it and read back what the
 * terminal shows. Input, reads and resizes go through Tmux, which builds one shell command line
 * and hands it to Capture for its output. The socket name made in the constructor ties these calls
 * to one server, which the destructor kills. Programs react in their own time, so after sending
 * input a test polls the screen with one of the waits before it checks anything.
 */
#include "testing/tmux.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace suite_testing {

namespace {

// Makes one shell word of s. A quote inside closes the string, adds an escaped quote and reopens
// it: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

std::string Capture(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

}  // namespace

bool TmuxAvailable() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& directory, int columns, int rows, const std::vector<std::string>& env) {
  static int counter = 0;
  // The process id keeps parallel test programs apart, the counter the sessions within one
  // program.
  socket_ = "suite-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  // Values are quoted here for the shell that tmux starts, and the whole command again below for
  // the shell that popen starts.
  std::string command = "env -i PATH=" + Quote(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") +
                        " HOME=" + Quote(directory) + " TERM=xterm-256color PS1='$ '";
  for (const auto& e : env) command += " " + Quote(e);
  command += " /bin/sh";
  Tmux("-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
       Quote(directory) + " " + Quote(command));
  Tmux("set-option -g status off");
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  WaitFor("$", std::chrono::seconds(5));
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& args) {
  // Error text is dropped, so a failed command reads as empty output.
  return Capture("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

bool TmuxSession::StartBash() {
  Type("clear; exec bash --norc --noprofile");
  Keys({"Enter"});
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    std::vector<std::string> rows = Screen();
    // The prompt is "$ ", but Screen cuts the trailing blank.
    if (!rows.empty() && rows[0] == "$") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

void TmuxSession::Type(const std::string& text) { Tmux("send-keys -l " + Quote(text)); }

void TmuxSession::Keys(const std::vector<std::string>& keys) {
  std::string args = "send-keys";
  for (const auto& k : keys) args += " " + k;
  Tmux(args);
}

std::vector<std::string> TmuxSession::Screen() {
  std::vector<std::string> rows;
  std::istringstream in(Tmux("capture-pane -p"));
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

std::string TmuxSession::ScreenWithColours() { return Tmux("capture-pane -p -e"); }

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  // The screen is read before the clock is checked, so even a zero timeout looks once.
  do {
    for (const auto& row : Screen())
      if (row.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

bool TmuxSession::WaitForRow(const std::string& text, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  do {
    for (const auto& row : Screen())
      if (row == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

bool TmuxSession::WaitForPrompt(std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  do {
    for (const auto& row : Screen())
      if (row.rfind("C:\\", 0) == 0 && row.back() == '>') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

std::pair<int, int> TmuxSession::Cursor() {
  std::istringstream in(Tmux("display-message -p '#{cursor_y} #{cursor_x}'"));
  int y = 0, x = 0;
  in >> y >> x;
  // tmux counts from 0: "4 10" gives {5, 11}, and no output gives {1, 1}.
  return {y + 1, x + 1};
}

bool TmuxSession::CursorShown() { return Tmux("display-message -p '#{cursor_flag}'").rfind('1', 0) == 0; }

}  // namespace suite_testing
