// The listing converters end to end: listings written by the interpreter's "dir /s" in a
// tree of its own drive, and hand-written listings of every kind, turned into result files
// whose bytes are checked whole; the messages and the browser start.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// Every line of a result, without its CR LF; fails when a line lacks it.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    // EXPECT lets the test go on after a failure, so the break below has to end the loop: with end
    // at npos there is no valid length to cut and no next start. The unfinished last piece is left
    // out of the lines.
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Sets a file's modification time (UTC, as the runs read it with TZ=UTC).
void Stamp(const std::filesystem::path& path, int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so December 2079 is stored as tm_year 179
  // and tm_mon 11. The seconds stay 0 from the empty braces.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  timespec times[2];
  // timegm takes the fields as UTC whatever the time zone of the test process is; mktime would
  // shift each stamp by the local offset. The access time gets the same value as the modification
  // time.
  times[0].tv_sec = times[1].tv_sec = timegm(&tm);
  times[0].tv_nsec = times[1].tv_nsec = 0;
  // A failed ASSERT leaves only Stamp: the test is marked as failed, but the caller goes on with
  // its next line.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A sandbox that is drive C: itself, read in UTC.
class Drive : public Sandbox {
 public:
  Drive() {
    // With drive C mapped to the sandbox's own directory, a folder "tree" in it is listed as
    // "C:\TREE\" wherever the sandbox lies, so the expected results can hold fixed paths.
    SetEnv("DOS_C", Dir().string());
    SetEnv("TZ", "UTC");
  }
  // Runs one converter quietly on a listing and returns its result.
  std::string Convert(const std::string& program, const std::string& listing, const std::string& result = "List.out") {
    Write("list.txt", listing);
    RunResult r = Run(program + " list.txt /N");
    EXPECT_EQ(r.status, 0);
    // The log must hold the typed line and nothing else, so a browser started in spite of /N fails
    // here. The checks are EXPECT because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(r.commandLog, program + " list.txt /N\n");
    return Read(result);
  }
};

// A small tree with files of every kind of name, dated.
void BuildTree(const Drive& box) {
  box.Write("tree/readme.txt", "hello\r\n");
  box.Write("tree/noext", "12");
  box.Write("tree/big.dat", std::string(1234567, 'x'));
  box.Write("tree/empty.txt", "");
  box.Write("tree/Long File Name.html", "abc");
  box.Write("tree/sub/a.b.c", "1234");
  box.Write("tree/sub/deeper/x.y", std::string(10, 'y'));
  const auto dir = box.Dir() / "tree";
  // The stamps come after all the writes, because writing a file sets its time anew. 1980 and 2079
  // are the two ends of the range a two-digit year can name here: "80" is read as 1980 and "79" as
  // 2079.
  Stamp(dir / "readme.txt", 2005, 5, 5, 17, 5);
  Stamp(dir / "noext", 1996, 8, 24, 0, 5);
  Stamp(dir / "big.dat", 1980, 1, 2, 12, 30);
  Stamp(dir / "empty.txt", 2001, 2, 3, 9, 5);
  Stamp(dir / "Long File Name.html", 2079, 12, 31, 23, 59);
  Stamp(dir / "sub" / "a.b.c", 2020, 10, 11, 12, 13);
  Stamp(dir / "sub" / "deeper" / "x.y", 1999, 12, 31, 1, 0);
}

// The widest entries set the columns for all lines. "C:\TREE\SUB\DEEPER\" makes the directory
// column 19 wide; "LONG FILE NAME", a blank and "HTML" make the name column 14 + 1 + 4 = 19. The
// tail is 27 wide: 10 for the size, a blank, 10 for the date, a blank and 5 for the time. "a.b.c"
// is split at its last ".", into "A.B" and "C".
TEST(Gostrape, InterpreterListingOfATreeInEveryFormat) {
  Drive box;
  BuildTree(box);
  // Windows 9x: long names, a name column with the extension sub-column.
  ASSERT_EQ(box.Run("dir tree /s > list.txt").status, 0);
  ASSERT_EQ(box.Run("gostrape list.txt /N").status, 0);
  EXPECT_EQ(box.Read("List.out"), Crlf({
                                      "C:\\TREE\\           BIG            DAT    1234567 1980-01-02 12:30",
                                      "C:\\TREE\\           EMPTY          TXT          0 2001-02-03  9:05",
                                      "C:\\TREE\\           LONG FILE NAME HTML         3 2079-12-31 23:59",
                                      "C:\\TREE\\           NOEXT                       2 1996-08-24  0:05",
                                      "C:\\TREE\\           README         TXT          7 2005-05-05 17:05",
                                      "C:\\TREE\\SUB\\       A.B            C            4 2020-10-11 12:13",
                                      "C:\\TREE\\SUB\\DEEPER\\X              Y           10 1999-12-31  1:00",
                                  }));
  // DOS 6 and DOS 5: the 8.3 columns as listed.
  const std::string shortResult = Crlf({
      "C:\\TREE\\           BIG      DAT   1234567 1980-01-02 12:30",
      "C:\\TREE\\           EMPTY    TXT         0 2001-02-03  9:05",
      "C:\\TREE\\           LONGFI~1 HTM         3 2079-12-31 23:59",
      "C:\\TREE\\           NOEXT                2 1996-08-24  0:05",
      "C:\\TREE\\           README   TXT         7 2005-05-05 17:05",
      "C:\\TREE\\SUB\\       AB~1     C           4 2020-10-11 12:13",
      "C:\\TREE\\SUB\\DEEPER\\X        Y          10 1999-12-31  1:00",
  });
  // Both formats must lead to the same bytes. The gostrape run has to stay ahead of this loop,
  // which leaves DOS_DIRFORMAT set in the box.
  for (const char* format : {"dos6", "dos5"}) {
    SCOPED_TRACE(format);
    box.SetEnv("DOS_DIRFORMAT", format);
    ASSERT_EQ(box.Run("dir tree /s > list.txt").status, 0);
    ASSERT_EQ(box.Run("gostrp5x list.txt /N").status, 0);
    EXPECT_EQ(box.Read("List.out"), shortResult);
  }
}

// One hand-written line under one header, and the result line it gives.
struct LineCase {
  std::string line;
  // Holds neither the directory column nor the CR LF, which ExpectLines adds. Empty means that the
  // line must give no output at all.
  std::string result;
};

// Each case is a run of its own with a single file line, so no column is padded for a longer
// neighbour and the expected text shows the line's own widths: "a.txt" gives "A TXT" with one
// blank between.
void ExpectLines(Drive& box, const std::string& program, const std::vector<LineCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The header names the directory without a closing backslash, and the result column adds one.
    // A case with an empty result is compared with an empty file, so not even a blank line would
    // pass.
    EXPECT_EQ(box.Convert(program, Crlf({" Directory of C:\\WORK", "", c.line})),
              c.result.empty() ? "" : "C:\\WORK\\" + c.result + "\r\n");
  }
}

// The size field is 10 wide, so the ten digits of 1234567890 touch the extension without a blank.
// The blanks also tell two endings apart: ".PROFILE" is followed by 8 blanks and "12", just the
// size field, while the "X" from "x." has 9, because the blank before its empty extension still
// counts. A missing long name leaves a name column of width 0.
TEST(Gostrape, WindowsNineXLines) {
  Drive box;
  ExpectLines(box, "gostrape",
              {
                  {"README   TXT         1,234 05-05-05  5:05p readme.txt", "README TXT      1234 2005-05-05 17:05"},
                  {"BIG      DAT 1,234,567,890 05-05-05  5:05a big.dat", "BIG DAT1234567890 2005-05-05  5:05"},
                  // 12-hour marks: 12:05a is 0:05, 12:05p stays, 1:05p is 13:05.
                  {"A        TXT             1 01-02-79 12:05a a.txt", "A TXT         1 2079-01-02  0:05"},
                  {"A        TXT             1 01-02-80 12:05p a.txt", "A TXT         1 1980-01-02 12:05"},
                  {"A        TXT             1 01-02-80  1:05p a.txt", "A TXT         1 1980-01-02 13:05"},
                  // A 24-hour listing: the mark is the blank after the minutes, never the
                  // long name's first letter; a leading zero of the hour is blanked.
                  {"P        TXT            12 05-05-05  9:05 p.txt", "P TXT        12 2005-05-05  9:05"},
                  {"P        TXT            12 05-05-05 09:05 p.txt", "P TXT        12 2005-05-05  9:05"},
                  {"A        TXT            12 05-05-05 21:05 a.txt", "A TXT        12 2005-05-05 21:05"},
                  // No long name after the time: an empty name.
                  {"NONAME   TXT            12 05-05-05  9:05p", "        12 2005-05-05 21:05"},
                  // A name whose last "." has five characters after it, or is its first
                  // character, has no extension; "x." has an empty one.
                  {"LONGEX~1 TEX            12 05-05-05  9:05p file.texts", "FILE.TEXTS        12 2005-05-05 21:05"},
                  {"PROFILE                 12 05-05-05  9:05p .profile", ".PROFILE        12 2005-05-05 21:05"},
                  {"X                       12 05-05-05  9:05p x.", "X         12 2005-05-05 21:05"},
                  // Volume, totals, free space and directories give nothing.
                  {" Volume Serial Number is 1234-ABCD", ""},
                  {"         2 file(s)          1,234 bytes", ""},
                  {"         8 dir(s)  82,429,042,688 bytes free", ""},
                  {"SUB            <DIR>       05-05-05  9:05p sub", ""},
              });
}

// These lines carry no 8.3 name, so both name columns come from splitting the long name at the
// end. The "-" serves two date orders: "06-05-2005" is month first and gives 2005-06-05, while
// "2005-05-06" is already year first.
TEST(Gostrape, WindowsNtLines) {
  Drive box;
  ExpectLines(box, "gostrape",
              {
                  {"05/05/2005  05:05 PM             1,234 long name.txt", "LONG NAME TXT      1234 2005-05-05 17:05"},
                  {"05/05/2005  05:05 AM                 7 a.txt", "A TXT         7 2005-05-05  5:05"},
                  {"05/05/2005  12:00 AM                 7 a.txt", "A TXT         7 2005-05-05  0:00"},
                  {"05/05/05  12:30p                     7 a.txt", "A TXT         7 2005-05-05 12:30"},
                  // Year first, 24-hour times.
                  {"2005-05-06  07:05                 1,234 x.txt", "X TXT      1234 2005-05-06  7:05"},
                  {"2005-05-06  17:05                 1,234 x.txt", "X TXT      1234 2005-05-06 17:05"},
                  // "." dates are day first, with four or two digits of year.
                  {"24.08.1996  13:58                 7 a.txt", "A TXT         7 1996-08-24 13:58"},
                  {"24.08.96  13:58                 7 a.txt", "A TXT         7 1996-08-24 13:58"},
                  {"06-05-2005  09:15                 7 dash.txt", "DASH TXT         7 2005-06-05  9:15"},
                  {"05/05/2005  05:05 PM    <DIR>          sub", ""},
                  {"               3 File(s)          1,234 bytes", ""},
              });
}

// The name columns are fixed at 8 + 1 + 3 = 12 and do not shrink to the longest name, so "A" keeps
// 8 blanks before "TXT". A listed "09:05" keeps its zero here, where gostrape turns it into "
// 9:05".
TEST(Gostrape, DosLines) {
  Drive box;
  ExpectLines(box, "gostrp5x",
              {
                  // DOS 5: size in 13-22, date from 24.
                  {"README   TXT      1234 05-05-05   5:05p", "README   TXT      1234 2005-05-05 17:05"},
                  {"README   TXT      1234 05-05-79  12:05a", "README   TXT      1234 2079-05-05  0:05"},
                  // DOS 6: the wide size column with separators.
                  {"BIG      DAT     1,234,567 05-05-80   1:05p", "BIG      DAT   1234567 1980-05-05 13:05"},
                  {"BIG      DAT     1,234,567 24.08.96   1:05p", "BIG      DAT   1234567 1996-08-24 13:05"},
                  {"BIG      DAT     1,234,567 08/24/96   1:05a", "BIG      DAT   1234567 1996-08-24  1:05"},
                  // A 24-hour time stays as listed.
                  {"A        TXT         5 05-05-05  09:05", "A        TXT         5 2005-05-05 09:05"},
                  // A Windows 9x line keeps its 8.3 columns; the long name is dropped.
                  {"LONGFI~1 HTM             3 12-31-79 11:59p Long File Name.html",
                   "LONGFI~1 HTM         3 2079-12-31 23:59"},
                  {"SUB          <DIR>     05-05-05   5:05p", ""},
                  {"        3 file(s)        1,234 bytes", ""},
              });
}

TEST(Gostrape, LinesOfOneLengthUnderChangingDirectories) {
  Drive box;
  const std::string listing = Crlf({
      "",
      " Volume in drive C has no label",
      "",
      " Directory of C:\\A",
      "",
      ".              <DIR>       05-05-05  5:05p .",
      "X        TXT             1 05-05-05  5:05p x.txt",
      "",
      " Directory of C:\\A\\LONGER PATH",
      "",
      "Y        HTM            22 05-05-05  5:05p a rather long name.html",
      "Z                      333 05-05-05  5:05p z",
  });
  // The widths come from the whole listing before the first line is written: "C:\A\LONGER PATH\"
  // needs 17 columns and "A RATHER LONG NAME HTML" 23, so each line is 17 + 23 + 27 = 67 long,
  // even the first, whose own directory is short.
  EXPECT_EQ(box.Convert("gostrape", listing),
            Crlf({
                "C:\\A\\            X                  TXT          1 2005-05-05 17:05",
                "C:\\A\\LONGER PATH\\A RATHER LONG NAME HTML        22 2005-05-05 17:05",
                "C:\\A\\LONGER PATH\\Z                             333 2005-05-05 17:05",
            }));
  // File lines before the first header have a blank directory column; a listing without
  // any header has none.
  EXPECT_EQ(box.Convert("gostrape", Crlf({"X        TXT             1 05-05-05  5:05p x.txt", " Directory of C:\\AB",
                                          "X        TXT             1 05-05-05  5:05p x.txt"})),
            Crlf({"      X TXT         1 2005-05-05 17:05", "C:\\AB\\X TXT         1 2005-05-05 17:05"}));
  // Without a header no path is measured, so the directory column has width 0 and the line starts
  // with the name.
  EXPECT_EQ(box.Convert("gostrp5x", Crlf({"X        TXT         1 05-05-05   5:05p"})),
            Crlf({"X        TXT         1 2005-05-05 17:05"}));
}

TEST(Gostrape, LongPathsAreCutWithAMark) {
  Drive box;
  // With its closing backslash the path is 3 + 240 + 1 = 244 long, more than the directory column
  // of either edition can hold.
  const std::string longPath = "C:\\" + std::string(240, 'D');
  const std::string listing =
      Crlf({" Directory of " + longPath, "X        TXT             1 05-05-05  5:05p x.txt"});
  // The directory column gives way to the name column: 223 columns for both.
  std::string line = box.Convert("gostrape", listing);
  // 223 columns and the tail of 27 make 250, plus CR LF. "X TXT" takes 5 of the 223 and leaves 218
  // for the directory: 216 characters of the path and the two backslashes of the mark. This is an
  // ASSERT because substr(218) below throws on a shorter string.
  ASSERT_EQ(line.size(), 250u + 2);
  EXPECT_EQ(line.substr(0, 218), longPath.substr(0, 216) + "\\\\");
  EXPECT_EQ(line.substr(218), "X TXT         1 2005-05-05 17:05\r\n");
  // The short edition's directory column is 211 at most.
  line = box.Convert("gostrp5x", Crlf({" Directory of " + longPath, "X        TXT         1 05-05-05   5:05p"}));
  // The sum is 250 here too: 211 for the directory, 12 for the fixed name columns and 27 for the
  // tail. The 211 are 209 characters of the path and the mark.
  EXPECT_EQ(line, longPath.substr(0, 209) + "\\\\X        TXT         1 2005-05-05 17:05\r\n");
  // A name of 300 characters leaves the directory column its two columns of the mark.
  const std::string name(300, 'N');
  // The name itself is not cut, so this line grows to 2 + 300 + 27 = 329 characters: 250 is no
  // upper limit for a line with a very long name.
  line = box.Convert("gostrape", Crlf({" Directory of C:\\WORK", "X        TXT             1 05-05-05  5:05p " + name}));
  EXPECT_EQ(line, "\\\\" + name + "         1 2005-05-05 17:05\r\n");
}

TEST(Gostrape, LinesOfAnyShapeGiveOneLengthOrNothing) {
  Drive box;
  std::string listing = " Directory of C:\\WORK\r\n";
  listing += "X        TXT             1 05-05-05  5:05p x.txt\r\n";
  // Which of these lines give output is left open; the test asks only that whatever comes out has
  // one length. The strings with NUL bytes are built with an explicit length, because a
  // std::string made from a bare literal ends at the first NUL.
  for (const std::string& odd : {
           std::string("A"), std::string(":"), std::string("12:00"), std::string("-1-2:"),
           std::string("-  -:"), std::string("/  /  :"), std::string("..."), std::string("1-1-1:1"),
           std::string("05-05-05  5:05p"), std::string("05/05/2005  05:05 PM"),
           std::string("05/05/2005  05:05 PM   1,2,3,,,"), std::string(" 5-05-05 5:05"),
           std::string("X   05-05-05  5:05p \0\0 nul.txt", 31), std::string("\0\0\0", 3),
           std::string(10000, 'L') + " 05-05-05 5:05p", std::string(10000, ':'), std::string(10000, '-'),
           "12-34-56:" + std::string(30, ' ') + "a", std::string("a,b,c 01-02-03 4:05p ,,,"),
       })
    listing += odd + "\r\n";
  listing += "Y        TXT             2 05-05-05  5:05p y.txt\rZ        TXT             3 05-05-05  5:05p z.txt\n";
  listing += "\x1A" "W        TXT             4 05-05-05  5:05p after.txt\r\n";
  for (const char* program : {"gostrape", "gostrp5x"}) {
    SCOPED_TRACE(program);
    std::vector<std::string> lines = Lines(box.Convert(program, listing));
    // This must stop the test, since lines[0] and lines.back() are undefined on an empty vector.
    // "C:\WORK\" fills columns 0 to 7, so the name looked at below starts at column 8.
    ASSERT_FALSE(lines.empty());
    // The message shows only the first 80 characters, as a line made from the odd input could be
    // thousands long.
    for (const std::string& l : lines) EXPECT_EQ(l.size(), lines[0].size()) << l.substr(0, 80);
    // The lines after a CR alone and an LF alone are read; nothing after Ctrl-Z is.
    EXPECT_EQ(lines.back().substr(8, 1), "Z");
  }
}

TEST(Gostrape, QuietSwitchBeforeOrAfterTheNameInEitherCase) {
  Drive box;
  const std::string listing = Crlf({" Directory of C:\\WORK", "X        TXT             1 05-05-05  5:05p x.txt"});
  const std::string expected = Crlf({"C:\\WORK\\X TXT         1 2005-05-05 17:05"});
  // The last form has no blank before the switch: "/N" is cut straight off the end of the name.
  for (const char* line : {"gostrape list.txt /n", "gostrape /n list.txt", "gostrape /N   list.txt", "gostrape list.txt/N"}) {
    SCOPED_TRACE(line);
    box.Write("list.txt", listing);
    // Without this, a result left by the turn before could pass for this one's. On the first turn
    // there is no such file, and remove then just returns false.
    std::filesystem::remove(box.Dir() / "List.out");
    RunResult r = box.Run(line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.commandLog, std::string(line) + "\n");
    EXPECT_EQ(r.screen.bells, 0);
    // A run without /N shows its standby text in row 5, so 80 blanks there prove that it was held
    // back.
    EXPECT_EQ(r.screen.RowText(5), std::string(80, ' '));
    EXPECT_EQ(box.Read("List.out"), expected);
  }
}

TEST(Gostrape, ResultLiesBesideTheInput) {
  Drive box;
  const std::string listing = Crlf({" Directory of C:\\WORK", "X        TXT             1 05-05-05  5:05p x.txt"});
  const std::string expected = Crlf({"C:\\WORK\\X TXT         1 2005-05-05 17:05"});
  // For "list.out" a result named ".out" would overwrite its own input, hence ".tmp".
  // "list.dir.txt" loses only its last extension. The "." in "sub.d" belongs to the directory, so
  // "list" counts as a name without one and gets ".out" appended.
  struct Case {
    std::string input, typed, result;
  } cases[] = {
      {"sub/list.out", "sub\\list.out", "sub/List.tmp"},
      {"bare/list", "bare\\list", "bare/List.out"},
      {"dots/list.dir.txt", "dots\\list.dir.txt", "dots/List.dir.out"},
      {"sub.d/list", "sub.d\\list", "sub.d/List.out"},
      {"x1.tx1", "x1.tx1", "X1.out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    box.Write(c.input, listing);
    RunResult r = box.Run("gostrape " + c.typed + " /N");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read(c.result), expected);
    EXPECT_EQ(box.Read(c.input), listing);
  }
  // The inputs named "list" all lie in subdirectories, so either file here would mean that the
  // directory part of the typed path was lost.
  EXPECT_FALSE(box.Exists("List.out"));
  EXPECT_FALSE(box.Exists("List.tmp"));
}

TEST(Gostrape, EmptyResultWithoutFileLines) {
  Drive box;
  EXPECT_EQ(box.Convert("gostrape", Crlf({"", " Volume in drive C has no label", " Directory of C:\\WORK", "",
                                          ".              <DIR>       05-05-05  5:05p .", "File not found"})),
            "");
  // The result is opened before the second pass reads a line, so the file is made even when
  // nothing is printed to it.
  EXPECT_TRUE(box.Exists("List.out"));
}

TEST(Gostrape, StartsTheBrowserOnTheResultByItsShortPath) {
  Drive box;
  const std::string listing = Crlf({" Directory of C:\\WORK", "X        TXT             1 05-05-05  5:05p x.txt"});
  box.Write("list.txt", listing);
  RunResult r = box.Run("gostrape list.txt");
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 can match only at the very start: the first two log lines are fixed, and
  // what follows them is left open.
  EXPECT_EQ(r.commandLog.rfind("gostrape list.txt\npelk List.out\n", 0), 0u) << r.commandLog;
  // A result with a blank in its name reaches the browser as one word.
  box.Write("my lists/long list.txt", listing);
  const std::string quoted = "gostrp5x \"my lists\"\\\"long list.txt\"";
  r = box.Run(quoted);
  EXPECT_EQ(r.status, 0);
  // The short form drops the blank and keeps six characters before "~1", so "long list" becomes
  // "Longli~1". Only the browser's command line uses it; the file itself keeps its long name, as
  // the next check shows.
  EXPECT_EQ(r.commandLog.rfind(quoted + "\npelk Mylist~1\\Longli~1.out\n", 0), 0u) << r.commandLog;
  EXPECT_TRUE(box.Exists("my lists/Long list.out"));
  // Quiet: nothing but the converter.
  r = box.Run("gostrape list.txt /N");
  EXPECT_EQ(r.commandLog, "gostrape list.txt /N\n");
}

TEST(Gostrape, ShowsPleaseStandbyWhileItWorks) {
  Drive box;
  box.Write("list.txt", Crlf({" Directory of C:\\WORK"}));
  // An interpreter that runs nothing: the screen keeps the converter's text.
  box.SetEnv("COMSPEC", "/bin/true");
  RunResult r = box.RunDirect("gostrape", {"list.txt"});
  EXPECT_EQ(r.status, 0);
  // Four blanks and the 14 characters of the text make the 18 columns compared.
  EXPECT_EQ(r.screen.RowText(5).substr(0, 18), "    Please standby");
  EXPECT_EQ(r.screen.bells, 0);
}

// The usage text ends a run with status 0 and no bell, an error with status 1 and one bell. A
// second word, an unknown switch and a wildcard all count as an invalid filename. An empty
// listing, a directory and "nul" are reported like a missing file, because main takes a size of 0
// after the open as not found.
TEST(Gostrape, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line;
    std::string message;
    int status;
  } cases[] = {
      {"gostrape", "Usage:  GOSTRAPE  filename  [/N]", 0},
      {"gostrp5x", "Usage:  GOSTRP5X  filename  [/N]", 0},
      {"gostrape list.txt other", "Invalid filename", 1},
      {"gostrape list.txt /N other", "Invalid filename", 1},
      {"gostrp5x list.txt /x", "Invalid filename", 1},
      {"gostrape *.txt", "Invalid filename", 1},
      {"gostrape list?.txt /N", "Invalid filename", 1},
      {"gostrape missing.txt", "Missing.txt not found", 1},
      {"gostrape sub\\Missing.TXT /n", "Sub\\Missing.txt not found", 1},
      {"gostrp5x empty.txt", "Empty.txt not found", 1},
      {"gostrape sub", "Sub not found", 1},
      {"gostrape nul", "Nul not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case gets a new drive, so a file left by one run cannot hide or cause a failure in the
    // next.
    Drive box;
    box.Write("list.txt", Crlf({" Directory of C:\\WORK"}));
    box.Write("empty.txt", "");
    box.Write("sub/keep.txt", "k");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
    EXPECT_EQ(box.Read("list.txt"), Crlf({" Directory of C:\\WORK"}));
    EXPECT_EQ(box.Read("empty.txt"), "");
    // "missing.txt" is among the names because a failed open must not create the input either; the
    // others are the results these inputs would have had.
    for (const char* name : {"List.out", "Missing.out", "missing.txt", "Empty.out", "Sub.out", "Nul.out"})
      EXPECT_FALSE(box.Exists(name)) << name;
  }
}

TEST(Gostrape, ReportsAResultThatCannotBeWritten) {
  Drive box;
  const std::string listing = Crlf({" Directory of C:\\WORK", "X        TXT             1 05-05-05  5:05p x.txt"});
  box.Write("list.txt", listing);
  // A directory in the result's place makes the open for output fail even for a user whom file
  // permissions would not stop.
  std::filesystem::create_directory(box.Dir() / "List.out");
  RunResult r = box.Run("gostrape list.txt");
  ExpectMessage(r, "Error writing List.out");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 1);
  // No /N was given, yet the log ends with the converter's own line: a failed write stops the run
  // before the browser's turn.
  EXPECT_EQ(r.commandLog, "gostrape list.txt\n");
  EXPECT_TRUE(std::filesystem::is_directory(box.Dir() / "List.out"));
  EXPECT_EQ(box.Read("list.txt"), listing);
}

}  // namespace
