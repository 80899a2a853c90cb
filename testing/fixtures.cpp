/*
 * Builds expected texts, checks the message screen, and lets tests put a script in the
 * interpreter's place or wait for whichever run ends first.
 */
#include "testing/fixtures.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

namespace suite_testing {

namespace {

std::string Joined(const std::vector<std::string>& lines, const char* end) {
  std::string out;
  for (const auto& l : lines) out += l + end;
  return out;
}

}  // namespace

std::string Crlf(const std::vector<std::string>& lines) { return Joined(lines, "\r\n"); }

std::string Lf(const std::vector<std::string>& lines) { return Joined(lines, "\n"); }

std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void ExpectMessage(const RunResult& r, const std::string& text, int column) {
  // Column 5 puts four blanks before the text; both sides are trimmed, so trailing blanks never
  // decide the result.
  EXPECT_EQ(RightTrimmed(r.screen.RowText(5)), RightTrimmed(std::string(static_cast<std::size_t>(column - 1), ' ') + text));
  EXPECT_EQ(r.screen.cursorRow, 6);
  EXPECT_EQ(r.screen.cursorColumn, 1);
}

void UseStandInInterpreter(Sandbox& box, const std::string& script) {
  box.Write("stand-in", script);
  std::filesystem::permissions(box.Dir() / "stand-in", std::filesystem::perms::owner_all);
  box.SetEnv("REAL_COMSPEC", ProgramPath("comspec"));
  box.SetEnv("COMSPEC", (box.Dir() / "stand-in").string());
}

pid_t FirstRunToEnd() {
  siginfo_t ended{};
  // WNOWAIT leaves the ended child uncollected, so a later wait on its id still gets its status;
  // without children the call fails and gives -1.
  if (waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) != 0) return -1;
  return ended.si_pid;
}

}  // namespace suite_testing
