// KVOL keeps what it must not touch: its input under a linked result name, the old result
// when a signal stops the run at any stage, no work file after any end, and the work
// files of another sort running in the same folder.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "testing/faults.h"
#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;
namespace fs = std::filesystem;

// A named pipe would wait for its other end and a device name would start the printer:
// neither is an input to sort.
TEST(KvolResults, APipeOrADeviceIsNoInput) {
  for (const char* name : {"pipe.txt", "lpt1", "prn", "lpt1.txt"}) {
    SCOPED_TRACE(name);
    Sandbox box;
    box.SetEnv("DOS_PRINTER", (box.Dir() / "printed").string());
    suite_testing::NamedPipe pipe(box.Dir() / "pipe.txt");
    RunResult r = box.Run(std::string("kvol ") + name);
    EXPECT_EQ(r.status, 1);
    std::string shown = name;
    shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    EXPECT_EQ(r.screen.RowText(5).substr(0, 4 + shown.size() + 10), "    " + shown + " not found");
    EXPECT_TRUE(pipe.StillThere());
    EXPECT_EQ(box.Entries(), std::vector<std::string>{"pipe.txt"});
  }
}

TEST(KvolResults, AResultNameLinkedToTheInputIsRefusedAndTheInputKept) {
  Sandbox box;
  box.Write("x.txt", "b\r\na\r\n");
  fs::create_hard_link(box.Dir() / "x.txt", box.Dir() / "x.out");
  RunResult r = box.Run("kvol x.txt /NO");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 26), "    Path/File access error");
  EXPECT_EQ(box.Read("x.txt"), "b\r\na\r\n");
}

TEST(KvolResults, AResultNameLinkedElsewhereIsReplacedNotWrittenThrough) {
  Sandbox box;
  box.Write("x.txt", "b\r\na\r\n");
  box.Write("keep.txt", "kept\r\n");
  fs::create_symlink("keep.txt", box.Dir() / "x.out");
  EXPECT_EQ(box.Run("kvol x.txt /NO").status, 0);
  EXPECT_EQ(box.Read("x.out"), "a\r\nb\r\n");
  EXPECT_EQ(box.Read("keep.txt"), "kept\r\n");
}

TEST(KvolResults, AReadOnlyResultIsKeptUnprivilegedToo) {
  Sandbox box;
  box.Write("data.txt", "b\r\na\r\n");
  box.Write("data.out", "kept\r\n");
  fs::permissions(box.Dir() / "data.out", fs::perms::owner_read | fs::perms::others_read);
  if (!box.RunUnprivileged()) GTEST_SKIP() << "no unprivileged user can reach the programs";
  RunResult r = box.Run("kvol data.txt /NO");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 26), "    Path/File access error");
  EXPECT_EQ(box.Read("data.out"), "kept\r\n");
}

// Stopped while it sorts or while it writes: no partial result, no work file left.
TEST(KvolResults, ASignalAtAnyStageLeavesNoPartialResultAndNoWorkFile) {
  const std::string input = suite_testing::NumberedLines(150'000);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (int delay : {0, 20, 80, 200}) {
      SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(delay) + " ms");
      Sandbox box;
      box.SetEnv("DOS_FREEMEM", "200000");  // several runs through the work files
      box.Write("data.txt", input);
      RunResult r = suite_testing::RunAndSignal(
          box, "kvol data.txt /NO", signal, [&] { return box.Exists("sortdata.sdx"); }, delay);
      // No result, or the whole of it (a signal after it took its name still gives 1).
      if (r.status == 0 || box.Exists("data.out")) {
        EXPECT_EQ(box.Read("data.out").substr(0, 32), "line 1........................\r\n");
        EXPECT_EQ(box.Read("data.out").size(), input.size());
      }
      const std::vector<std::string> left = box.Exists("data.out")
                                                ? std::vector<std::string>{"data.out", "data.txt"}
                                                : std::vector<std::string>{"data.txt"};
      EXPECT_EQ(box.Entries(), left);
    }
  }
}

// Ten sorts started at once in one folder share the work files' names, never their
// contents: each result holds its own input's lines, sorted.
TEST(KvolResults, TenSortsAtOnceInOneFolderEachSortTheirOwnLines) {
  Sandbox box;
  box.SetEnv("DOS_FREEMEM", "200000");  // several runs through the work files each
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) {
    std::vector<std::string> lines;
    std::string input;
    for (int n = 20'000; n > 0; --n) {
      lines.push_back("file " + std::to_string(i) + " line " + std::to_string(n));
      input += lines.back() + "\r\n";
    }
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines) sorted += line + "\r\n";
    expected.push_back(sorted);
    box.Write("data" + std::to_string(i) + ".txt", input);
  }
  std::vector<pid_t> runs;
  for (int i = 0; i < 10; ++i) runs.push_back(box.Start("kvol data" + std::to_string(i) + ".txt /NO"));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("data" + std::to_string(i));
    EXPECT_EQ(box.Finish(runs[static_cast<std::size_t>(i)]).status, 0);
    EXPECT_TRUE(box.Read("data" + std::to_string(i) + ".out") == expected[static_cast<std::size_t>(i)]);
  }
  EXPECT_FALSE(box.Exists("sortdata.sdx"));
  EXPECT_FALSE(box.Exists("sortdata.ndx"));
}

// A sort through with its work files lets another one in the folder have their names
// while it shows its result: here the first run's result browser takes a while (a
// stand-in for the interpreter holds "pelk" up), and the second run ends meanwhile.
TEST(KvolResults, ASecondSortNeedNotWaitWhileTheFirstShowsItsResult) {
  Sandbox box;
  box.Write("a.txt", "b\r\na\r\n");
  box.Write("b.txt", "d\r\nc\r\n");
  suite_testing::UseStandInInterpreter(box, "#!/bin/sh\ncase \"$2\" in pelk*) sleep 3;; esac\nexec \"$REAL_COMSPEC\" \"$@\"\n");
  const pid_t first = box.Start("kvol a.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const pid_t second = box.Start("kvol b.txt /NO");
  EXPECT_EQ(suite_testing::FirstRunToEnd(), second) << "the second sort waited for the first one's end";
  RunResult r = box.Finish(second);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("b.out"), "c\r\nd\r\n");
  r = box.Finish(first);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.commandLog.find("pelk a.out"), std::string::npos);
  EXPECT_EQ(box.Read("a.out"), "a\r\nb\r\n");
  EXPECT_FALSE(box.Exists("sortdata.sdx"));
  EXPECT_FALSE(box.Exists("sortdata.ndx"));
}

// The input cut short by another program while KVOL reads it: a read error, status 1, no
// result and no work file.
TEST(KvolResults, AnInputCutWhileItIsReadStopsWithAReadError) {
  Sandbox box;
  box.Write("data.txt", suite_testing::NumberedLines(20'000));
  if (!box.CutWhenMapped("data.txt", 1000)) GTEST_SKIP() << "cutfile is not built";
  RunResult r = box.Run("kvol data.txt /NO");
  EXPECT_EQ(r.status, 1);
  suite_testing::ExpectMessage(r, "Error reading Data.txt");
  EXPECT_EQ(box.Entries(), std::vector<std::string>{"data.txt"});
}

// A full disk at any byte of the result: "Disk full", status 1, the input whole, neither a
// result nor a work file left.
TEST(KvolResults, AResultCutAtAnyByteLeavesNoResultAndTheInputWhole) {
  const std::string input = suite_testing::NumberedLines(20'000);
  const long size = static_cast<long>(input.size());
  for (const char* args : {"data.txt /NO", "data.txt /B32 /NO"}) {
    for (long after : {0L, 1L, 4096L, size / 2, size - 1}) {
      SCOPED_TRACE(std::string(args) + " after " + std::to_string(after));
      Sandbox box;
      box.Write("data.txt", input);
      ASSERT_TRUE(box.FailWrites(after));
      RunResult r = box.Run(std::string("kvol ") + args);
      EXPECT_EQ(r.status, 1);
      suite_testing::ExpectMessage(r, "Disk full");
      EXPECT_EQ(box.Read("data.txt"), input);
      EXPECT_EQ(box.Entries(), std::vector<std::string>{"data.txt"});
    }
  }
}

}  // namespace
