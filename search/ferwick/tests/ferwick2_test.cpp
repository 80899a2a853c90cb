// The call-tree builder end to end: trees in the three modes from lists that ferwick1
// built and from hand-made lists, the list as it was after every end, and every message.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// Only lengthens: a string over the width comes back whole and shifts all later columns, so names
// and paths must stay within 60 characters.
std::string Padded(std::string s, std::size_t width) {
  s.resize(std::max(s.size(), width), ' ');
  return s;
}

// One record of a hand-made list.
std::string Record(const std::string& name, const std::string& path, const std::string& scope, long position,
                   char mark = '\n') {
  // 60 + 60 + 4 for the scope + 8 for the position + CR and the mark make 134 bytes. The position
  // may have at most 8 digits, because 8 - pos.size() is unsigned and would wrap round. Any last
  // byte but a line feed imitates a mark left behind.
  std::string pos = std::to_string(position);
  return Padded(name, 60) + Padded(path, 60) + scope + std::string(8 - pos.size(), ' ') + pos + "\r" + mark;
}

// A tree line: the ruler up to the level, the mark, the name, the file from column 91.
std::string Tree(int level, const std::string& name, const std::string& file) {
  // Level 2 takes "1" from the ruler, level 3 "1 2", and from level 32 on all 60 characters are
  // used. Level 1 is handled apart because 2 * 1 - 3 is -1, which as a size_t would be huge and
  // select the whole ruler.
  const std::string ruler = "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 ";
  std::string line = level == 1 ? "" : ruler.substr(0, std::min<std::size_t>(60, 2 * level - 3)) + "\xFE";
  line += Padded(name, 60);
  // At level 15 the line has 27 + 1 + 60 = 88 characters and is padded to 90. At level 16 it
  // already has 90, so a single blank separates the file, which then starts in column 92.
  return (level <= 15 ? Padded(line, 90) : line + " ") + file + "\r\n";
}

// A sandbox whose folder "drive" stands for C: and is the working folder too, so "prog/main.bas"
// written by File is C:\PROG\MAIN.BAS to the program. Inherited calls such as Exists still count
// from the sandbox root.
class Drive : public Sandbox {
 public:
  Drive() {
    fs::create_directories(Dir() / "drive");
    SetEnv("DOS_C", (Dir() / "drive").string());
    SetWorkingFolder("drive");
  }
  void File(const std::string& name, const std::string& content) const { Write("drive/" + name, content); }
  std::string Get(const std::string& name) const { return Read("drive/" + name); }
};

const std::string kMain =
    "Sub Main()\r\n  Call Helper(1)\r\n  Helper 2\r\n  x = Calc(3)\r\nEnd Sub\r\n"
    "Private Function Calc(x)\r\n  Calc = x + Inner()\r\nEnd Function\r\n";
// Helper and Inner call each other, so a walk that kept no marks would never end.
const std::string kLib = "Public Sub Helper(a)\r\n  Inner\r\nEnd Sub\r\nPublic Function Inner()\r\n  Inner = 1\r\n  Helper 3\r\nEnd Function\r\n";

TEST(Ferwick2, TheRoadInTheThreeModes) {
  Drive box;
  box.File("prog/main.bas", kMain);
  box.File("prog/lib.bas", kLib);
  ASSERT_EQ(box.Run("ferwick1").status, 0);
  const std::string list = box.Get("Ferwick1.txt");
  ASSERT_EQ(list.size(), 4u * 134);
  const std::string m = "C:\\PROG\\MAIN.BAS", l = "C:\\PROG\\LIB.BAS";
  struct Case {
    std::string tail, tree;
  } cases[] = {
      // A procedure called twice is followed once under its caller, and again under a later
      // caller once the first has ended; the start file's procedures at level 1 in order.
      {"", Tree(1, "Main", m) + Tree(2, "Helper", l) + Tree(3, "Inner", l) + Tree(2, "Calc", m) + Tree(3, "Inner", l) +
               Tree(1, "Calc", m) + Tree(2, "Inner", l) + Tree(3, "Helper", l)},
      {" /a", Tree(1, "Main", m) + Tree(2, "Helper", l) + Tree(3, "Inner", l) + Tree(2, "Helper", l) +
                  Tree(3, "Inner", l) + Tree(2, "Calc", m) + Tree(3, "Inner", l) + Tree(4, "Helper", l) +
                  Tree(1, "Calc", m) + Tree(2, "Inner", l) + Tree(3, "Helper", l)},
      // Once: a followed procedure is never followed again; Calc's declaration at level 1
      // is then read as code, and its END does not end the start file.
      {" /N", Tree(1, "Main", m) + Tree(2, "Helper", l) + Tree(3, "Inner", l) + Tree(2, "Calc", m)},
  };
  // In the first case Inner is repeated under Calc because Helper, its earlier caller, has ended;
  // Helper is not, because Main, which called it, is still open. With /a only open procedures are
  // left out: Helper at level 4 does not lead back to Inner, which called it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    RunResult r = box.Run("ferwick2 prog\\main.bas" + c.tail);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.RowText(5).substr(0, 29), "    Output file: Ferwick2.txt");
    EXPECT_EQ(box.Get("Ferwick2.txt"), c.tree);
    // The three runs share one list, so it is compared after each of them.
    EXPECT_EQ(box.Get("Ferwick1.txt"), list);
  }
}

TEST(Ferwick2, EdgeCasesOfTheWalk) {
  Drive box;
  // Empty lines before a call resumed mid-line (A, then B on the same line); a line of one
  // character (Q); direct and
  // indirect recursion; static declarations at level 1; a name in two files.
  const std::string start =
      "Public Static Sub Top()\r\n\r\n\r\n  A: B\r\nEnd Sub\r\n"
      "Private Static Function Rec()\r\n  Rec\r\n  Ping\r\nEnd Function\r\n";
  const std::string lib = "Sub A()\r\nEnd Sub\r\nSub B()\r\nQ\r\nEnd Sub\r\nSub Q()\r\nEnd Sub\r\nSub Ping()\r\n  Pong\r\nEnd Sub\r\nSub Pong()\r\n  Ping\r\nEnd Sub\r\n";
  box.File("start.bas", start);
  box.File("lib.bas", lib);
  box.File("other.bas", "Sub A()\r\nEnd Sub\r\n");
  ASSERT_EQ(box.Run("ferwick1").status, 0);
  RunResult r = box.Run("ferwick2 start.bas");
  EXPECT_EQ(r.status, 0);
  // Of the two files that declare A, the first in name order is expected. Rec's call to itself and
  // Pong's call back to Ping add no line, since the called procedure is still open.
  const std::string s = "C:\\START.BAS", lb = "C:\\LIB.BAS";
  EXPECT_EQ(box.Get("Ferwick2.txt"), Tree(1, "Top", s) + Tree(2, "A", lb) + Tree(2, "B", lb) + Tree(3, "Q", lb) + Tree(1, "Rec", s) +
                                         Tree(2, "Ping", lb) + Tree(3, "Pong", lb));
}

TEST(Ferwick2, TheCurrentFilesOwnProcedureAndTheProjectsModules) {
  Drive box;
  box.File("app/start.bas", "Sub Go()\r\n  Shared\r\n  Outside\r\n  Mine\r\nEnd Sub\r\nPrivate Sub Mine()\r\nEnd Sub\r\n");
  // The project file limits the candidates to its modules, with "..\common\two.bas" resolved from
  // the project's folder. Outside is recorded only in a file that is no module, so the expected
  // tree has no line for it.
  box.File("app/app.vbp", "Type=Exe\r\nModule=Start; start.bas\r\nModule=Two; ..\\common\\two.bas\r\nForm=form1.frm\r\n");
  // "Shared" is declared in a file that sorts first but is no module, and in a module.
  const std::string list = Record("Go", "C:\\APP\\START.BAS", "Publ", 11) +
                           Record("Mine", "C:\\APP\\START.BAS", "Priv", 66) +
                           Record("Outside", "C:\\AAA\\OUT.BAS", "Publ", 1) +
                           Record("Shared", "C:\\AAA\\OUT.BAS", "Publ", 1) +
                           Record("Shared", "C:\\COMMON\\TWO.BAS", "Publ", 1);
  box.File("Ferwick1.txt", list);
  // Both files recorded for Shared exist, so a wrong choice would show as a wrong path in the
  // tree, not as a file that cannot be found.
  box.File("aaa/out.bas", "Sub Shared()\r\nEnd Sub\r\n");
  box.File("common/two.bas", "Sub Shared()\r\nEnd Sub\r\n");
  RunResult r = box.Run("ferwick2 app\\start.bas");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Get("Ferwick2.txt"), Tree(1, "Go", "C:\\APP\\START.BAS") + Tree(2, "Shared", "C:\\COMMON\\TWO.BAS") +
                                         Tree(2, "Mine", "C:\\APP\\START.BAS") +
                                         // Its mark went when Go ended: its declaration follows it again.
                                         Tree(1, "Mine", "C:\\APP\\START.BAS"));
  EXPECT_EQ(box.Get("Ferwick1.txt"), list);
  EXPECT_FALSE(box.Exists("drive/dsrc.dir"));
}

TEST(Ferwick2, DeepCallsMoveTheFileColumn) {
  Drive box;
  std::string source, list;
  const int depth = 18;
  for (int i = 1; i <= depth; ++i) {
    // Two digits keep the records, added in calling order, in name order as well: "P2" would sort
    // after "P18".
    const std::string decl = "Sub P" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "()\r\n";
    source += decl;
    // The 1-based position just after the declaration: "Sub P01()" and its line end are 11 bytes,
    // so P01 gets 12. It must be taken before the call is appended.
    const std::size_t body = source.size() + 1;
    if (i < depth) source += "  P" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + "\r\n";
    source += "End Sub\r\n";
    list += Record("P" + std::string(i < 10 ? "0" : "") + std::to_string(i), "C:\\DEEP.BAS", "Publ", static_cast<long>(body));
  }
  box.File("deep.bas", source);
  box.File("Ferwick1.txt", list);
  // With /n the declarations of P02 to P18, met again at level 1, add nothing, which leaves
  // exactly one line per level.
  RunResult r = box.Run("ferwick2 deep.bas /n");
  EXPECT_EQ(r.status, 0);
  std::string expected;
  for (int i = 1; i <= depth; ++i)
    expected += Tree(i, "P" + std::string(i < 10 ? "0" : "") + std::to_string(i), "C:\\DEEP.BAS");
  EXPECT_EQ(box.Get("Ferwick2.txt"), expected);
  EXPECT_EQ(box.Get("Ferwick1.txt"), list);
}

TEST(Ferwick2, StaleMarksAreClearedFirst) {
  Drive box;
  box.File("a.bas", "Sub A()\r\n  B\r\nEnd Sub\r\n");
  // Both records end as if an earlier run had left its marks. If these were not cleared before the
  // walk, A or B could pass for already followed and be missing from the tree.
  box.File("Ferwick1.txt", Record("A", "C:\\A.BAS", "Publ", 10, '\x0C') + Record("B", "C:\\A.BAS", "Publ", 1, '\x0B'));
  box.File("b.bas", "");
  RunResult r = box.Run("ferwick2 a.bas");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Get("Ferwick2.txt"), Tree(1, "A", "C:\\A.BAS") + Tree(2, "B", "C:\\A.BAS"));
  EXPECT_EQ(box.Get("Ferwick1.txt"), Record("A", "C:\\A.BAS", "Publ", 10) + Record("B", "C:\\A.BAS", "Publ", 1));
}

TEST(Ferwick2, EveryFailureShowsItsMessage) {
  const std::string list = Record("Main", "C:\\MAIN.BAS", "Publ", 11) + Record("Gone", "C:\\GONE.BAS", "Publ", 1);
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"ferwick2 main.bas extra", "Invalid filename", 1},
      {"ferwick2 main.bas /A /N", "Invalid filename", 1},
      {"ferwick2 sub\\", "Invalid filename", 1},
      {"ferwick2 ...", "Invalid filename", 1},
      {"ferwick2 *.bas", "Invalid filename", 1},
      {"ferwick2 missing.bas", "Missing.bas not found", 1},
      {"ferwick2 empty.bas", "Empty.bas not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A new drive for each case keeps the files of one run from influencing the next.
    Drive box;
    box.File("main.bas", "Sub Main()\r\nEnd Sub\r\n");
    box.File("empty.bas", "");
    box.File("Ferwick1.txt", list);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_EQ(r.screen.RowText(5).substr(0, 4 + c.message.size()), "    " + c.message);
    EXPECT_EQ(box.Get("Ferwick1.txt"), list);
  }
  // The list missing or empty.
  Drive none;
  none.File("main.bas", "Sub Main()\r\nEnd Sub\r\n");
  // One drive serves both runs: the first finds no list, the second a list of zero bytes, and both
  // must give the same message.
  RunResult r = none.Run("ferwick2 main.bas");
  EXPECT_EQ(r.screen.RowText(5).substr(0, 26), "    Ferwick1.txt not found");
  none.File("Ferwick1.txt", "");
  r = none.Run("ferwick2 main.bas");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 26), "    Ferwick1.txt not found");
}

TEST(Ferwick2, ACalledFileThatIsGoneEndsTheRunWithTheListRestored) {
  Drive box;
  box.File("main.bas", "Sub Main()\r\n  Gone\r\nEnd Sub\r\n");
  const std::string list = Record("Gone", "C:\\GONE.BAS", "Publ", 1) + Record("Main", "C:\\MAIN.BAS", "Publ", 11);
  box.File("Ferwick1.txt", list);
  // Gone has a record but no file. The expected tree contains its line, so that line is written
  // before the file is opened. The message carries the full path from the record, not the bare
  // name shown for a missing start file.
  RunResult r = box.Run("ferwick2 main.bas");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 25), "    C:\\GONE.BAS not found");
  EXPECT_EQ(box.Get("Ferwick1.txt"), list);
  // The tree so far stays.
  EXPECT_EQ(box.Get("Ferwick2.txt"), Tree(1, "Main", "C:\\MAIN.BAS") + Tree(2, "Gone", "C:\\GONE.BAS"));
}

TEST(Ferwick2, EscRestoresTheList) {
  Drive box;
  std::string source = "Sub Main()\r\n", list;
  // Thirty lines without a call keep the walk busy long enough for the scripted Esc to arrive
  // before it finishes.
  for (int i = 0; i < 30; ++i) source += "  x = " + std::to_string(i) + "\r\n";
  source += "  Sub2\r\nEnd Sub\r\nSub Sub2()\r\nEnd Sub\r\n";
  box.File("main.bas", source);
  list = Record("Main", "C:\\MAIN.BAS", "Publ", 13) + Record("Sub2", "C:\\MAIN.BAS", "Publ", 1);
  box.File("Ferwick1.txt", list);
  RunResult r = box.Run("ferwick2 main.bas", "@20:Esc");
  EXPECT_EQ(r.status, 1);
  // Esc gives status 1 like a failure, but without the bell.
  EXPECT_EQ(r.screen.bells, 0);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 38), "    ESC key selected - program aborted");
  EXPECT_EQ(box.Get("Ferwick1.txt"), list);
}

TEST(Ferwick2, UsageScreen) {
  Drive box;
  RunResult r = box.Run("ferwick2");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  // The blanks after the text are compared too, so remains of other text on the row would fail.
  EXPECT_EQ(r.screen.RowText(5).substr(0, 34), "    Usage:  FERWICK2  filename    ");
  EXPECT_EQ(r.screen.RowText(6).substr(0, 34), "            FERWICK2  filename /A ");
  EXPECT_EQ(r.screen.RowText(7).substr(0, 34), "            FERWICK2  filename /N ");
  EXPECT_EQ(r.screen.RowText(10).substr(0, 66), "    If '/A' specified, process all duplicate calls for output list");
  EXPECT_EQ(r.screen.RowText(11).substr(0, 66), "    If '/N' specified, do not allow duplicate calls in output list");
  EXPECT_EQ(r.screen.RowText(12).substr(0, 66), "    If no switch specified, allow duplicate calls <= current level");
}

}  // namespace
