// The screen-size probe: the report of "mode con" read for its columns and lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/sandbox.h"
#include "text/screen/probe.h"

namespace {

using suite_testing::Sandbox;

TEST(ScreenProbe, ReadsTheNumberAfterTheLaterSeparatorWithinItsBounds) {
  const struct {
    std::string report;
    int columns, rows;
  } cases[] = {
      {"", 80, 25},
      {"COLUMNS=100\r\nLINES=40\r\n", 100, 40},
      {"COLUMNS: 90\r\nLINES: 30\r\n", 90, 30},
      {"COLUMNS=200\r\nLINES=60\r\n", 128, 50},      // lowered to the largest screen
      {"COLUMNS=20\r\nLINES=10\r\n", 80, 25},        // raised to the smallest
      {"COLUMNS 100\r\nLINES 40\r\n", 80, 25},       // no separator: the default
      {"COLUMNS:=100 LINES=:40", 100, 40},            // the later separator counts
      {"COLUMNS=100 : LINES=40", 80, 40},             // a later ":" holds no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(ProbeValue(c.report, "COLUMNS", 80, 80, 128), c.columns);
    EXPECT_EQ(ProbeValue(c.report, "LINES", 25, 25, 50), c.rows);
  }
}

TEST(ScreenProbe, ReadsTheInterpretersReportOfEachScreenSize) {
  const struct {
    std::string size;
    int columns, rows;
  } cases[] = {{"", 80, 25}, {"100x40", 100, 40}, {"128x50", 128, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Sandbox box;
    if (!c.size.empty()) box.SetEnv("DOS_SCREEN_SIZE", c.size);
    ASSERT_EQ(box.Run("mode con > mode.nol").status, 0);
    std::string report = box.Read("mode.nol");
    for (char& ch : report)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(ProbeValue(report, "COLUMNS", 80, 80, 128), c.columns);
    EXPECT_EQ(ProbeValue(report, "LINES", 25, 25, 50), c.rows);
  }
}

// Two tools that probe in one folder at once each read their own report (from terminals
// of two sizes, say): the second waits until the first has read and deleted its
// "mode.nol", and not until the first tool ends. The stand-in interpreter takes its time
// over the report, so that the second probe comes while the first one's is there.
TEST(ScreenProbe, TwoProbesAtOnceInOneFolderEachReadTheirOwnReport) {
  Sandbox box;
  box.Write("probe.sh",
            "#!/bin/sh\ncase \"$*\" in *mode.nol*) printf 'Columns=80\\r\\nLines=%s\\r\\n' \"$PROBE_LINES\" > mode.nol;"
            " sleep 0.3 ;; esac\n");
  std::filesystem::permissions(box.Dir() / "probe.sh", std::filesystem::perms::owner_all);
  const std::string dir = box.Dir().string();
  auto start = [&dir](const char* lines, int delayMs, int stayMs) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(120);
      setenv("COMSPEC", (dir + "/probe.sh").c_str(), 1);
      setenv("PROBE_LINES", lines, 1);
      setenv("DOS_KEYS", "", 1);
      unsetenv("DOS_SCREEN");
      unsetenv("CMDLINE");
      usleep(static_cast<useconds_t>(delayMs) * 1000);
      const int rows = ProbeScreenSize().rows;
      usleep(static_cast<useconds_t>(stayMs) * 1000);
      _exit(rows);
    }
    return pid;
  };
  const pid_t first = start("30", 0, 1500);
  const pid_t second = start("40", 100, 0);
  int status = 0;
  const pid_t endedFirst = waitpid(-1, &status, 0);
  const int firstStatus = status;
  const pid_t endedSecond = waitpid(-1, &status, 0);
  ASSERT_EQ(endedFirst, second) << "the second probe waited for the first tool's end";
  ASSERT_EQ(endedSecond, first);
  EXPECT_EQ(WEXITSTATUS(firstStatus), 40);
  EXPECT_EQ(WEXITSTATUS(status), 30);
  EXPECT_FALSE(box.Exists("mode.nol"));
}

}  // namespace
