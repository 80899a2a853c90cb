// tewk end to end through the interpreter: command files of every kind of line and every
// failure; the files after, their bytes and times, lines after a failure left undone, and
// the exit status.
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

class Tewk : public ::testing::Test {
 protected:
  Sandbox box;
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    box.Write("A/x.txt", "x-bytes");
    utimbuf times{};
    times.actime = times.modtime = 1000000000;
    utime((box.Dir() / "A/x.txt").c_str(), &times);
    box.Write("A/My Files/a b.txt", "ab");
    box.Write("A/one.bak", "1");
    box.Write("A/two.bak", "2");
    fs::create_directories(box.Dir() / "B");
  }
  RunResult Commands(const std::string& lines) {
    box.Write("cmd.txt", lines);
    return box.Run("tewk cmd.txt > nul");
  }
};

TEST_F(Tewk, CarriesOutEveryKindOfLine) {
  RunResult r = Commands(
      "copy C:\\A\\x.txt,C:\\B\\x.txt\r\n"
      "COPY  C:\\A\\x.txt , C:\\B\\y.txt \r\n"
      "Copy C:\\A\\My Files\\a b.txt,C:\\B\\a b.txt\r\n"
      "rename a,b\r\n"
      "noblank\r\n"
      "\r\n"
      " copy C:\\A\\x.txt,C:\\B\\z.txt\r\n"
      "delete C:\\A\\*.bak\r\n"
      "move C:\\A\\My Files\\a b.txt,C:\\B\\moved.txt\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("B/x.txt"), "x-bytes");
  EXPECT_EQ(box.Read("B/y.txt"), "x-bytes");
  EXPECT_EQ(fs::last_write_time(box.Dir() / "B/x.txt"), fs::last_write_time(box.Dir() / "A/x.txt"));
  EXPECT_EQ(box.Read("B/a b.txt"), "ab");
  EXPECT_FALSE(box.Exists("B/z.txt"));
  EXPECT_FALSE(box.Exists("A/one.bak"));
  EXPECT_FALSE(box.Exists("A/two.bak"));
  EXPECT_EQ(box.Read("B/moved.txt"), "ab");
  EXPECT_FALSE(box.Exists("A/My Files/a b.txt"));
  EXPECT_TRUE(box.Exists("A/x.txt"));
  EXPECT_TRUE(box.Exists("cmd.txt"));
}

TEST_F(Tewk, TheFirstFailingLineEndsTheRun) {
  box.Write("B/ro.txt", "old");
  fs::permissions(box.Dir() / "B/ro.txt", fs::perms::owner_read);
  struct Case {
    std::string line;
    std::string path;  // what the error names
  } cases[] = {
      {"copy C:\\A\\missing.txt,C:\\B\\m.txt", "C:\\A\\missing.txt"},
      {"copy C:\\A\\x.txt", "C:\\A\\x.txt"},
      {"copy C:\\A\\x.txt,C:\\NODIR\\x.txt", "C:\\NODIR\\x.txt"},
      {"copy C:\\A\\x.txt,C:\\B\\ro.txt", "C:\\B\\ro.txt"},
      {"copy C:\\A\\x.txt,c:\\a\\X.TXT", "c:\\a\\X.TXT"},
      {"move C:\\A\\x.txt,C:\\A\\x.txt", "C:\\A\\x.txt"},
      {"move C:\\A\\x.txt,C:\\NODIR\\x.txt", "C:\\NODIR\\x.txt"},
      {"move C:\\A\\*.txt,C:\\B\\x.txt", "C:\\A\\*.txt"},
      {"delete C:\\A\\*.xyz", "C:\\A\\*.xyz"},
      {"delete C:\\B\\ro.txt", "C:\\B\\ro.txt"},
      {"delete C:\\A\\bad\x01name", "C:\\A\\bad?name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(box.Dir() / "B/after.txt");
    RunResult r = Commands(c.line + "\r\ncopy C:\\A\\x.txt,C:\\B\\after.txt\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(c.path), std::string::npos) << r.output;
    EXPECT_FALSE(box.Exists("B/after.txt"));
    EXPECT_EQ(box.Read("A/x.txt"), "x-bytes");
    EXPECT_EQ(box.Read("B/ro.txt"), "old");
  }
  RunResult r = box.Run("tewk missing.txt > nul");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
