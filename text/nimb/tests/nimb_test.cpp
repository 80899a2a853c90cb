// NIMB end to end through the interpreter: the usage, a command with the time line (also
// captured by ">"), and memory mode lowering the free memory the started interpreter sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// The seconds of the day of a time text "hh:mm:ss".
int SecondsOfDay(const std::string& time) {
  return std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 + std::stoi(time.substr(6, 2));
}

// Checks a time line "start  end  elapsed": the elapsed whole seconds are the seconds from
// the start to the end (across midnight) and the hundredths two digits.
void ExpectTimeLine(const std::string& line) {
  ASSERT_EQ(line.size(), 8u + 2 + 8 + 2 + 11) << line;
  const std::string start = line.substr(0, 8), end = line.substr(10, 8), elapsed = line.substr(20);
  EXPECT_EQ(line.substr(8, 2), "  ");
  EXPECT_EQ(line.substr(18, 2), "  ");
  ASSERT_EQ(elapsed[2], ':');
  ASSERT_EQ(elapsed[5], ':');
  ASSERT_EQ(elapsed[8], '.');
  const int span = (SecondsOfDay(end) - SecondsOfDay(start) + 86400) % 86400;
  EXPECT_EQ(SecondsOfDay(elapsed.substr(0, 8)), span) << line;
  const int hundredths = std::stoi(elapsed.substr(9, 2));
  EXPECT_GE(hundredths, 0);
  EXPECT_LE(hundredths, 99);
}

// The text before the time line and the time line of NIMB's output.
struct Report {
  std::string before;
  std::string timeLine;
};

Report SplitReport(const std::string& output) {
  Report r;
  const std::size_t last = output.rfind("\r\n", output.size() >= 2 ? output.size() - 3 : 0);
  if (output.size() < 2 || !output.ends_with("\r\n") || last == std::string::npos) return {output, ""};
  r.before = output.substr(0, last + 2);
  r.timeLine = output.substr(last + 2, output.size() - last - 4);
  return r;
}

const std::string kUsage = Crlf({"    Usage:  NIMB  parameters", "",
                                 "    If 'parameters' is numeric, allocate that many KB and call DOS shell", "",
                                 "    If 'parameters' is non-numeric, call the DOS shell using 'parameters'"});

TEST(Nimb, AnEmptyOrBlankTailShowsTheUsageAndRunsNothing) {
  for (const std::string line : {"nimb", "nimb    "}) {
    Sandbox box;
    RunResult r = box.Run(line);
    EXPECT_EQ(r.status, 0) << line;
    EXPECT_EQ(r.output, kUsage) << line;
    EXPECT_EQ(r.commandLog, line + "\n") << "nothing else is run";
  }
}

TEST(Nimb, RunsACommandAndReportsItsTimes) {
  struct Case {
    std::string line;     // the NIMB command line
    std::string ran;      // the command the interpreter ran
    std::string written;  // what the command wrote
  };
  const std::vector<Case> cases = {
      {"nimb   echo hello  ", "echo hello", "hello\r\n"},
      {"nimb 12a", "12a", "Bad command or file name\r\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 0) << c.line;
    const Report report = SplitReport(r.output);
    EXPECT_EQ(report.before, "Please standby\r\n" + c.written + "\r\n") << c.line;
    ExpectTimeLine(report.timeLine);
    EXPECT_EQ(r.commandLog, c.line + "\n" + c.ran + "\n");
  }
}

TEST(Nimb, ARedirectionCapturesTheTimeLine) {
  Sandbox box;
  RunResult r = box.Run("nimb echo hello > time.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  const Report report = SplitReport(box.Read("time.txt"));
  EXPECT_EQ(report.before, "Please standby\r\nhello\r\n\r\n");
  ExpectTimeLine(report.timeLine);
}

// A report that cannot be written whole (a full disk under the redirection) ends with
// status 1 and leaves the older file, never a cut report under its name.
TEST(Nimb, AReportThatCannotBeWrittenLeavesTheOlderFile) {
  Sandbox box;
  box.Write("time.txt", "older");
  for (long after : {0L, 10L, 30L}) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(box.FailWrites(after));
    RunResult r = box.Run("nimb echo hello > time.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(box.Read("time.txt"), "older");
  }
}

// Memory mode starts the interpreter for the keys typed; "set" shows what it was left.
TEST(Nimb, MemoryModeLowersTheFreeMemoryOfTheInterpreterItStarts) {
  struct Case {
    std::string parameter;
    long freeMemory;  // DOS_FREEMEM of NIMB
    long left;        // DOS_FREEMEM of the interpreter it starts
  };
  const std::vector<Case> cases = {
      {"100", 614400, 510976},
      {"0", 614400, 613376},
      {"511", 614400, 614400 - 512 * 1024},
      {"512", 614400, 613376},
      {"1000", 614400, 614400 - 489 * 1024},
      {"99999999999999999999", 614400, 614400 - 512 * 1024},  // exact value MOD 512 is 511
      {"0", 1000, 1000},                                       // does not fit: nothing taken
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.SetEnv("DOS_FREEMEM", std::to_string(c.freeMemory));
    RunResult r = box.Run("nimb " + c.parameter, "\"set > env.txt\" Enter \"exit\" Enter");
    EXPECT_EQ(r.status, 0) << c.parameter;
    EXPECT_NE(("\r\n" + box.Read("env.txt")).find("\r\nDOS_FREEMEM=" + std::to_string(c.left) + "\r\n"), std::string::npos)
        << c.parameter;
    EXPECT_TRUE(r.output.starts_with("Please standby\r\n")) << r.output;
    EXPECT_TRUE(r.output.ends_with("\r\n\r\n    \r\n")) << r.output;
    EXPECT_EQ(r.commandLog, "nimb " + c.parameter + "\nset > env.txt\nexit\n");
  }
}

}  // namespace
