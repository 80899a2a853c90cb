// The listing reader on hand-written listing lines of the three layouts the interpreter
// writes: DOS 5 (size in 13-22, date from 24), DOS 6 and Windows 9x (size with separators
// in 13-26, date from 28, Windows 9x with the long name after the time).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shared/listing.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace {

struct LineCase {
  const char* what;
  std::string line;
  std::string expected;
};

TEST(NormalizeDirLine, RewritesEntryLinesOfEveryLayout) {
  const std::vector<LineCase> cases = {
      // DOS 5: size ends at column 22, date at 24.
      {"dos5 5:00a", "COMMAND  COM     47845 04-09-91   5:00a", "COMMAND  COM     47845 1991-04-09  5:00"},
      {"dos5 12:15a", "A        TXT        12 01-01-05  12:15a", "A        TXT        12 2005-01-01  0:15"},
      {"dos5 12:15p", "A        TXT        12 01-01-05  12:15p", "A        TXT        12 2005-01-01 12:15"},
      {"dos5 1:05p", "A        TXT        12 01-01-05   1:05p", "A        TXT        12 2005-01-01 13:05"},
      {"dos5 11:59a", "A        TXT        12 01-01-05  11:59a", "A        TXT        12 2005-01-01 11:59"},
      {"dos5 10-digit size", "BIG      ISO4294967295 12-31-99  11:59p", "BIG      ISO4294967295 1999-12-31 23:59"},
      {"dot date day first", "DATA     DAT      1234 31.05.94   9:05p", "DATA     DAT      1234 1994-05-31 21:05"},
      {"slash date", "A        B          10 01/02/03   1:00p", "A        B          10 2003-01-02 13:00"},
      {"24-hour time", "X        Y          10 01-02-03  13:45", "X        Y          10 2003-01-02 13:45"},
      {"24-hour early", "X        Y          10 01-02-03  07:45", "X        Y          10 2003-01-02 07:45"},
      {"year 79 is 2079", "A        TXT        12 12-31-79  11:59p", "A        TXT        12 2079-12-31 23:59"},
      {"year 80 is 1980", "A        TXT        12 01-01-80  12:00a", "A        TXT        12 1980-01-01  0:00"},
      {"no extension", "README               7 06-15-98   8:30a", "README               7 1998-06-15  8:30"},
      // DOS 6: separators, size ends at column 26, date at 28, no long name.
      {"dos6 6:22a", "COMMAND  COM        54,645 05-31-94   6:22a", "COMMAND  COM     54645 1994-05-31  6:22"},
      {"dos6 small", "A        TXT            12 05-31-94   6:22p", "A        TXT        12 1994-05-31 18:22"},
      // Windows 9x: as DOS 6 with one blank before the time and the long name after it.
      {"win9x 6:22p", "REPORT   TXT     1,234,567 05-31-94  6:22p", "REPORT   TXT   1234567 1994-05-31 18:22"},
      {"win9x long name dropped", "REPORT   TXT     1,234,567 05-31-94  6:22p report-2 (a.b).txt",
       "REPORT   TXT   1234567 1994-05-31 18:22"},
      {"win9x 11:11a", "COMMAND  COM        93,880 08-24-96 11:11a COMMAND.COM", "COMMAND  COM     93880 1996-08-24 11:11"},
      {"win9x largest size", "HUGE     ISO 4,294,967,295 01-01-05 12:15a huge.iso", "HUGE     ISO4294967295 2005-01-01  0:15"},
      {"win9x dot date", "DATA     DAT         1,234 31.05.94  9:05p data.dat", "DATA     DAT      1234 1994-05-31 21:05"},
  };
  for (const LineCase& c : cases) {
    std::string line = c.line;
    NormalizeDirLine(line);
    EXPECT_EQ(line, c.expected) << c.what;
    EXPECT_EQ(line.size(), 39u) << c.what;
  }
}

TEST(NormalizeDirLine, EmptiesLinesWithoutAnEntry) {
  const std::vector<std::string> lines = {
      "",
      " Volume in drive C has no label",
      " Volume in drive C is DATA-1.2",
      " Volume Serial Number is 1A2B-3C4D",
      " Directory of C:\\WORK",
      " Directory of C:\\A-B-C\\1.2.3",
      "         3 file(s)        147,456 bytes",
      "         2 dir(s)     745,865,216 bytes free",
      "        5 file(s)     123456 bytes",
      "                   45678912 bytes free",
      "Total files listed:",
      "File not found",
      "Path not found",
  };
  for (const std::string& l : lines) {
    std::string line = l;
    NormalizeDirLine(line);
    EXPECT_EQ(line, "") << l;
  }
}

TEST(NormalizeDirLine, SurvivesShortAndOddLines) {
  for (std::string line : {".1.2:", "1-2-3:", "a.b.c:x", ":", "--:--", "12-34-56:"}) {
    NormalizeDirLine(line);  // must not read or write outside the line
    EXPECT_TRUE(line.empty() || line.size() == 39u);
  }
}

TEST(DirLineName, TakesTheEightThreeName) {
  struct Case {
    std::string line, name, lineAfter;
  };
  const std::vector<Case> cases = {
      {"Command  com     47845 1991-04-09  5:00", "Command.com", "Command  com     47845 1991-04-09  5:00"},
      {"Readme            7 1998-06-15  8:30", "Readme", "Readme            7 1998-06-15  8:30"},
      {"Sub            <dir>        12-31-26  8:45a sub", "Sub", "Sub            <dir>        12-31-26  8:45a sub"},
      {"Longfi~1 txt", "Longfi~1.txt", "Longfi~1 txt"},
      // A name written as name.ext is spread over the name and extension columns.
      {"Readme.txt     12", "Readme.txt", "Readme   txt     12"},
  };
  for (const Case& c : cases) {
    std::string name = "old", line = c.line;
    DirLineName(name, line);
    EXPECT_EQ(name, c.name) << c.line;
    EXPECT_EQ(line, c.lineAfter) << c.line;
  }
}

TEST(DirHeaderPath, GivesTheAliasPath) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" Directory of C:\\WINDOWS\\SYSTEM", "C:\\Windows\\System\\"},
      {" Directory of C:\\Program Files", "C:\\Progra~1\\"},
      {" Directory of C:\\", "C:\\"},
      {" Directory of C:\\WORK\\   ", "C:\\Work\\"},
      {" Directory of D:\\WORK\\LONGFI~1", "D:\\Work\\Longfi~1\\"},
      {" Directory of C:\\WORK\\.", "C:\\Work\\.\\"},
      {" Directory of C:\\WORK\\..", "C:\\Work\\..\\"},
      {"c:\\x", "C:\\X\\"},
      {" Volume in drive C has no label", ""},
      {" Directory of C:", ""},
      {"", ""},
  };
  for (const auto& [line, expected] : cases) {
    std::string l = line;
    DirHeaderPath(l);
    EXPECT_EQ(l, expected) << line;
  }
}

TEST(WorkFileSkipList, NamesTheSuitesWorkFiles) {
  for (std::string name : {"Dsrc.dir", "Ddst.dir", "Dexc.dir", "Dexc.dx0", "Dexc.dx9"})
    EXPECT_NE(WorkFileSkipList.find(name.substr(0, 7)), std::string::npos) << name;
}

// A temporary current directory with a hand-written listing.
class ListingFile : public suite_testing::InSandboxTest {
 protected:
  void Write(const std::vector<std::string>& lines) {
    std::ofstream out("dsrc.dir", std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  struct Entry {
    std::string name;
    int32_t size;
    std::string line;
    bool operator==(const Entry&) const = default;
    friend void PrintTo(const Entry& e, std::ostream* os) {
      *os << "{" << e.name << ", " << e.size << ", \"" << e.line << "\"}";
    }
  };
  // Reads every entry as the callers do, then closes and deletes the listing.
  std::vector<Entry> ReadAll(bool wantDirs, std::string& header) {
    std::vector<Entry> out;
    std::string name, line, spec = "*.*";
    int16_t fileNo = 0;
    int32_t size = 0;
    while (true) {
      NextDirEntryPrepared("dsrc.dir", name, line, header, spec, fileNo, size, wantDirs);
      if (name.empty()) break;
      out.push_back({name, size, line});
    }
    EXPECT_EQ(size, 0);
    plat::Close(fileNo);
    return out;
  }
};

const std::vector<std::string> kWin9xListing = {
    "",
    " Volume in drive C has no label",
    " Volume Serial Number is 1A2B-3C4D",
    " Directory of C:\\WORK\\LONG DIRECTORY",
    "",
    ".              <DIR>        12-31-26  8:45a .",
    "..             <DIR>        12-31-26  8:45a ..",
    "DSRC     DIR             0 12-31-26  8:45a dsrc.dir",
    "DEXC     DX3           100 12-31-26  8:45a dexc.dx3",
    "DEXC     DIR            10 12-31-26  8:45a dexc.dir",
    "EMPTY    TXT             0 12-31-26  8:45a empty.txt",
    "HUGE     ISO 4,294,967,295 01-01-05 12:15a huge.iso",
    "LONGFI~1 TXT         1,234 01-02-03 12:15a longfilename.txt",
    "SUB            <DIR>        12-31-26  8:45a sub",
    "ZED      BAS     1,234,567 05-31-94  6:22p zed.bas",
    "         6 file(s)      1,235,911 bytes",
    "         3 dir(s)     745,865,216 bytes free",
};

TEST_F(ListingFile, ReturnsNonEmptyFilesButNotWorkFiles) {
  Write(kWin9xListing);
  std::string header;
  std::vector<Entry> got = ReadAll(false, header);
  EXPECT_EQ(header, "C:\\Work\\Longdi~1\\");
  std::vector<Entry> expected = {
      {"Huge.iso", 2147483647, "Huge     iso4294967295 2005-01-01  0:15"},
      {"Longfi~1.txt", 1234, "Longfi~1 txt      1234 2003-01-02  0:15"},
      {"Zed.bas", 1234567, "Zed      bas   1234567 1994-05-31 18:22"},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(ListingFile, ReturnsDirectoriesOnlyWhenAskedAndNeverDotEntries) {
  Write(kWin9xListing);
  std::string header;
  std::vector<Entry> got = ReadAll(true, header);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].name, "Sub");
  EXPECT_EQ(got[2].size, -1);
  EXPECT_EQ(got[2].line, "Sub            <dir>        12-31-26  8:45a sub");
}

TEST_F(ListingFile, ADirectoryLineWithoutANameIsPassedOverNotTakenForTheEnd) {
  Write({"", " Directory of C:\\", "", "             <DIR>        12-31-26  8:45a ",
         "SUB            <DIR>        12-31-26  8:45a sub", "ZED      BAS        12 05-31-94  6:22p zed.bas",
         "         1 file(s)             12 bytes", "         2 dir(s)     745,865,216 bytes free"});
  std::string header;
  std::vector<Entry> got = ReadAll(true, header);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "Sub");
  EXPECT_EQ(got[1].name, "Zed.bas");
}

TEST_F(ListingFile, ReadsDos5Listings) {
  Write({"", " Volume in drive C has no label", " Directory of C:\\", "",
         "SUB          <DIR>     04-09-91   5:00a", "COMMAND  COM     47845 04-09-91   5:00a",
         "EMPTY                0 04-09-91   5:00a", "        3 file(s)      47845 bytes",
         "                   45678912 bytes free"});
  std::string header;
  std::vector<Entry> got = ReadAll(true, header);
  EXPECT_EQ(header, "C:\\");
  std::vector<Entry> expected = {
      {"Sub", -1, "Sub          <dir>     04-09-91   5:00a"},
      {"Command.com", 47845, "Command  com     47845 1991-04-09  5:00"},
  };
  EXPECT_EQ(got, expected);
}

TEST_F(ListingFile, AMissingOrEmptyListingReadsAsEmpty) {
  std::string header = "stale";
  EXPECT_TRUE(ReadAll(true, header).empty());
  EXPECT_EQ(header, "");
  Write({"", " Volume in drive C has no label", " Directory of C:\\X", "", "File not found"});
  EXPECT_TRUE(ReadAll(true, header).empty());
  EXPECT_EQ(header, "C:\\X\\");
}

}  // namespace

namespace {

// Whether the interpreter lists a name, as a tool asks before it takes one: a file of any
// size, an empty one too (it is not read), none for a listing of nothing; the listing is
// gone afterwards.
TEST_F(ListingFile, ListedByInterpreterTellsWhetherANameIsListed) {
  box_.Write("a.txt", "a hit\r\n");
  box_.Write("huge.dat", "");
  box_.Write("empty.txt", "");
  std::filesystem::resize_file(box_.Dir() / "huge.dat", std::uintmax_t{1} << 31);  // sparse
  setenv("COMSPEC", suite_testing::ProgramPath("comspec").c_str(), 1);
  setenv("DOS_SCREEN", (box_.Dir() / ".screen").c_str(), 1);
  setenv("DOS_KEYS", "", 1);
  EXPECT_TRUE(ListedByInterpreter("dsrc.dir", "a.txt"));
  EXPECT_TRUE(ListedByInterpreter("dsrc.dir", "huge.dat"));
  EXPECT_TRUE(ListedByInterpreter("dsrc.dir", "empty.txt"));
  EXPECT_FALSE(ListedByInterpreter("dsrc.dir", "none.txt"));
  EXPECT_FALSE(box_.Exists("dsrc.dir"));
  unsetenv("COMSPEC");
  unsetenv("DOS_SCREEN");
  unsetenv("DOS_KEYS");
}

}  // namespace
