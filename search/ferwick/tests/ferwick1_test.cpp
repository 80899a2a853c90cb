// The procedure-list builder end to end, through the interpreter in a tree of its own
// drive: the exact list for every kind of line, the newest file of a name with /R, a tree
// of short names, Esc, a sort that fails and a path too long for the list.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// One record of the list.
std::string Record(const std::string& name, const std::string& path, const std::string& scope, long position) {
  std::string pos = std::to_string(position);
  return Padded(name, 60) + Padded(path, 60) + scope + std::string(8 - pos.size(), ' ') + pos + "\r\n";
}

// The position after the line that holds `text` (CR LF ended, or the file's last line).
long After(const std::string& content, const std::string& text) {
  std::size_t at = content.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  std::size_t end = content.find_first_of("\r\n", at);
  if (end == std::string::npos) return static_cast<long>(content.size()) + 1;
  return static_cast<long>(end) + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1) + 1;
}

void SetTime(const fs::path& path, long seconds) {
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class Drive : public Sandbox {
 public:
  Drive() {
    fs::create_directories(Dir() / "drive");
    SetEnv("DOS_C", (Dir() / "drive").string());
    SetEnv("TZ", "UTC");
    SetWorkingFolder("drive");
  }
  void Source(const std::string& name, const std::string& content, long time = 1100000000) const {
    Write("drive/" + name, content);
    SetTime(Dir() / "drive" / name, time);
  }
  std::string List() const { return Read("drive/Ferwick1.txt"); }
};

const std::string kMain =
    "Attribute VB_Name = \"Main\"\r\n"
    "function Calc# (x)\r\n"
    "End Function\r\n"
    "PRIVATE SUB Hidden(a)\r\n"
    "SUB NoParams\r\n"
    "DECLARE SUB Foo (a)\r\n"
    "x = 1: Sub AfterColon()\r\n"
    "  ' Sub InComment()\r\n"
    "REM is no comment here\r\n"
    "\t  Public Function Indented$(b)\r\n"
    "SUB\tTabbed(c)\r\n"
    "Public Static Sub StaticOne()\r\n"
    "Private Static Function PrivStatic&(y) ' with a comment\r\n"
    "Static Sub PlainStatic()\r\n"
    "Sub Last()";

TEST(Ferwick1, ListsEveryDeclarationOfTheTree) {
  Drive box;
  box.Source("main.bas", kMain);
  const std::string form = "Private Sub Form_Load()\r\nEnd Sub\r\nSub Last(q)\r\n";
  box.Source("forms/window.frm", form);
  const std::string cls = "Public Sub Last()\r\n";
  box.Source("cls/thing.cls", cls);
  box.Source("notes.txt", "Sub NotSource()\r\n");
  RunResult r = box.Run("ferwick1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 29), "    Output file: Ferwick1.txt");
  EXPECT_EQ(box.List(), Record("Calc", "C:\\MAIN.BAS", "Publ", After(kMain, "Calc#")) +
                            Record("Form_Load", "C:\\FORMS\\WINDOW.FRM", "Priv", After(form, "Form_Load")) +
                            Record("Hidden", "C:\\MAIN.BAS", "Priv", After(kMain, "Hidden")) +
                            Record("Indented", "C:\\MAIN.BAS", "Publ", After(kMain, "Indented")) +
                            Record("Last", "C:\\CLS\\THING.CLS", "Publ", After(cls, "Last")) +
                            Record("Last", "C:\\FORMS\\WINDOW.FRM", "Publ", After(form, "Last")) +
                            Record("Last", "C:\\MAIN.BAS", "Publ", static_cast<long>(kMain.size()) + 1) +
                            Record("PlainStatic", "C:\\MAIN.BAS", "Publ", After(kMain, "PlainStatic")) +
                            Record("PrivStatic", "C:\\MAIN.BAS", "Priv", After(kMain, "PrivStatic")) +
                            Record("StaticOne", "C:\\MAIN.BAS", "Publ", After(kMain, "StaticOne")) +
                            Record("Tabbed", "C:\\MAIN.BAS", "Publ", After(kMain, "Tabbed")));
  // The work files stay; the results of the tools have taken their names.
  for (const char* name : {"x1.tx1", "x1.tx2", "x1.tx3", "x1.tx4"}) EXPECT_TRUE(box.Exists(std::string("drive/") + name));
  EXPECT_FALSE(box.Exists("drive/x1.out"));
  EXPECT_FALSE(box.Exists("drive/ferwick1.out"));
}

TEST(Ferwick1, NewestFileOfANameWithR) {
  const std::string older = "Sub Old()\r\n", newer = "Sub New()\r\n";
  for (const char* tail : {"", "/R", "/r"}) {
    SCOPED_TRACE(tail);
    Drive box;
    // Short names in the root, one of them again deep in the tree and newer there.
    box.Source("a.bas", "Sub A()\r\n", 1000000000);
    box.Source("dup.bas", older, 1000000000);
    box.Source("one/two/three/dup.bas", newer, 1200000000);
    RunResult r = box.Run(std::string("ferwick1 ") + tail);
    EXPECT_EQ(r.status, 0);
    std::string expected = Record("A", "C:\\A.BAS", "Publ", 10) + Record("New", "C:\\ONE\\TWO\\THREE\\DUP.BAS", "Publ", 12);
    if (std::string(tail).empty()) expected += Record("Old", "C:\\DUP.BAS", "Publ", 12);
    EXPECT_EQ(box.List(), expected);
  }
}

TEST(Ferwick1, ATreeWithoutDeclarationsGivesAnEmptyList) {
  Drive box;
  box.Source("none.bas", "x = 1\r\n");
  RunResult r = box.Run("ferwick1 whatever");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 29), "    Output file: Ferwick1.txt");
  EXPECT_TRUE(box.Exists("drive/Ferwick1.txt"));
  EXPECT_EQ(box.List(), "");
  Drive empty;
  r = empty.Run("ferwick1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(empty.List(), "");
}

TEST(Ferwick1, EscRemovesTheUnsortedList) {
  Drive box;
  std::string many;
  for (int i = 0; i < 50; ++i) many += "Sub P" + std::to_string(i) + "()\r\n";
  box.Source("many.bas", many);
  // Polled after each source line: the sorter's and the interpreter's polls come before.
  RunResult r = box.Run("ferwick1", "@40:Esc");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 38), "    ESC key selected - program aborted");
  EXPECT_FALSE(box.Exists("drive/Ferwick1.txt"));
}

TEST(Ferwick1, AFailedSortIsReported) {
  Drive box;
  box.Source("a.bas", "Sub A()\r\n");
  // The sorter cannot write its result where a folder has the name.
  fs::create_directory(box.Dir() / "drive" / "ferwick1.out");
  RunResult r = box.Run("ferwick1");
  EXPECT_EQ(r.status, 1);
  EXPECT_GE(r.screen.bells, 1);  // the sorter reports its own failure too
  EXPECT_EQ(r.screen.RowText(5).substr(0, 30), "    Error sorting Ferwick1.txt");
  EXPECT_FALSE(box.Exists("drive/Ferwick1.txt"));
}

TEST(Ferwick1, APathTooLongForTheListStopsTheRun) {
  Drive box;
  box.Source("a.bas", "Sub A()\r\n");
  const std::string deep = "aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/gggggggg";
  box.Source(deep + "/deep.bas", "Sub D()\r\n");
  RunResult r = box.Run("ferwick1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 1);
  const std::string message = "    Path too long: C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\DEEP.BAS";
  EXPECT_EQ((r.screen.RowText(5) + r.screen.RowText(6)).substr(0, message.size()), message);
  EXPECT_FALSE(box.Exists("drive/Ferwick1.txt"));
}

TEST(Ferwick1, ALongNameWithBlanksIsReadByItsShortPath) {
  Drive box;
  box.Source("my module.bas", "Sub Spaced()\r\n");
  RunResult r = box.Run("ferwick1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.List(), Record("Spaced", "C:\\MYMODU~1.BAS", "Publ", 15));
}

}  // namespace
