// tavo9x end to end: run through the interpreter in a sandbox whose C:\ is the sandbox
// itself, with scripted keys; the first key is held back from the polls that loading
// makes ("@N:"). Checks the usage screen, every message that ends a run with its status,
// the colour file, and that nothing is left behind or changed on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// The loading polls see no key; the loop's first read takes it.
const std::string kHold = "@99999:";

class Tavo : public ::testing::Test {
 protected:
  Sandbox box;
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    box.Write("A/One.txt", "one\r\n");
    box.Write("A/Two.txt", "two\r\n");
    box.Write("B/One.txt", "one\r\n");
    box.Write("B/Three.bak", "three\r\n");
  }
  // Every file of the sandbox but the colour file and the run's own, with its bytes.
  std::string Tree() const {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(box.Dir())) {
      const std::string name = fs::relative(e.path(), box.Dir()).string();
      if (name[0] == '.' || name == "tavo.clr") continue;
      out += name + (e.is_regular_file() ? "=" + box.Read(name) : "/") + "\n";
    }
    return out;
  }
  void ExpectNoWorkFiles() const {
    for (const char* name : {"dsrc.dir", "mode.nol", "dexc.dx0", "dexc.dx1"}) EXPECT_FALSE(box.Exists(name)) << name;
  }
};

void ExpectMessage(const RunResult& r, const std::string& text, int status, bool bell) {
  std::string row = "    " + text;
  row.resize(80, ' ');
  EXPECT_EQ(r.screen.RowText(5), row);
  EXPECT_EQ(r.screen.cursorRow, 6);
  EXPECT_EQ(r.screen.cursorColumn, 1);
  EXPECT_EQ(r.status, status);
  EXPECT_EQ(r.screen.bells, bell ? 1 : 0);
}

TEST_F(Tavo, UsageScreenFromRowFour) {
  RunResult r = box.Run("tavo9x");
  EXPECT_EQ(r.status, 0);
  const std::string first = "    Usage:  TAVO9X  source  dest  [/Espec]  [/Espec...]    ";
  EXPECT_EQ(r.screen.RowText(3), std::string(80, ' '));
  EXPECT_EQ(r.screen.RowText(4).substr(0, first.size()), first);
  int row = 5;
  for (const char* sw : {"/P", "/S", "/D", "/M", "/N"}) {
    std::string line = first;
    line.replace(56, 2, sw);
    EXPECT_EQ(r.screen.RowText(row++).substr(0, line.size()), line);
  }
  EXPECT_EQ(r.screen.RowText(11).substr(0, 56), "    If '/Espec' specified, exclude files matching 'spec'");
  EXPECT_EQ(r.screen.RowText(14).substr(0, 62), "    If '/P' specified, don't prompt on single file copy/delete");
  EXPECT_EQ(r.screen.RowText(20).substr(0, 62), "    NOTE: Alt-F1 toggles '/D', '/M', and '/N' difference modes");
  EXPECT_EQ(r.screen.RowText(21).substr(0, 62), "          Ctrl-F1 toggles 1-hour and 1-minute difference modes");
  EXPECT_EQ(r.screen.RowText(22), std::string(80, ' '));
  EXPECT_EQ(r.screen.cursorRow, 22);
  EXPECT_FALSE(box.Exists("tavo.clr"));
}

TEST_F(Tavo, EveryRefusedRunEndsWithItsMessageAndChangesNothing) {
  const std::string before = Tree();
  std::string elevenExclusions = "C:\\A C:\\B";
  for (int i = 0; i < 11; ++i) elevenExclusions += " /E*." + std::to_string(i);
  // Short enough for the interpreter's own line, too long once "dir " and the redirection
  // are added.
  const std::string longPath = "C:\\" + std::string(107, 'x');
  struct Case {
    std::string line, keys, message;
    bool bell;
  } cases[] = {
      {"C:\\A C:\\B /S /D", "", "/S, /D, /M, or /N options cannot be used simultaneously", true},
      {"C:\\A C:\\B /M /N", "", "/S, /D, /M, or /N options cannot be used simultaneously", true},
      {"C:\\A C:\\B /D /S /P", "", "/S, /D, /M, or /N options cannot be used simultaneously", true},
      {elevenExclusions, "", "Maximum no. of exclusions (10) exceeded.", true},
      {"C:\\A C:\\NOPE\\X", "", "Invalid directory/path: C:\\NOPE\\X", true},
      {"c:\\nope\\x c:\\a", "", "Invalid directory/path: C:\\NOPE\\X", true},
      // A switch before an exclusion stays in the target.
      {"C:\\A C:\\B /D /E*.BAK", "", "Invalid directory/path: C:\\B /D", true},
      // A command too long for the interpreter lists nothing.
      {"C:\\A " + longPath, "", "Invalid directory/path: " + longPath.substr(0, 3) + std::string(107, 'X'), true},
      {"C:\\A C:\\B", "Esc", "ESC key selected - program aborted", false},
      {"C:\\A C:\\B", "@3:Esc", "ESC key selected - program aborted", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line + " keys " + c.keys);
    RunResult r = box.Run("tavo9x " + c.line, c.keys);
    ExpectMessage(r, c.message, 1, c.bell);
    EXPECT_EQ(Tree(), before);
    ExpectNoWorkFiles();
  }
}

TEST_F(Tavo, MoreThan2048FilesInAPaneEndTheRun) {
  for (int i = 0; i < 2048; ++i) box.Write("M/F" + std::to_string(10000 + i), "x");
  RunResult r = box.Run("tavo9x C:\\M", kHold + "Esc");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.RowText(5), std::string(80, ' '));
  // 2048 + the 2 files of C:\B need more rows than the table has.
  r = box.Run("tavo9x C:\\M C:\\B", kHold + "Esc");
  ExpectMessage(r, "Maximum no. of unique files (2048) exceeded", 1, true);
  box.Write("M/F99999", "x");
  r = box.Run("tavo9x C:\\M", kHold + "Esc");
  ExpectMessage(r, "Maximum no. of unique files (2048) exceeded", 1, true);
  ExpectNoWorkFiles();
}

TEST_F(Tavo, EscInTheLoopEndsOnAClearedScreenWithStatusZero) {
  for (const char* line : {"C:\\A C:\\B", "c:\\a", "C:\\A\\*.TXT C:\\B /E*.BAK /D /P", "C:\\A C:\\B /D /D",
                          "C:\\ C:\\B /N"}) {
    SCOPED_TRACE(line);
    RunResult r = box.Run(std::string("tavo9x ") + line, kHold + "Down Down Right F1 Esc");
    EXPECT_EQ(r.status, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.screen.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(r.screen.cursorRow, 6);
    EXPECT_EQ(r.screen.bells, 0);
    ExpectNoWorkFiles();
  }
}

// A pane is never shown from a listing that the interpreter did not finish: the listing
// of the source without its summary lines, or whole from a command that failed, ends the
// run with a read error. A stand-in interpreter runs the real one and spoils its listings.
TEST_F(Tavo, AListingCutShortOrFromAFailedCommandEndsTheRun) {
  suite_testing::UseStandInInterpreter(
      box, "#!/bin/sh\n\"$REAL_COMSPEC\" \"$@\"; status=$?\n"
           "case \"$2\" in dir*) if [ \"$CUT\" = 1 ]; then head -n -2 dsrc.dir > cut.tmp; mv cut.tmp dsrc.dir; fi;"
           " exit \"${LISTING_STATUS:-$status}\";; esac\nexit $status\n");
  struct Case {
    const char* cut;
    const char* status;  // "" for the command's own
    bool fails;
  } cases[] = {{"0", "", false}, {"1", "", true}, {"0", "1", true}, {"1", "1", true}};
  const std::string before = Tree();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("cut ") + c.cut + " status " + c.status);
    box.SetEnv("CUT", c.cut);
    box.SetEnv("LISTING_STATUS", c.status);
    RunResult r = box.Run("tavo9x C:\\A C:\\B", kHold + "Esc");
    if (c.fails) {
      ExpectMessage(r, "Error reading dsrc.dir", 1, true);
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.screen.bells, 0);
    }
    ExpectNoWorkFiles();
    EXPECT_EQ(Tree(), before);
  }
}

TEST_F(Tavo, TheColourFileIsExactlyNineBytes) {
  const std::string defaults{7, 7, 7, 112, 112, 112, 0, 0, 0};
  struct Case {
    const char* what;
    bool present;
    std::string before, keys, after;
  } cases[] = {
      {"missing", false, "", "Esc", defaults},
      {"8 bytes", true, std::string(8, '\x11'), "Esc", defaults},
      {"10 bytes", true, std::string(10, '\x11'), "Esc", defaults},
      {"empty", true, "", "Esc", defaults},
      {"9 bytes are kept", true, std::string{1, 2, 3, 4, 5, 6, 7, 8, 9}, "Esc", std::string{1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"area 4 Right", false, "", "Ctrl-O 4 Right Esc Esc Esc", std::string{7, 7, 7, 0x79, 0x70, 0x70, 0, 0, 0}},
      {"Esc at the menu rewrites it unchanged", true, std::string{1, 2, 3, 4, 5, 6, 7, 8, 9}, "Ctrl-O Esc Esc",
       std::string{1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"Left from 112 keeps the text visible", false, "", "Ctrl-O 4 Left Esc Esc Esc", std::string{7, 7, 7, 7, 0x70, 0x70, 0, 0, 0}},
      {"Tab from 112 keeps the text visible", false, "", "Ctrl-O 6 Tab Esc Esc Esc", std::string{7, 7, 7, 0x70, 0x70, 7, 0, 0, 0}},
      {"a wrong key beeps and changes nothing", false, "", "Ctrl-O 9 1 x Right Esc Esc Esc",
       std::string{0x78, 7, 7, 0x70, 0x70, 0x70, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.present)
      box.Write("tavo.clr", c.before);
    else
      fs::remove(box.Dir() / "tavo.clr");
    RunResult r = box.Run("tavo9x C:\\A C:\\B", kHold + c.keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("tavo.clr"), c.after);
  }
}

TEST_F(Tavo, AColourFileThatCannotBeWrittenLeavesTheDefaults) {
  // A directory stands where the colour file would be: nothing can be read or written.
  fs::create_directories(box.Dir() / "tavo.clr");
  RunResult r = box.Run("tavo9x C:\\A C:\\B", kHold + "Ctrl-O 4 Right Esc Esc Esc");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fs::is_directory(box.Dir() / "tavo.clr"));
  EXPECT_EQ(r.screen.bells, 0);
  if (geteuid() != 0) {
    // An unprivileged user cannot replace a read-only file.
    fs::remove(box.Dir() / "tavo.clr");
    box.Write("tavo.clr", std::string(8, '\x11'));
    fs::permissions(box.Dir() / "tavo.clr", fs::perms::owner_read);
    r = box.Run("tavo9x C:\\A C:\\B", kHold + "Esc");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("tavo.clr"), std::string(8, '\x11'));
  }
}

}  // namespace
