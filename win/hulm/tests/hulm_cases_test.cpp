// HULM on a fixture folder: every form of path, normal files only, long and awkward names,
// full sizes, a drive of its own; run through the interpreter in C:\Work.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::RunResult;
using suite_testing::Sandbox;
using suite_testing::Crlf;

// Sets a file's last write to a UTC time (the runs use TZ=UTC).
void Stamp(const Sandbox& box, const std::string& name, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  // timegm reads the fields as UTC whatever zone the test process itself is in; mktime would shift
  // the stamp by the local offset.
  const std::time_t t = timegm(&tm);
  std::filesystem::path p = box.Dir() / name;
  struct timespec times[2] = {{t, 0}, {t, 0}};
  // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on with the
  // file's old time.
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// The entry line of a file: name in 1-43, size in 44-53, date and time.
std::string Entry(const std::string& name, const std::string& size, const std::string& stamp) {
  std::string line = name;
  // resize also cuts, so a caller expecting a shortened name must pass it already shortened, with
  // its closing mark. The size may have at most ten digits, or the padding count below would wrap.
  line.resize(43, ' ');
  return line + std::string(10 - size.size(), ' ') + size + " " + stamp;
}

// Gives each test a fresh sandbox whose root serves as drive C:, so a file written as "Work/x" is
// "C:\Work\x" to the program. The three stamped files are the ones a listing of C:\Work must show;
// the dot file and the one in the subfolder are there to be left out.
class HulmPathForms : public ::testing::Test {
 protected:
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    box.SetEnv("TZ", "UTC");
    box.Write("Work/Notes.TXT", "abc");
    box.Write("Work/readme.txt", "12345");
    box.Write("Work/empty.dat", "");
    box.Write("Work/.profile", "dot files count as hidden");
    box.Write("Work/sub/inner.txt", "not listed");
    Stamp(box, "Work/Notes.TXT", 2024, 5, 6, 21, 5);
    Stamp(box, "Work/readme.txt", 1999, 12, 25, 9, 5);
    Stamp(box, "Work/empty.dat", 2026, 1, 2, 0, 0);
    box.SetWorkingFolder("Work");
  }
  // Runs "hulm " + path in C:\Work and returns the listing.
  std::string List(const std::string& path, int status = 0) {
    // The program searches before it creates dsrc.dir, so a listing left by an earlier call would
    // turn up as an entry in the next listing of C:\Work. Removing it also keeps a run that writes
    // nothing from passing on old text.
    std::filesystem::remove(box.Dir() / "Work/dsrc.dir");
    RunResult r = box.Run("hulm " + path);
    EXPECT_EQ(r.status, status) << r.output;
    return box.Read("Work/dsrc.dir");
  }
  Sandbox box;
  const std::string notes = Entry("Notes.TXT", "3", "2024-05-06 21:05");
  const std::string readme = Entry("readme.txt", "5", "1999-12-25 09:05");
  const std::string empty = Entry("empty.dat", "0", "2026-01-02 00:00");
};

TEST_F(HulmPathForms, ResolvesEachFormOfPathAndRecasesTheHeader) {
  box.Write("Tmp/a.txt", "a");
  Stamp(box, "Tmp/a.txt", 2020, 2, 29, 12, 0);
  Stamp(box, "Work/sub/inner.txt", 2021, 3, 4, 5, 6);
  const std::string a = Entry("a.txt", "1", "2020-02-29 12:00");
  const std::string inner = Entry("inner.txt", "10", "2021-03-04 05:06");
  // The order ignores case: by plain byte values "Notes.TXT" would come before "empty.dat".
  const std::string all = empty + "\r\n" + notes + "\r\n" + readme;
  // A pattern with "*" that matches nothing is not tried again as a directory, so "*.XYZ" and the
  // missing folder Nope give the two header lines alone. The ".." stays in the expected header
  // because the path is joined as text and not reduced.
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {"*.TXT", Crlf({"C:\\Work\\", "C:\\Work\\*.txt", notes, readme})},
      {"\\TMP\\*.*", Crlf({"C:\\Tmp\\", "C:\\Tmp\\*.*", a})},
      {"C:\\WORK", Crlf({"C:\\Work\\", "C:\\Work\\.", all})},
      {"C:\\WORK\\", Crlf({"C:\\Work\\", "C:\\Work\\.", all})},
      {"C:\\WORK\\.", Crlf({"C:\\Work\\", "C:\\Work\\.", all})},
      {"", Crlf({"C:\\Work\\", "C:\\Work\\.", all})},
      {"C:\\WORK\\README.TXT", Crlf({"C:\\Work\\", "C:\\Work\\Readme.txt", readme})},
      {"C:\\WORK\\*.XYZ", Crlf({"C:\\Work\\", "C:\\Work\\*.xyz"})},
      {"C:\\NOPE\\*.TXT", Crlf({"C:\\Nope\\", "C:\\Nope\\*.txt"})},
      {"..\\tmp", Crlf({"C:\\Work\\..\\Tmp\\", "C:\\Work\\..\\Tmp\\.", a})},
      {"  sub  ", Crlf({"C:\\Work\\Sub\\", "C:\\Work\\Sub\\.", inner})},
      {"c:\\work\\sub\\INNER.TXT", Crlf({"C:\\Work\\Sub\\", "C:\\Work\\Sub\\Inner.txt", inner})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(List(c.path), c.expected);
  }
}

TEST_F(HulmPathForms, OnlyNormalFilesAreListedWithTheirOwnSpelling) {
  box.Write("Work/hidden.txt", "h");
  box.Write("Work/system.txt", "s");
  box.Write("Work/locked.txt", "r");
  Stamp(box, "Work/locked.txt", 2010, 10, 10, 10, 10);
  ASSERT_EQ(box.Run("attrib +h hidden.txt").status, 0);
  ASSERT_EQ(box.Run("attrib +s system.txt").status, 0);
  ASSERT_EQ(box.Run("attrib +r locked.txt").status, 0);
  // The read-only file stays in the listing, as only the directory, hidden and system attributes
  // exclude an entry.
  EXPECT_EQ(List("*.txt"), Crlf({"C:\\Work\\", "C:\\Work\\*.txt", Entry("locked.txt", "1", "2010-10-10 10:10"),
                                 notes, readme}));
}

TEST_F(HulmPathForms, LongNamesSizesAndAwkwardNames) {
  // 43 characters is the longest name written whole and 44 the shortest that is cut. The
  // 50-character name loses its extension to the cut, leaving 42 times "x" and the mark.
  const std::string n43(43, 'n'), n44(44, 'm'), n50 = std::string(46, 'x') + ".txt";
  box.Write("Long/" + n43, "1");
  box.Write("Long/" + n44, "22");
  box.Write("Long/" + n50, "");
  box.Write("Long/line\nfeed.txt", "lf");
  // The accented letter takes two bytes in UTF-8, and widths are counted in bytes: this name fills
  // 14 of the 43 and is padded with 29 blanks.
  box.Write("Long/caf\xc3\xa9 menu.txt", "u");
  // Sparse files: a ten-digit size is written whole, 4 GiB or more as the largest a DOS
  // directory entry holds.
  box.Write("Long/big.bin", "");
  box.Write("Long/huge.bin", "");
  // truncate sets the length without writing data, but it also renews the last write time, so the
  // stamping loop has to come after it.
  ASSERT_EQ(truncate((box.Dir() / "Long/big.bin").c_str(), 1234567890), 0);
  ASSERT_EQ(truncate((box.Dir() / "Long/huge.bin").c_str(), 5000000000), 0);
  for (const std::string& name : {n43, n44, n50, std::string("line\nfeed.txt"), std::string("caf\xc3\xa9 menu.txt"),
                                 std::string("big.bin"), std::string("huge.bin")})
    Stamp(box, "Long/" + name, 2001, 2, 3, 4, 5);
  const std::string stamp = "2001-02-03 04:05";
  std::string listing = List("C:\\LONG\\*.*");
  // The name with a line feed would break its entry over two lines, so its 8.3 alias is expected
  // instead, sorted in its place between "huge.bin" and the long names.
  EXPECT_EQ(listing, Crlf({"C:\\Long\\", "C:\\Long\\*.*",
                           Entry("big.bin", "1234567890", stamp),
                           Entry("caf\xc3\xa9 menu.txt", "1", stamp),
                           Entry("huge.bin", "4294967295", stamp),
                           Entry("LINE_F~1.TXT", "2", stamp),
                           Entry(std::string(42, 'm') + "\xfe", "2", stamp),
                           Entry(n43, "1", stamp),
                           Entry(std::string(42, 'x') + "\xfe", "0", stamp)}));
  // Every entry line is 70 columns.
  for (std::size_t at = listing.find("\r\n", listing.find("\r\n") + 2) + 2; at < listing.size();) {
    std::size_t end = listing.find("\r\n", at);
    // 43 for the name, 10 for the size, then a blank with 10 for the date and a blank with 5 for
    // the time make 70.
    EXPECT_EQ(end - at, 70u);
    at = end + 2;
  }
}

TEST_F(HulmPathForms, ADriveOfItsOwnAndAMissingDrive) {
  box.Write("Dee/Data/report.doc", "doc");
  Stamp(box, "Dee/Data/report.doc", 2022, 7, 8, 23, 59);
  box.SetEnv("DOS_D", (box.Dir() / "Dee").string());
  // No backslash follows the colon, so this path is drive-relative; the current directory is on
  // C:, and D: therefore starts from its root.
  EXPECT_EQ(List("D:DATA\\*.DOC"), Crlf({"D:\\Data\\", "D:\\Data\\*.doc", Entry("report.doc", "3", "2022-07-08 23:59")}));

  // A drive that names no directory: nothing written, not even an older listing left.
  RunResult r = box.Run("hulm Q:\\X");
  // This run does not go through List, which would delete dsrc.dir beforehand. The listing of D:
  // from the step above is still there, so its absence afterwards shows that the failing run
  // removed it.
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(box.Exists("Work/dsrc.dir"));
  EXPECT_NE(r.output.find("drive Q: does not exist"), std::string::npos) << r.output;
}

}  // namespace
