// The interpreter's results: a ">" file takes its name only when the command is done, is
// never written through a link, and a copy stopped by Ctrl-C or a signal leaves the target
// as it was and no temporary behind.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testing/faults.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;
namespace fs = std::filesystem;

TEST(Redirection, ReplacesALinkAndKeepsTheFileItNames) {
  Sandbox box;
  box.Write("keep.txt", "someone's file\r\n");
  fs::create_symlink("keep.txt", box.Dir() / "out.txt");
  fs::create_hard_link(box.Dir() / "keep.txt", box.Dir() / "hard.txt");
  EXPECT_EQ(box.Run("echo hello > out.txt").status, 0);
  EXPECT_EQ(box.Run("echo hello > hard.txt").status, 0);
  EXPECT_FALSE(fs::is_symlink(box.Dir() / "out.txt"));
  EXPECT_EQ(box.Read("out.txt"), "hello\r\n");
  EXPECT_EQ(box.Read("hard.txt"), "hello\r\n");
  EXPECT_EQ(box.Read("keep.txt"), "someone's file\r\n");
  // ">>" adds to the file it names, as ever.
  EXPECT_EQ(box.Run("echo more >> out.txt").status, 0);
  EXPECT_EQ(box.Read("out.txt"), "hello\r\nmore\r\n");
}

TEST(Redirection, ARedirectionThatFailsLeavesTheOldFile) {
  Sandbox box;
  for (int i = 0; i < 200; ++i) box.Write("f" + std::to_string(i) + ".txt", "x");
  box.Write("list.dir", "older");
  for (long after : {0L, 1000L, 8000L}) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(box.FailWrites(after));
    RunResult r = box.Run("dir > list.dir");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Write failure on list.dir"), std::string::npos) << r.output;
    EXPECT_EQ(box.Read("list.dir"), "older");
  }
  box.StopFailingWrites();
  // A read-only file is not replaced.
  fs::permissions(box.Dir() / "list.dir", fs::perms::owner_read);
  EXPECT_EQ(box.Run("dir > list.dir").status, 1);
  EXPECT_EQ(box.Read("list.dir"), "older");
}

// The interpreter started under a redirection ends with 1 after a whole listing that found
// nothing: its text takes the name as it does under the interpreter's own redirection.
// A copy to the printer stopped by Ctrl-C or a signal says so, as a copy to a file does,
// and counts no file copied.
TEST(Copy, AStoppedCopyToThePrinterSaysSo) {
  Sandbox box;
  box.Write("big.bin", std::string(4 << 20, 'p'));
  // A printer that takes one byte at a time: the copy is still running when the signal
  // comes.
  box.SetEnv("DOS_PRINTER", "dd status=none bs=1 of=" + (box.Dir() / "printed").string());
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    RunResult r = suite_testing::RunAndSignal(
        box, "copy big.bin prn", signal, [&] { return box.Exists("printed"); }, 100);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("^C"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0 file(s) copied"), std::string::npos) << r.output;
  }
}

TEST(Redirection, AListingThatFindsNothingIsKeptUnderEitherInterpreter) {
  Sandbox box;
  box.Write("l1", "older");
  box.Write("l2", "older");
  EXPECT_EQ(box.Run("dir *.zzz > l1").status, 1);
  EXPECT_EQ(box.Run("comspec /c dir *.zzz > l2").status, 1);
  EXPECT_NE(box.Read("l1").find("File not found"), std::string::npos) << box.Read("l1");
  EXPECT_EQ(box.Read("l2"), box.Read("l1"));
}

TEST(Copy, AStoppedCopyLeavesTheTargetAsItWasAndNoTemporary) {
  Sandbox box;
  {
    std::ofstream big(box.Dir() / "big.bin", std::ios::binary);
    std::string block(1 << 20, 'b');
    for (int i = 0; i < 96; ++i) big << block;
  }
  box.Write("target.bin", "older");
  // A move to another file system copies; memory-backed /dev/shm is one where there is one.
  const fs::path other = fs::path("/dev/shm") / ("movetest." + std::to_string(getpid()));
  std::error_code ec;
  const bool otherFileSystem = fs::create_directories(other, ec);
  box.SetEnv("DOS_D", other.string());
  for (const char* command : {"copy big.bin target.bin", "move big.bin D:\\target.bin"}) {
    if (std::string(command).starts_with("move") && !otherFileSystem) continue;
    bool done = false;  // the command was quicker than a signal: its source may be gone
    for (int signal : {SIGINT, SIGTERM}) {
      for (int delay : {10, 60}) {
        if (done) continue;
        SCOPED_TRACE(std::string(command) + " signal " + std::to_string(signal) + " after " + std::to_string(delay));
        box.Write("target.bin", "older");
        RunResult r = suite_testing::RunAndSignal(box, command, signal, [] { return true; }, delay);
        done = r.status == 0;
        if (done) continue;
        EXPECT_EQ(box.Read("target.bin"), "older");
        EXPECT_TRUE(fs::exists(box.Dir() / "big.bin"));
        for (const auto& e : fs::directory_iterator(other)) ADD_FAILURE() << "left behind: " << e.path();
        for (const std::string& name : box.Entries())
          EXPECT_TRUE(name == "big.bin" || name == "target.bin") << name;
      }
    }
  }
  fs::remove_all(other, ec);
}

// A full disk at any byte of a copy: the message shows, the status is 1, the source stays
// whole, the target as it was (for a move to another file system, none), nothing beside.
TEST(Copy, AFullDiskAtAnyByteLeavesTheSourceAndTheTargetAsTheyWere) {
  Sandbox box;
  std::string source;
  for (int i = 0; i < 30'000; ++i) source += "record " + std::to_string(i) + " of the source\r\n";
  const long size = static_cast<long>(source.size());
  const fs::path other = fs::path("/dev/shm") / ("fullmove." + std::to_string(getpid()));
  std::error_code ec;
  const bool otherFileSystem = fs::create_directories(other, ec);
  box.SetEnv("DOS_D", other.string());
  for (const char* command : {"copy src.txt target.txt", "move src.txt D:\\target.txt"}) {
    const bool move = std::string(command).starts_with("move");
    if (move && !otherFileSystem) continue;
    for (long after : {0L, 1L, 65'536L, size / 2, size - 1}) {
      SCOPED_TRACE(std::string(command) + " after " + std::to_string(after));
      box.StopFailingWrites();
      box.Write("src.txt", source);
      if (move) fs::remove(box.Dir() / "target.txt");
      else box.Write("target.txt", "older");
      ASSERT_TRUE(box.FailWrites(after));
      RunResult r = box.Run(command);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.output.find("Insufficient disk space"), std::string::npos) << r.output;
      EXPECT_EQ(box.Read("src.txt"), source);
      if (move) {
        EXPECT_TRUE(fs::is_empty(other)) << "the move left something on the other file system";
        EXPECT_EQ(box.Entries(), std::vector<std::string>{"src.txt"});
      } else {
        EXPECT_EQ(box.Read("target.txt"), "older");
        EXPECT_EQ(box.Entries(), (std::vector<std::string>{"src.txt", "target.txt"}));
      }
    }
  }
  fs::remove_all(other, ec);
}

}  // namespace
