// FLOB keeps what it must not touch: its input under a linked result name, a file a planted
// link points to, a read-only result (whoever runs it), and the old result when a write
// fails or a signal stops the run.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/faults.h"
#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;
using suite_testing::ExpectMessage;
namespace fs = std::filesystem;

TEST(FlobResults, AResultNameLinkedToTheInputIsRefusedAndTheInputKept) {
  Sandbox box;
  box.Write("x.txt", "one\r\none\r\n");
  fs::create_hard_link(box.Dir() / "x.txt", box.Dir() / "x.out");
  RunResult r = box.Run("flob x.txt 0 /N");
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Path/File access error");
  EXPECT_EQ(box.Read("x.txt"), "one\r\none\r\n");

  fs::remove(box.Dir() / "x.out");
  fs::create_symlink("x.txt", box.Dir() / "x.out");
  r = box.Run("flob x.txt 0 /N");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("x.txt"), "one\r\none\r\n");
}

// A named pipe would wait for its other end and a device name would start the printer:
// neither is an input, and a pipe under the result's name is no result.
TEST(FlobResults, APipeOrADeviceIsNoInputAndAPipeNoResult) {
  const struct {
    std::string line, message;
  } cases[] = {
      {"flob pipe.txt 0 /N", "Pipe.txt not found"},
      {"flob lpt1 0 /N", "Lpt1 not found"},
      {"flob prn 0 /N", "Prn not found"},
      {"flob lpt1.txt 0 /N", "Lpt1.txt not found"},
      {"flob list.txt 0 /N", "Invalid filename"},  // list.out is a pipe
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("list.txt", "a\r\na\r\n");
    box.SetEnv("DOS_PRINTER", (box.Dir() / "printed").string());
    suite_testing::NamedPipe input(box.Dir() / "pipe.txt"), result(box.Dir() / "list.out");
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 1);
    ExpectMessage(r, c.message);
    EXPECT_TRUE(input.StillThere());
    EXPECT_TRUE(result.StillThere());
    EXPECT_EQ(box.Entries(), (std::vector<std::string>{"list.out", "list.txt", "pipe.txt"}));
  }
}

TEST(FlobResults, AResultNameLinkedElsewhereIsReplacedNotWrittenThrough) {
  Sandbox box;
  box.Write("list.txt", "a\r\na\r\nb\r\n");
  box.Write("keep.txt", "someone's file\r\n");
  fs::create_symlink("keep.txt", box.Dir() / "list.out");
  RunResult r = box.Run("flob list.txt 0 /N");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(fs::is_symlink(box.Dir() / "list.out"));
  EXPECT_EQ(box.Read("list.out"), "a\r\nb\r\n");
  EXPECT_EQ(box.Read("keep.txt"), "someone's file\r\n");
}

TEST(FlobResults, AReadOnlyResultIsKeptForEveryUser) {
  for (bool unprivileged : {false, true}) {
    SCOPED_TRACE(unprivileged ? "unprivileged" : "as the tests run");
    Sandbox box;
    box.Write("in.txt", "a\r\nb\r\n");
    box.Write("in.out", "older\r\n");
    fs::permissions(box.Dir() / "in.out", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (unprivileged) {
      if (!box.RunUnprivileged()) GTEST_SKIP() << "no unprivileged user can reach the programs";
    }
    RunResult r = box.Run("flob in.txt 0 /N");
    EXPECT_EQ(r.status, 1);
    ExpectMessage(r, "Path/File access error");
    EXPECT_EQ(box.Read("in.out"), "older\r\n");
    EXPECT_EQ(box.Entries(), (std::vector<std::string>{"in.out", "in.txt"}));
  }
}

// A full disk at any point: the input and the old result stay, the message shows, status 1.
TEST(FlobResults, AResultThatCannotBeWrittenLeavesTheOldOne) {
  const std::string input = suite_testing::NumberedLines(20'000);
  for (long after : {0L, 1L, 31L, 32L, 4096L, 262'144L, 500'000L}) {
    SCOPED_TRACE(after);
    Sandbox box;
    box.Write("big.txt", input);
    box.Write("big.out", "older\r\n");
    ASSERT_TRUE(box.FailWrites(after));
    RunResult r = box.Run("flob big.txt 0 /N");
    EXPECT_EQ(r.status, 1);
    ExpectMessage(r, "Error writing big.out");
    EXPECT_EQ(box.Read("big.txt"), input);
    EXPECT_EQ(box.Read("big.out"), "older\r\n");
    EXPECT_EQ(box.Entries(), (std::vector<std::string>{"big.out", "big.txt"}));
  }
}

// Stopped by Ctrl-C or a termination signal at any moment: the old result or the whole
// new one, never a part; nothing else left.
TEST(FlobResults, ASignalLeavesTheOldResultOrTheWholeNewOne) {
  const std::string input = suite_testing::NumberedLines(200'000);
  std::string expected = input;  // every line differs: all are kept
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (int delay : {0, 5, 30}) {
      SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(delay) + " ms");
      Sandbox box;
      box.Write("big.txt", input);
      box.Write("big.out", "older\r\n");
      RunResult r = suite_testing::RunAndSignal(box, "flob big.txt 0 /N", signal, [] { return true; }, delay);
      // A signal after the result took its name still ends the run with status 1.
      const std::string result = box.Read("big.out");
      EXPECT_TRUE(result == expected || (r.status != 0 && result == "older\r\n"))
          << "status " << r.status << ", " << result.size() << " bytes";
      EXPECT_TRUE(box.Read("big.txt") == input);
      EXPECT_EQ(box.Entries(), (std::vector<std::string>{"big.out", "big.txt"}));
    }
  }
}

// The input cut short by another program while FLOB reads it: a read error, status 1, and
// no result from the lines that were read.
TEST(FlobResults, AnInputCutWhileItIsReadStopsWithAReadError) {
  Sandbox box;
  box.Write("big.txt", suite_testing::NumberedLines(20'000));
  box.Write("big.out", "older\r\n");
  if (!box.CutWhenMapped("big.txt", 1000)) GTEST_SKIP() << "cutfile is not built";
  RunResult r = box.Run("flob big.txt 0 /N");
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Error reading Big.txt");
  EXPECT_EQ(box.Read("big.txt").size(), 1000u);
  EXPECT_EQ(box.Read("big.out"), "older\r\n");
  EXPECT_EQ(box.Entries(), (std::vector<std::string>{"big.out", "big.txt"}));
}

}  // namespace
