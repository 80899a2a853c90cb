// TEWK end to end: command files of every line kind and failure, run through the
// interpreter as "tewk dsrc.dir > nul" in a sandbox whose C:\ is the sandbox itself.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using suite_testing::Crlf;

class TewkCommandFile : public ::testing::Test {
 protected:
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    box.Write("A/x.txt", "x data");
    box.Write("A/y.txt", "y data");
    box.Write("A/one.bak", "1");
    box.Write("A/two.bak", "2");
    box.Write("My Files/a b.txt", "blank names");
    fs::create_directories(box.Dir() / "B");
  }
  RunResult Tewk(std::initializer_list<std::string> lines) {
    box.Write("dsrc.dir", Crlf(lines));
    return box.Run("tewk dsrc.dir > nul");
  }
  Sandbox box;
};

TEST_F(TewkCommandFile, CarriesOutCopyMoveAndDeleteLines) {
  struct Case {
    std::vector<std::string> lines;
    std::map<std::string, std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {{"copy C:\\A\\x.txt,C:\\B\\x.txt"}, {{"A/x.txt", "x data"}, {"B/x.txt", "x data"}}, {}},
      {{"COPY  C:\\A\\x.txt , C:\\B\\new.txt  "}, {{"B/new.txt", "x data"}}, {}},
      {{"Copy C:\\My Files\\a b.txt,C:\\B\\c d.txt"}, {{"B/c d.txt", "blank names"}, {"My Files/a b.txt", "blank names"}}, {}},
      {{"move C:\\A\\x.txt,C:\\B\\x.txt"}, {{"B/x.txt", "x data"}}, {"A/x.txt"}},
      {{"delete C:\\A\\*.bak"}, {{"A/x.txt", "x data"}}, {"A/one.bak", "A/two.bak"}},
      {{"DELETE C:\\A\\y.txt"}, {{"A/x.txt", "x data"}}, {"A/y.txt"}},
      // Lines that are no command are passed over.
      {{"rename C:\\A\\x.txt,C:\\B\\x.txt", "nothing", "", " copy C:\\A\\x.txt,C:\\B\\x.txt", "copy C:\\A\\y.txt,C:\\B\\y.txt"},
       {{"A/x.txt", "x data"}, {"B/y.txt", "y data"}}, {"B/x.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    SetUp();
    std::string file;
    for (const auto& l : c.lines) file += l + "\r\n";
    box.Write("dsrc.dir", file);
    RunResult r = box.Run("tewk dsrc.dir > nul");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const auto& [name, bytes] : c.present) EXPECT_EQ(box.Read(name), bytes) << name;
    for (const auto& name : c.absent) EXPECT_FALSE(box.Exists(name)) << name;
    fs::remove_all(box.Dir() / "B");
    fs::create_directories(box.Dir() / "B");
  }
}

TEST_F(TewkCommandFile, ACopyReplacesTheTargetWholeAndKeepsTheSourceTime) {
  box.Write("B/x.txt", "an older and much longer target text");
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(50);
  fs::last_write_time(box.Dir() / "A/x.txt", stamp);
  RunResult r = Tewk({"copy C:\\A\\x.txt,C:\\B\\x.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("B/x.txt"), "x data");
  EXPECT_EQ(fs::last_write_time(box.Dir() / "B/x.txt"), stamp);
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(box.Dir() / "B"), fs::directory_iterator()), 1);
}

TEST_F(TewkCommandFile, TheFirstFailingLineIsReportedAndEndsTheRun) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {{"copy C:\\A\\x.txt,C:\\B\\1.txt", "copy C:\\A\\missing.txt,C:\\B\\2.txt", "copy C:\\A\\y.txt,C:\\B\\3.txt"},
       "tewk: COPY C:\\A\\missing.txt: file not found"},
      {{"copy C:\\A\\x.txt,C:\\B\\1.txt", "copy C:\\A\\x.txt", "copy C:\\A\\y.txt,C:\\B\\3.txt"},
       "tewk: COPY C:\\A\\x.txt: no target"},
      {{"copy C:\\A\\x.txt,C:\\B\\1.txt", "move C:\\A\\y.txt,C:\\Nowhere\\y.txt", "copy C:\\A\\y.txt,C:\\B\\3.txt"},
       "tewk: MOVE C:\\Nowhere\\y.txt: File creation error"},
      {{"copy C:\\A\\x.txt,C:\\B\\1.txt", "delete C:\\A\\*.zip", "copy C:\\A\\y.txt,C:\\B\\3.txt"},
       "tewk: DELETE C:\\A\\*.zip: file not found"},
      {{"copy C:\\A\\x.txt,C:\\B\\1.txt", "copy C:\\A\\x\x01.txt,C:\\B\\2.txt", "copy C:\\A\\y.txt,C:\\B\\3.txt"},
       "tewk: COPY C:\\A\\x?.txt: file not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    fs::remove_all(box.Dir() / "B");
    fs::create_directories(box.Dir() / "B");
    std::string file;
    for (const auto& l : c.lines) file += l + "\r\n";
    box.Write("dsrc.dir", file);
    RunResult r = box.Run("tewk dsrc.dir > nul");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(c.message + "\n"), std::string::npos) << r.output;
    EXPECT_EQ(box.Read("B/1.txt"), "x data");
    EXPECT_FALSE(box.Exists("B/3.txt"));
    EXPECT_EQ(box.Read("A/y.txt"), "y data");
  }
  RunResult r = box.Run("tewk nosuch.dir");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("tewk: OPEN nosuch.dir: command file not found"), std::string::npos) << r.output;
}

TEST_F(TewkCommandFile, NeverCopiesAFileOntoItself) {
  box.Write("A/Long File Name.txt", "keep me");
  ASSERT_EQ(symlink((box.Dir() / "A/x.txt").c_str(), (box.Dir() / "B/link.txt").c_str()), 0);
  for (const std::string& line : {std::string("copy C:\\A\\x.txt,C:\\a\\X.TXT"),
                                  std::string("move C:\\A\\x.txt,C:\\A\\x.txt"),
                                  std::string("copy C:\\A\\Long File Name.txt,C:\\A\\LONGFI~1.TXT"),
                                  std::string("copy C:\\A\\x.txt,C:\\B\\link.txt")}) {
    SCOPED_TRACE(line);
    RunResult r = Tewk({line});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("file cannot be copied onto itself"), std::string::npos) << r.output;
    EXPECT_EQ(box.Read("A/x.txt"), "x data");
    EXPECT_EQ(box.Read("A/Long File Name.txt"), "keep me");
  }
}

TEST_F(TewkCommandFile, ReadOnlyFilesAreNeitherReplacedNorDeleted) {
  box.Write("B/x.txt", "read-only target");
  ASSERT_EQ(box.Run("attrib +r C:\\B\\x.txt").status, 0);
  ASSERT_EQ(box.Run("attrib +r C:\\A\\one.bak").status, 0);
  struct Case {
    std::string line;
    std::string kept;
    std::string bytes;
  } cases[] = {
      {"copy C:\\A\\x.txt,C:\\B\\x.txt", "B/x.txt", "read-only target"},
      {"delete C:\\B\\x.txt", "B/x.txt", "read-only target"},
      {"delete C:\\A\\one.bak", "A/one.bak", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult r = Tewk({c.line});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("access denied"), std::string::npos) << r.output;
    EXPECT_EQ(box.Read(c.kept), c.bytes);
  }
  // A move whose source cannot be deleted keeps it, and says so.
  RunResult r = Tewk({"move C:\\A\\one.bak,C:\\B\\one.bak"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("A/one.bak"), "1");
}

}  // namespace
