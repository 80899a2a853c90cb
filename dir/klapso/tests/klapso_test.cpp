// The hidden-file restorers end to end: a tree of hidden, system, read-only and normal
// files under a drive of its own, walked through the interpreter; the log, the attributes
// afterwards (as "attrib" shows them), the command lines run, the level limit, a command
// line too long for the interpreter and Esc.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::Crlf;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// Lines of a text that end with LF (the command log) or CR LF.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A sandbox whose folder "drive" is drive C: and the current directory of every run.
class Drive : public Sandbox {
 public:
  Drive() {
    fs::create_directories(Dir() / "drive");
    SetEnv("DOS_C", (Dir() / "drive").string());
    SetWorkingFolder("drive");
  }
  void File(const std::string& name, const std::string& bytes = "x") const { Write("drive/" + name, bytes); }
  // Sets attributes through the interpreter, as a user would.
  void Attrib(const std::string& change, const std::string& name) const {
    ASSERT_EQ(Run("attrib " + change + " \"" + name + "\"").status, 0) << name;
  }
  // What "attrib" shows for the entries of one folder (or one entry).
  std::string Shown(const std::string& spec) const { return Run("attrib " + spec).output; }
};

// Hidden and system files of every kind, a hidden directory, a long name with blanks, the
// registry files, a read-only normal file, and links out of the tree.
void BuildTree(const Drive& box) {
  box.File("normal.txt");
  box.File("readonly.txt");
  box.File("hidden.txt");
  box.File("system.sys");
  box.File("hidsys.bin");
  box.File("hidempty.txt", "");
  box.File("dsrcnote.dir", "my notes");
  for (const char* name : {"Classes.dat", "System.dat", "User.dat", "Classes.da0", "System.da0", "User.da0"})
    box.File(name);
  // Names that a search inside the exclusion text would have found.
  box.File("User");
  box.File("Classes.da");
  box.File("hdir/inner.txt");
  box.File("hdir/plain.txt");
  box.File("long dir name/Long File Name.txt");
  box.Write("outside/secret.txt", "s");
  fs::create_directory_symlink(box.Dir() / "outside", box.Dir() / "drive" / "outlink");
  fs::create_symlink(box.Dir() / "outside" / "secret.txt", box.Dir() / "drive" / "filelink.txt");

  box.Attrib("+r", "readonly.txt");
  box.Attrib("+h +a +r", "hidden.txt");
  box.Attrib("+s", "system.sys");
  box.Attrib("+h +s", "hidsys.bin");
  box.Attrib("+h", "hidempty.txt");
  for (const char* name : {"Classes.dat", "System.dat", "User.dat", "Classes.da0", "System.da0", "User.da0"})
    box.Attrib("+h +s", name);
  box.Attrib("+h", "User");
  box.Attrib("+h", "Classes.da");
  box.Attrib("+h +s", "hdir");
  box.Attrib("+h", "hdir\\inner.txt");
  box.Attrib("+h", "long dir name\\Long File Name.txt");
  box.Attrib("+h +s", "outlink\\secret.txt");
}

const std::string kLog = Crlf({
    "FILE: C:\\Classes.da",
    "FILE (NOT unhidden): C:\\Classes.da0",
    "FILE (NOT unhidden): C:\\Classes.dat",
    " dir: C:\\Hdir",
    "FILE: C:\\Hdir\\Inner.txt",
    "FILE: C:\\Hidden.txt",
    "FILE: C:\\Hidsys.bin",
    " dir: C:\\Longdi~1",
    "FILE: C:\\Longdi~1\\Longfi~1.txt",
    "FILE (NOT unhidden): C:\\System.da0",
    "FILE (NOT unhidden): C:\\System.dat",
    "FILE: C:\\System.sys",
    "FILE: C:\\User",
    "FILE (NOT unhidden): C:\\User.da0",
    "FILE (NOT unhidden): C:\\User.dat",
});

TEST(Klapso, RestoresATreeAndLogsEveryItem) {
  for (const std::string program : {"klapso9x", "klapso5x"}) {
    SCOPED_TRACE(program);
    Drive box;
    BuildTree(box);
    RunResult r = box.Run(program + " anything typed here is ignored");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.RowText(5).substr(0, 25), "    Unhide files complete");
    EXPECT_EQ(r.screen.bells, 0);
    EXPECT_EQ(box.Read("drive/klapso.log"), kLog);

    // Hidden and system files are plain now; the registry files, the empty hidden file, the
    // normal and read-only files and everything behind the links are as they were.
    EXPECT_EQ(box.Shown("*.*"), Crlf({
                                    "             CLASSES.DA",
                                    "     SH      CLASSES.DA0",
                                    "     SH      CLASSES.DAT",
                                    "             DSRCNOTE.DIR",
                                    "     SH      FILELINK.TXT",
                                    "             HIDDEN.TXT",
                                    "      H      HIDEMPTY.TXT",
                                    "             HIDSYS.BIN",
                                    "             KLAPSO.LOG",
                                    "             NORMAL.TXT",
                                    "       R     READONLY.TXT",
                                    "     SH      SYSTEM.DA0",
                                    "     SH      SYSTEM.DAT",
                                    "             SYSTEM.SYS",
                                    "             USER",
                                    "     SH      USER.DA0",
                                    "     SH      USER.DAT",
                                }));
    EXPECT_EQ(box.Shown("hdir"), Crlf({"             HDIR"}));
    EXPECT_EQ(box.Shown("hdir\\*.*"), Crlf({"             HDIR\\INNER.TXT", "             HDIR\\PLAIN.TXT"}));
    EXPECT_EQ(box.Shown("\"long dir name\\*.*\""), Crlf({"             LONG DIR NAME\\LONGFI~1.TXT"}));
    EXPECT_EQ(box.Shown("outlink\\secret.txt"), Crlf({"     SH      OUTLINK\\SECRET.TXT"}));

    // The listings of the levels are gone; a user's file that begins with "dsrc" is not.
    for (const char* name : {"dsrc00.dir", "dsrc01.dir", "dsrc00.out", "dsrc01.out"})
      EXPECT_FALSE(box.Exists(std::string("drive/") + name)) << name;
    EXPECT_EQ(box.Read("drive/dsrcnote.dir"), "my notes");
  }
}

// The six lines that sort and thin level `k`'s listing.
void AppendSortAndThin(std::vector<std::string>& lines, const std::string& k) {
  const std::string l = "dsrc" + k + ".dir", r = "dsrc" + k + ".out";
  for (const std::string& line : {"kvol " + l + "/NO > nul", "del " + l + " > nul", "ren " + r + " " + l + " > nul",
                                  "flob " + l + " 0 20 /N > nul", "del " + l + " > nul", "ren " + r + " " + l + " > nul"})
    lines.push_back(line);
}

TEST(Klapso, HandsTheInterpreterQuotedOrBarePaths) {
  for (const std::string program : {"klapso9x", "klapso5x"}) {
    SCOPED_TRACE(program);
    const std::string q = program == "klapso9x" ? "\"" : "";
    Drive box;
    box.File("long dir name/Long File Name.txt");
    box.Attrib("+h", "long dir name\\Long File Name.txt");
    box.File("sub/x.txt");
    box.Attrib("+s", "sub\\x.txt");
    box.Write("outside/secret.txt", "s");
    fs::create_directory_symlink(box.Dir() / "outside", box.Dir() / "drive" / "outlink");
    RunResult r = box.Run(program);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> expected = {program, "dir *.* /ad >  dsrc00.dir", "dir *.* /ah >> dsrc00.dir",
                                         "dir *.* /as >> dsrc00.dir"};
    AppendSortAndThin(expected, "00");
    expected.push_back("attrib -a -r -s -h " + q + "C:\\Longdi~1" + q + " > nul");
    for (const char* sw : {" /ad > ", " /ah >> ", " /as >> "})
      expected.push_back("dir " + q + "C:\\Longdi~1\\*.*" + q + sw + "dsrc01.dir");
    AppendSortAndThin(expected, "01");
    expected.push_back("attrib -a -r -s -h " + q + "C:\\Longdi~1\\Longfi~1.txt" + q + " > nul");
    expected.push_back("attrib -a -r -s -h " + q + "C:\\Sub" + q + " > nul");
    for (const char* sw : {" /ad > ", " /ah >> ", " /as >> "})
      expected.push_back("dir " + q + "C:\\Sub\\*.*" + q + sw + "dsrc01.dir");
    AppendSortAndThin(expected, "01");
    expected.push_back("attrib -a -r -s -h " + q + "C:\\Sub\\X.txt" + q + " > nul");
    expected.push_back("pelk klapso.log");
    std::vector<std::string> ran = LinesOf(r.commandLog);
    // The browser's own screen probe follows its start.
    ASSERT_GE(ran.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(ran.begin(), ran.begin() + static_cast<long>(expected.size())), expected);
    for (const std::string& line : ran) EXPECT_EQ(line.find("Outlin"), std::string::npos) << line;
  }
}

// A chain of directories `depth` levels below the current one, each holding a hidden
// "a.txt", which sorts before the directory below it.
void BuildChain(const Drive& box, int depth, const std::string& component = "d") {
  std::string path;
  for (int i = 0; i < depth; ++i) {
    path += component + "\\";
    std::string host = path;
    std::replace(host.begin(), host.end(), '\\', '/');
    box.File(host + "a.txt");
    box.Attrib("+h", path + "a.txt");
  }
}

TEST(Klapso, WalksTwentyFourLevelsAndStopsAtTheTwentyFifth) {
  Drive box;
  BuildChain(box, 24);
  RunResult r = box.Run("klapso5x");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> log = LinesOf(box.Read("drive/klapso.log"));
  ASSERT_EQ(log.size(), 48u);
  std::string path = "C:";
  for (int i = 0; i < 24; ++i) {
    path += "\\D";
    EXPECT_EQ(log[static_cast<std::size_t>(2 * i)], " dir: " + path);
    EXPECT_EQ(log[static_cast<std::size_t>(2 * i + 1)], "FILE: " + path + "\\A.txt");
  }
  EXPECT_EQ(r.screen.RowText(5).substr(0, 25), "    Unhide files complete");

  Drive deeper;
  BuildChain(deeper, 25);
  r = deeper.Run("klapso9x");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 19), "    *****ERROR*****");
  EXPECT_EQ(r.screen.RowText(6), std::string(80, ' '));
  EXPECT_EQ(r.screen.RowText(7).substr(0, 52), "    Maximum no. of nested directory levels has been ");
  EXPECT_EQ(r.screen.RowText(8).substr(0, 54), "    exceeded.  Contact program supplier for upgrade.  ");
  EXPECT_TRUE(r.screen.cursorVisible);
  // The 25th directory was changed and logged; its file was not reached.
  log = LinesOf(deeper.Read("drive/klapso.log"));
  ASSERT_EQ(log.size(), 49u);
  EXPECT_EQ(log.back(), " dir: " + path + "\\D");
  EXPECT_EQ(LinesOf(r.commandLog).back().rfind("attrib -a -r -s -h \"C:\\D", 0), 0u);
  // The listings stay for the user to see where the run stopped; no browser.
  EXPECT_TRUE(deeper.Exists("drive/dsrc00.dir"));
  EXPECT_TRUE(deeper.Exists("drive/dsrc24.dir"));
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
}

TEST(Klapso, StopsWhereACommandLineGrowsTooLong) {
  for (const std::string program : {"klapso9x", "klapso5x"}) {
    SCOPED_TRACE(program);
    Drive box;
    // Eight-letter names, eleven levels: their paths pass the interpreter's 122
    // characters in an attrib or dir line somewhere below the ninth level.
    BuildChain(box, 11, "abcdefgh");
    RunResult r = box.Run(program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    // The walk as far as every line fits: a directory's attrib, its listing lines (the
    // longest is the one with " /ah >> "), its file's attrib.
    const std::string q = program == "klapso9x" ? "\"" : "";
    auto fits = [](const std::string& line) { return line.size() <= 122; };
    std::vector<std::string> expected;
    std::string path = "C:", stop;
    for (int i = 1; i <= 11 && stop.empty(); ++i) {
      path += "\\Abcdefgh";
      const std::string file = path + "\\A.txt";
      if (!fits("attrib -a -r -s -h " + q + path + q + " > nul")) {
        stop = path;
      } else {
        expected.push_back(" dir: " + path);
        if (!fits("dir " + q + path + "\\*.*" + q + " /ah >> dsrc10.dir"))
          stop = path;
        else if (!fits("attrib -a -r -s -h " + q + file + q + " > nul"))
          stop = file;
        else
          expected.push_back("FILE: " + file);
      }
    }
    ASSERT_FALSE(stop.empty());
    const std::string message = "    Command line too long: " + stop;
    EXPECT_EQ((r.screen.RowText(5) + r.screen.RowText(6)).substr(0, message.size()), message);
    // Everything before it was done and logged; the listings stay.
    EXPECT_EQ(LinesOf(box.Read("drive/klapso.log")), expected);
    EXPECT_TRUE(box.Exists("drive/dsrc00.dir"));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

TEST(Klapso, EscBetweenEntriesAbortsTheRun) {
  Drive box;
  BuildTree(box);
  // The key is polled after each entry (and by the sorter it starts): Esc comes early.
  RunResult r = box.Run("klapso9x", "@3:Esc");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 39), "    Abort selected - Program terminated");
  // The log holds the items done so far, each whole.
  const std::string log = box.Read("drive/klapso.log");
  EXPECT_FALSE(log.empty());
  EXPECT_LT(log.size(), kLog.size());
  EXPECT_EQ(kLog.substr(0, log.size()), log);
  EXPECT_EQ(log.back(), '\n');
  EXPECT_TRUE(box.Exists("drive/dsrc00.dir"));
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  // The files after the abort keep their attributes.
  EXPECT_EQ(box.Shown("hidden.txt"), Crlf({"  A   HR     HIDDEN.TXT"}));
}

TEST(Klapso, AnEmptyTreeGivesAnEmptyLog) {
  Drive box;
  box.File("plain.txt");
  RunResult r = box.Run("klapso9x");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("drive/klapso.log"), "");
  EXPECT_TRUE(box.Exists("drive/klapso.log"));
  EXPECT_FALSE(box.Exists("drive/dsrc00.dir"));
}

TEST(Klapso, AnUnreadableDirectoryReadsAsAnEmptyLevel) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  Drive box;
  box.File("locked/inside.txt");
  box.Attrib("+h", "locked\\inside.txt");
  fs::permissions(box.Dir() / "drive" / "locked", fs::perms::owner_write | fs::perms::owner_exec);
  RunResult r = box.Run("klapso9x");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("drive/klapso.log"), Crlf({" dir: C:\\Locked"}));
}

TEST(Klapso, ReportsALogThatCannotBeWritten) {
  Drive box;
  box.File("hidden.txt");
  box.Attrib("+h", "hidden.txt");
  fs::create_directory(box.Dir() / "drive" / "klapso.log");
  RunResult r = box.Run("klapso9x");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 28), "    Error writing klapso.log");
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
}

}  // namespace
