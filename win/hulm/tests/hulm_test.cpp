// hulm end to end through the interpreter: the exact "dsrc.dir" for every form of path,
// for names of every length and kind, sizes of ten digits, and the files it never lists.
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

void Stamp(const fs::path& path, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  utimbuf times{};
  times.actime = times.modtime = std::mktime(&tm);
  utime(path.c_str(), &times);
}

std::string Line(std::string name, const std::string& size, const std::string& time) {
  name.resize(43, ' ');
  return name + std::string(10 - size.size(), ' ') + size + " 2024-03-07 " + time + "\r\n";
}

class Hulm : public ::testing::Test {
 protected:
  Sandbox box;
  const std::string n43 = "Forty-three characters long name" + std::string(7, 'x') + ".txt";
  const std::string n44 = "Forty-four characters long name" + std::string(9, 'y') + ".txt";
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    File("W/a.txt", "hi", 9, 5);
    File("W/My file.TXT", "x", 21, 5);
    File("W/" + n43, "43", 10, 0);
    File("W/" + n44, "44", 10, 0);
    File("W/Empty.txt", "", 10, 0);
    File("W/.hidden", "h", 10, 0);
    File("W/bad\nname.txt", "lf", 10, 0);
    File("W/ReadOnly.txt", "ro", 10, 0);
    fs::permissions(box.Dir() / "W/ReadOnly.txt", fs::perms::owner_read);
    fs::create_directories(box.Dir() / "W/Sub");
    // Sparse files of ten digits.
    for (auto [name, size] : {std::pair<const char*, std::uintmax_t>{"Big.iso", 1234567890}, {"Huge.iso", 5000000000}}) {
      File(std::string("W/") + name, "", 10, 0);
      fs::resize_file(box.Dir() / "W" / name, size);
      Stamp(box.Dir() / "W" / name, 10, 0);
    }
  }
  void File(const std::string& name, const std::string& bytes, int hour, int minute) {
    box.Write(name, bytes);
    Stamp(box.Dir() / name, hour, minute);
  }
  std::string All() const {
    return Line("a.txt", "2", "09:05") + Line("BAD_NA~1.TXT", "2", "10:00") + Line("Big.iso", "1234567890", "10:00") +
           Line("Empty.txt", "0", "10:00") + Line(n44.substr(0, 42) + static_cast<char>(254), "2", "10:00") +
           Line(n43, "2", "10:00") + Line("Huge.iso", "4294967295", "10:00") +
           Line("My file.TXT", "1", "21:05") + Line("ReadOnly.txt", "2", "10:00");
  }
};

TEST_F(Hulm, EveryFormOfPath) {
  struct Case {
    std::string tail, line1, line2;
    bool all;
  } cases[] = {
      {"C:\\W", "C:\\W\\", "C:\\W\\.", true},
      {"c:\\w\\", "C:\\W\\", "C:\\W\\.", true},
      {"C:\\W\\.", "C:\\W\\", "C:\\W\\.", true},
      {"W", "C:\\W\\", "C:\\W\\.", true},
      {"\\W", "C:\\W\\", "C:\\W\\.", true},
      {"C:W", "C:\\W\\", "C:\\W\\.", true},
      {"C:\\W\\*.*", "C:\\W\\", "C:\\W\\*.*", true},
      {"C:\\W\\*.XYZ", "C:\\W\\", "C:\\W\\*.xyz", false},
      {"C:\\NOPE\\*.*", "C:\\Nope\\", "C:\\Nope\\*.*", false},
      {"  C:\\W\\MY FILE.TXT  ", "C:\\W\\", "C:\\W\\My file.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    RunResult r = box.Run("hulm " + c.tail);
    EXPECT_EQ(r.status, 0);
    std::string expected = c.line1 + "\r\n" + c.line2 + "\r\n";
    if (c.all) expected += All();
    if (c.tail.find("MY FILE") != std::string::npos) expected += Line("My file.TXT", "1", "21:05");
    EXPECT_EQ(box.Read("dsrc.dir"), expected);
  }
  RunResult r = box.Run("hulm C:\\W\\*.TXT");
  EXPECT_EQ(box.Read("dsrc.dir"), "C:\\W\\\r\nC:\\W\\*.txt\r\n" + Line("a.txt", "2", "09:05") + Line("BAD_NA~1.TXT", "2", "10:00") +
                                      Line("Empty.txt", "0", "10:00") +
                                      Line(n44.substr(0, 42) + static_cast<char>(254), "2", "10:00") + Line(n43, "2", "10:00") +
                                      Line("My file.TXT", "1", "21:05") + Line("ReadOnly.txt", "2", "10:00"));
}

TEST_F(Hulm, TheCurrentDirectoryAndAMissingDrive) {
  RunResult r = box.Run("hulm");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("dsrc.dir").substr(0, 11), "C:\\\r\nC:\\.\r\n");
  r = box.Run("hulm Q:\\W");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

TEST_F(Hulm, AListingThatCannotBeWrittenIsNotLeft) {
  fs::create_directories(box.Dir() / "dsrc.dir");
  RunResult r = box.Run("hulm C:\\W");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(fs::is_directory(box.Dir() / "dsrc.dir"));
}

}  // namespace
