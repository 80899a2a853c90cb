// The interpreter end to end: lines run with "comspec /C" (and interactively from a key
// script) in a scratch directory; the tests read the files, the output and the command log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/faults.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

#ifndef COMSPEC_HELPER_DIR
// A build can define the macro itself. This fallback is a relative path, so what it finds depends
// on the directory it is resolved from.
#define COMSPEC_HELPER_DIR "tests/helpers"
#endif

// A sandbox whose PATH finds the test helper "argdump", which records its argv and CMDLINE.
void AddHelperPath(Sandbox& box) {
  // getenv gives null when PATH is unset, and a std::string must not be built from null, hence the
  // fallback. The helper directory goes first so that its argdump wins over a program of the same
  // name elsewhere.
  const char* path = std::getenv("PATH");
  box.SetEnv("PATH", std::string(COMSPEC_HELPER_DIR) + ":" + (path ? path : "/usr/bin:/bin"));
}

// Splits at LF only: a CR before it stays in the line, and a final LF adds no empty element.
// "a\nb\n" gives two lines and an empty text gives none, which the argument counts below rely on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A failed ASSERT returns from this helper only. The calling test is marked as failed but goes on
// with a file that is still writable.
void MakeReadOnly(const Sandbox& box, const std::string& name) {
  ASSERT_EQ(chmod((box.Dir() / name).c_str(), 0444), 0);
}

// The struct starts zeroed, so a missing file reads as time 0, which can't pass for the large
// fixed times that the tests set.
struct timespec ModifiedTime(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mtim;
}

// Sets access and modification time alike, with zero nanoseconds, so comparing tv_sec alone loses
// nothing.
void SetModifiedTime(const fs::path& p, time_t seconds) {
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, p.c_str(), times, 0);
}

// ---------------------------------------------------------------------------------------
// Tokens and redirection

TEST(ComspecTokens, RedirectionAndQuotes) {
  // A redirection is cut out of the line wherever it stands, and the blanks before it go too:
  // "echo a > b.txt c" writes "a c" to b.txt. A digit before ">" is plain text and no handle
  // number, so "echo 1>2 ..." writes a line starting with "1" to a file named "2".
  struct Case {
    std::string line;
    std::string file;      // the file the line should write ("" for none)
    std::string contents;  // its contents
    std::string output;    // what reaches standard output (a file here, so CR LF)
  } cases[] = {
      {"echo hello > out.txt", "out.txt", "hello\r\n", ""},
      {"echo hello>out.txt", "out.txt", "hello\r\n", ""},
      {"echo a > b.txt c", "b.txt", "a c\r\n", ""},
      {"echo spaced > \"two words.txt\"", "two words.txt", "spaced\r\n", ""},
      {"echo \"x > y\"", "", "", "\"x > y\"\r\n"},
      {"echo 1>2 inside \">\" quotes", "2", "1 inside \">\" quotes\r\n", ""},
      {"echo gone > nul", "", "", ""},
      {"echo gone > NUL", "", "", ""},
      {"echo plain", "", "", "plain\r\n"},
      {"echo   keeps   its   blanks", "", "", "keeps   its   blanks\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case gets a new sandbox, so a file left by an earlier line can't satisfy a later one.
    Sandbox box;
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, c.output);
    if (!c.file.empty()) {
      EXPECT_EQ(box.Read(c.file), c.contents);
    }
    // "nul" would appear if the device name were opened as a file, "y" if the ">" inside the
    // quotes of "x > y" were taken as a redirection.
    EXPECT_FALSE(box.Exists("nul"));
    EXPECT_FALSE(box.Exists("y"));
  }
}

TEST(ComspecTokens, AppendAddsToTheFile) {
  Sandbox box;
  box.Run("echo first > log.txt");
  box.Run("echo second >> log.txt");
  box.Run("echo third>>log.txt");
  EXPECT_EQ(box.Read("log.txt"), "first\r\nsecond\r\nthird\r\n");
  // A single ">" empties the file first: of the three lines appended so far, none may remain.
  box.Run("echo anew > log.txt");
  EXPECT_EQ(box.Read("log.txt"), "anew\r\n");
}

TEST(ComspecTokens, RedirectionWithoutTargetIsRefused) {
  Sandbox box;
  RunResult r = box.Run("echo text >");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Syntax error"), std::string::npos);
}

TEST(ComspecTokens, DataNeverBecomesACommand) {
  Sandbox box;
  AddHelperPath(box);
  // Each touch makes a file with its own number, so a failure tells which piece of shell syntax
  // was carried out: substitution, backticks, ";", "|", "&" or "&&". The last line shows that
  // %PATH% is not expanded either.
  const std::string lines[] = {
      "echo $(touch made1) `touch made2` ; touch made3 | touch made4 & touch made5",
      "argdump ';touch made6' \"$(touch made7)\" && touch made8",
      "type nothing;touch made9",
      "echo %PATH% > out.txt",
  };
  for (const auto& line : lines) box.Run(line);
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(box.Exists("made" + std::to_string(i))) << i;
  EXPECT_EQ(box.Read("out.txt"), "%PATH%\r\n");
  std::vector<std::string> args = Lines(box.Read("argdump.txt"));
  // One line for CMDLINE and six arguments. Single quotes don't group, so ';touch made6' falls
  // apart at its blank with the quotes kept, while double quotes hold "$(touch made7)" together
  // and are removed. "&&" arrives as an ordinary word.
  ASSERT_EQ(args.size(), 7u);
  EXPECT_EQ(args[1], "';touch");
  EXPECT_EQ(args[2], "made6'");
  EXPECT_EQ(args[3], "$(touch made7)");
  EXPECT_EQ(args[4], "&&");
  EXPECT_EQ(args[6], "made8");
}

// ---------------------------------------------------------------------------------------
// Programs

TEST(ComspecPrograms, OutsideProgramGetsWordsWithHostPaths) {
  Sandbox box;
  AddHelperPath(box);
  box.Write("sub/Data File.txt", "x");
  // Runs of blanks between words collapse, and the redirection is not passed on. The name in
  // capitals with the short alias has to be resolved to the real file, because a Linux program
  // knows neither backslashes nor aliases.
  RunResult r = box.Run("argdump  one  \"two words\" SUB\\DATAFI~1.TXT missing.txt > out.txt");
  EXPECT_EQ(r.status, 0);
  // The program's own LF stays as it is; the CR LF endings seen elsewhere come from the
  // interpreter's built-in commands.
  EXPECT_EQ(box.Read("out.txt"), "argdump ran\n");
  std::vector<std::string> args = Lines(box.Read("argdump.txt"));
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[0], "CMDLINE unset");
  EXPECT_EQ(args[1], "one");
  EXPECT_EQ(args[2], "two words");
  EXPECT_EQ(args[3], (box.Dir() / "sub" / "Data File.txt").string());
  // No such file exists, so the word goes through as typed instead of becoming a host path.
  EXPECT_EQ(args[4], "missing.txt");
}

TEST(ComspecPrograms, ExitCodeOfTheProgramIsTheInterpreters) {
  Sandbox box;
  AddHelperPath(box);
  box.SetEnv("ARGDUMP_STATUS", "3");
  // The redirection must not hide the program's status. The second call shows that capitals and an
  // .EXE extension still lead to the same helper.
  EXPECT_EQ(box.Run("argdump > nul").status, 3);
  EXPECT_EQ(box.Run("ARGDUMP.EXE > nul").status, 3);
}

TEST(ComspecPrograms, SettingNamesTheOutsideProgram) {
  Sandbox box;
  box.Write("a.txt", "a");
  // The value is split at blanks into the program and its first arguments, and the double blank
  // before -w makes no empty one. The words typed after "view" follow them.
  box.SetEnv("DOS_VIEW", std::string(COMSPEC_HELPER_DIR) + "/argdump --fixed  -w");
  RunResult r = box.Run("view a.txt  80 > nul");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> args = Lines(box.Read("argdump.txt"));
  // The CMDLINE line, two arguments from the setting and two from the typed line. Only a.txt names
  // an existing file, so only it turns into a host path; 80 stays as it is.
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[1], "--fixed");
  EXPECT_EQ(args[2], "-w");
  EXPECT_EQ(args[3], (box.Dir() / "a.txt").string());
  EXPECT_EQ(args[4], "80");
}

TEST(ComspecPrograms, SuiteToolGetsItsTailExactlyAsTyped) {
  // The interpreter itself is one of the suite's programs: the inner one logs the tail
  // it received in CMDLINE, and runs it.
  Sandbox box;
  RunResult r = box.Run("comspec   /C  echo  \"a  b\"   c > inner.txt");
  EXPECT_EQ(r.status, 0);
  // The outer interpreter logs the whole line before it starts the inner one, so its entry comes
  // first. The inner entry lacks the redirection, which the outer one has already carried out. Of
  // the two blanks after /C one is left in front of "echo", and the blanks further on are kept.
  EXPECT_EQ(r.commandLog, "comspec   /C  echo  \"a  b\"   c > inner.txt\n echo  \"a  b\"   c\n");
  EXPECT_EQ(box.Read("inner.txt"), "\"a  b\"   c\r\n");
}

TEST(ComspecPrograms, SuiteToolRunsFromTheProgramDirectory) {
  Sandbox box;
  box.Write("list.txt", "b\r\nb\r\na\r\n");
  // No helper path is set here, so the tool has to be found without it, by a name in capitals with
  // an extension. In its output the repeated "b" is gone and the order is kept.
  RunResult r = box.Run("FLOB.EXE list.txt 0 /N > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("list.out"), "b\r\na\r\n");
}

TEST(ComspecPrograms, MissingProgramHasNoEffect) {
  Sandbox box;
  RunResult r = box.Run("nosuchprogram x y");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Bad command or file name"), std::string::npos);
  // The error message goes to standard output and so follows the redirection: with "> nul" nothing
  // is left to see.
  r = box.Run("nosuchprogram x > nul");
  EXPECT_EQ(r.output, "");
  // A command word is never a path out of the program directory.
  r = box.Run("\"../../../../bin/sh\" -c \"touch made\"");
  EXPECT_NE(r.output.find("Bad command or file name"), std::string::npos);
  EXPECT_FALSE(box.Exists("made"));
}

// ---------------------------------------------------------------------------------------
// Line length and log

TEST(ComspecLine, LongerThan122CharactersIsRefusedWhole) {
  Sandbox box;
  std::string prefix = "echo ";
  std::string suffix = " > out.txt";
  // The limit counts the whole line, redirection included. With 5 characters before and 10 after,
  // 122 - 5 - 10 leaves 107 times "x" for the longest line that fits; one more makes 123.
  std::string fits = prefix + std::string(122 - prefix.size() - suffix.size(), 'x') + suffix;
  ASSERT_EQ(fits.size(), 122u);
  RunResult r = box.Run(fits);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(box.Exists("out.txt"));

  Sandbox box2;
  std::string tooLong = prefix + std::string(123 - prefix.size() - suffix.size(), 'x') + suffix;
  ASSERT_EQ(tooLong.size(), 123u);
  r = box2.Run(tooLong);
  EXPECT_EQ(r.status, 1);
  // The length is checked before anything else happens: no target file is created, and the log
  // stays empty as well.
  EXPECT_FALSE(box2.Exists("out.txt"));
  EXPECT_NE(r.output.find("too long"), std::string::npos);
  EXPECT_EQ(r.commandLog, "");
}

TEST(ComspecLine, LogHoldsEveryLineAsReceived) {
  Sandbox box;
  // The leading blanks and the redirection are in the log although neither is part of what echo
  // prints, so the line is logged as it came and not as it was parsed.
  RunResult r = box.Run("  echo one  > nul");
  EXPECT_EQ(r.commandLog, "  echo one  > nul\n");
}

TEST(ComspecLine, TheLogMasksTheKeysOfALineItRefuses) {
  Sandbox box;
  box.Write("D.BIN", "abc");
  // The missing target after ">" makes the line a syntax error, yet it is still logged. The two
  // numbers after /e must each become "*" on this path too, or a mistyped line would leave them
  // readable in the log. The logged text ends in "> " with a blank that was not typed, so it is
  // rebuilt and not copied.
  RunResult r = box.Run("neph d.bin /e 4711 815 >");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("D.BIN"), "abc");
  EXPECT_EQ(r.commandLog, "neph d.bin /e * * > \n");
}

// ---------------------------------------------------------------------------------------
// copy

TEST(ComspecCopy, OntoItselfIsRefusedAndTheFileStays) {
  Sandbox box;
  box.Write("a.txt", "original\r\n");
  box.Write("Long Name.txt", "long\r\n");
  // Source and target are the same file under different spellings: other case, the directory ".",
  // no target at all (the current directory) and the short alias. Comparing the typed names would
  // miss these, and opening the target for writing would then empty the source before it is read.
  struct Case {
    std::string line;
    std::string file;
    std::string contents;
  } cases[] = {
      {"copy a.txt a.txt", "a.txt", "original\r\n"},
      {"copy a.txt A.TXT", "a.txt", "original\r\n"},
      {"copy a.txt .", "a.txt", "original\r\n"},
      {"copy a.txt", "a.txt", "original\r\n"},
      {"copy \"Long Name.txt\" LONGNA~1.TXT", "Long Name.txt", "long\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult r = box.Run(c.line + " > msg.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(box.Read("msg.txt"), "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
    EXPECT_EQ(box.Read(c.file), c.contents);
  }
}

TEST(ComspecCopy, OverwritesAnotherFileAndKeepsTheDate) {
  Sandbox box;
  box.Write("a.txt", "new contents\r\n");
  // The old contents are longer than the new ones, so a copy that wrote over them without cutting
  // the file would leave a tail behind.
  box.Write("b.txt", "old contents that were longer\r\n");
  // A time far in the past can't be confused with the moment of the copy.
  SetModifiedTime(box.Dir() / "a.txt", 1000000000);
  RunResult r = box.Run("copy a.txt b.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "        1 file(s) copied\r\n");
  EXPECT_EQ(box.Read("b.txt"), "new contents\r\n");
  EXPECT_EQ(box.Read("a.txt"), "new contents\r\n");
  EXPECT_EQ(ModifiedTime(box.Dir() / "b.txt").tv_sec, 1000000000);
  // No temporary file stays behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(box.Dir()))
    if (e.path().filename().string().starts_with(".comspec-")) ++files;
  EXPECT_EQ(files, 0);
}

TEST(ComspecCopy, IntoADirectoryAndOntoReadOnly) {
  Sandbox box;
  box.Write("a.txt", "data");
  box.Write("dest/keep.txt", "keep");
  // The target matches the directory "dest" despite its case, and the copy keeps the source's name
  // inside it.
  RunResult r = box.Run("copy \"a.txt\"     \"DEST\" > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("dest/a.txt"), "data");

  box.Write("ro.txt", "read-only");
  MakeReadOnly(box, "ro.txt");
  r = box.Run("copy a.txt ro.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Access denied\r\n        0 file(s) copied\r\n");
  EXPECT_EQ(box.Read("ro.txt"), "read-only");

  // The null device takes a copy and is never replaced by a file.
  r = box.Run("copy a.txt nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "        1 file(s) copied\r\n");
  // A move deletes its source, so moving to the null device would destroy the data. It is refused,
  // although a copy to the same place succeeds.
  r = box.Run("move a.txt NUL");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("a.txt"), "data");
  // Looks at the host's real device: a process allowed to write in /dev could put a plain file in
  // its place by renaming onto it.
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));

  r = box.Run("copy a.txt Q:\\x.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Invalid drive specification\r\n        0 file(s) copied\r\n");

  r = box.Run("copy missing.txt x.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "File not found - missing.txt\r\n        0 file(s) copied\r\n");
  // The source is checked before the target is created, so no empty x.txt is left.
  EXPECT_FALSE(box.Exists("x.txt"));
}

// ---------------------------------------------------------------------------------------
// move

TEST(ComspecMove, RenamesWithinOneFileSystem) {
  Sandbox box;
  box.Write("a.txt", "moving");
  box.Write("b.txt", "replaced");
  // This only serves to create the directory "dir" for the second move.
  box.Write("dir/x", "");
  RunResult r = box.Run("move a.txt b.txt > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(box.Exists("a.txt"));
  EXPECT_EQ(box.Read("b.txt"), "moving");
  r = box.Run("move b.txt dir > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("dir/b.txt"), "moving");

  // The same file in other capitals. Unlike copy, move adds no line with a count to its message.
  r = box.Run("move dir\\b.txt DIR\\B.TXT");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "File cannot be copied onto itself\r\n");
  EXPECT_EQ(box.Read("dir/b.txt"), "moving");

  box.Write("ro.txt", "read-only");
  MakeReadOnly(box, "ro.txt");
  r = box.Run("move dir\\b.txt ro.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("ro.txt"), "read-only");
  // After a refused move the source must still be there; deleting it before the target is known to
  // be written would lose the data.
  EXPECT_EQ(box.Read("dir/b.txt"), "moving");
}

TEST(ComspecMove, AcrossFileSystemsCopiesThenDeletes) {
  Sandbox box;
  struct stat here {}, there {};
  // Within one file system a rename would do, and the copying path would not be reached. Different
  // st_dev values prove that the two folders lie on different ones.
  if (stat("/dev/shm", &there) != 0 || stat(box.Dir().c_str(), &here) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "/dev/shm is not another file system here";
  std::string pattern = "/dev/shm/comspec-test-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
  // in a null byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  fs::path other = buf.data();

  // Large enough that a copy with a small buffer takes several rounds, with a distinct ending that
  // shows whether the last piece arrived.
  std::string data(300000, 'q');
  data += "end";
  box.Write("big.dat", data);
  SetModifiedTime(box.Dir() / "big.dat", 1100000000);
  // Mode 0640, set explicitly so that the check below finds permissions carried over from the
  // source and not simply those of a newly created file.
  fs::permissions(box.Dir() / "big.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    // The temporary stream closes at the end of the statement, so "old" is on disk before the move
    // has to replace it.
    std::ofstream(other / "big.dat") << "old";
  }
  // The target is a plain Linux path, and its leading slash must not make it a switch.
  RunResult r = box.Run("move big.dat " + other.string());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("[ok]"), std::string::npos);
  EXPECT_FALSE(box.Exists("big.dat"));
  std::ifstream in(other / "big.dat", std::ios::binary);
  std::string moved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(moved, data);
  EXPECT_EQ(ModifiedTime(other / "big.dat").tv_sec, 1100000000);
  EXPECT_EQ(fs::status(other / "big.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One entry means that the old file was replaced and no temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(other)) ++entries;
  EXPECT_EQ(entries, 1);
  // The folder lies outside the sandbox, so the test removes it itself. The checks after mkdtemp
  // are EXPECTs, which don't return early, so a failed one still leads here.
  fs::remove_all(other);
}

// copy, move and ren count their names alike; switches are no names.
TEST(ComspecCopy, MoveAndRenCountTheirNames) {
  Sandbox box;
  box.Write("a.txt", "A");
  struct Case {
    const char* line;
    const char* output;
  };
  // Switches are dropped before the names are counted, so "move /y a.txt" has one name and is
  // short of one, while in "move a.txt b.txt c.txt /y" the third name is reported and not the
  // switch. "copy a.txt" is not in the table, since copy accepts a single name.
  const Case cases[] = {
      {"copy", "Required parameter missing\r\n"},
      {"copy /y /b", "Required parameter missing\r\n"},
      {"copy a.txt b.txt c.txt", "Too many parameters - c.txt\r\n"},
      {"move a.txt", "Required parameter missing\r\n"},
      {"move /y a.txt", "Required parameter missing\r\n"},
      {"move a.txt b.txt c.txt /y", "Too many parameters - c.txt\r\n"},
      {"ren a.txt", "Required parameter missing\r\n"},
      {"ren a.txt b.txt c.txt", "Too many parameters - c.txt\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(box.Read("a.txt"), "A");
    EXPECT_FALSE(box.Exists("b.txt"));
  }
}

// ---------------------------------------------------------------------------------------
// ren and del

TEST(ComspecRen, NeverReplacesAnExistingName) {
  Sandbox box;
  box.Write("a.txt", "A");
  box.Write("b.txt", "B");
  // Three cases share one message: the target exists, it exists in other capitals, or the source
  // is missing. On a file system that tells case apart, a plain rename to B.TXT would succeed and
  // leave two names that differ only in case.
  for (const std::string line : {"ren a.txt b.txt", "ren a.txt B.TXT", "ren missing.txt c.txt"}) {
    SCOPED_TRACE(line);
    RunResult r = box.Run(line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Duplicate file name or file not found\r\n");
    EXPECT_EQ(box.Read("a.txt"), "A");
    EXPECT_EQ(box.Read("b.txt"), "B");
  }
  EXPECT_FALSE(box.Exists("c.txt"));

  RunResult r = box.Run("ren a.txt c.txt > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(box.Exists("a.txt"));
  EXPECT_EQ(box.Read("c.txt"), "A");
  // The new name is put in the old name's directory.
  box.Write("sub/old name.txt", "S");
  r = box.Run("ren \"sub\\old name.txt\"    \"New Name.txt\" > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("sub/New Name.txt"), "S");
  EXPECT_FALSE(box.Exists("New Name.txt"));
}

TEST(ComspecDel, ReadOnlyFileIsRefused) {
  Sandbox box;
  box.Write("ro.txt", "keep me");
  MakeReadOnly(box, "ro.txt");
  // Linux lets a file be deleted if its directory is writable, whatever the file's own mode. A
  // plain unlink would succeed here, so the refusal has to come from the interpreter's own check.
  RunResult r = box.Run("del ro.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Access denied\r\n");
  EXPECT_EQ(box.Read("ro.txt"), "keep me");

  box.Write("go.txt", "x");
  r = box.Run("del GO.TXT > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(box.Exists("go.txt"));
  r = box.Run("del go.txt");
  EXPECT_EQ(r.output, "File not found\r\n");
}

TEST(ComspecDel, TakesOneNameOnly) {
  // The words of an unquoted name with blanks are not several names to delete.
  Sandbox box;
  box.Write("my", "x");
  box.Write("file.txt", "y");
  box.Write("my file.txt", "z");
  RunResult r = box.Run("del my file.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Too many parameters - file.txt\r\n");
  EXPECT_TRUE(box.Exists("my"));
  EXPECT_TRUE(box.Exists("file.txt"));
  r = box.Run("del \"my file.txt\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(box.Exists("my file.txt"));
}

TEST(ComspecDel, WildcardsMatchLongNamesAndAliases) {
  Sandbox box;
  for (const char* name : {"dsrc00.dir", "DSRC01.DIR", "dsrc.txt", "other.dir", "dsrc02.dir",
                           "longfilename.txt", "longfilename.doc", "noext"})
    box.Write(name, "x");
  // The path creates a directory whose name matches dsrc*.dir, so the pattern alone would select
  // it.
  box.Write("dsrc03.dir/inside", "a directory is not deleted");
  MakeReadOnly(box, "dsrc02.dir");
  RunResult r = box.Run("del dsrc*.dir");
  EXPECT_EQ(r.status, 1);  // one of them was read-only
  // A refusal does not stop the run: the other matches are still deleted. With a pattern the
  // message names the file concerned, which it does not for a single name.
  EXPECT_EQ(r.output, "Access denied - dsrc02.dir\r\n");
  EXPECT_FALSE(box.Exists("dsrc00.dir"));
  EXPECT_FALSE(box.Exists("DSRC01.DIR"));
  EXPECT_TRUE(box.Exists("dsrc02.dir"));
  EXPECT_TRUE(box.Exists("dsrc03.dir/inside"));
  EXPECT_TRUE(box.Exists("dsrc.txt"));
  EXPECT_TRUE(box.Exists("other.dir"));

  // The pattern is compared with the short alias as well as the long name. "T?T" fits TXT but not
  // DOC, so the .doc file with the same long stem stays.
  r = box.Run("del LONGFI~1.T?T > nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(box.Exists("longfilename.txt"));
  EXPECT_TRUE(box.Exists("longfilename.doc"));

  // A pattern that ends in a dot selects names without an extension: "noext" goes and "dsrc.txt"
  // stays.
  r = box.Run("del *. > nul");
  EXPECT_FALSE(box.Exists("noext"));
  EXPECT_TRUE(box.Exists("dsrc.txt"));

  r = box.Run("del *.xyz");
  EXPECT_EQ(r.output, "File not found\r\n");
}

TEST(ComspecDel, PatternTable) {
  const std::vector<std::string> files = {"a.txt", "b.txt", "ab.txt", "readme", "readme.md", "Report 2024.doc",
                                          "x.tx", "archive.tar.gz", "NOTES.TXT"};
  // Some matches differ from those of a Linux shell: "readme.*" also takes "readme", which has no
  // dot, and "*.tx?" takes "x.tx", since a "?" at the end may stand for nothing. "?.txt" needs one
  // character before the dot, so "ab.txt" stays. In "archive.tar.gz" the extension is what follows
  // the last dot.
  struct Case {
    std::string pattern;
    std::vector<std::string> deleted;
  } cases[] = {
      {"*.txt", {"a.txt", "b.txt", "ab.txt", "NOTES.TXT"}},
      {"?.txt", {"a.txt", "b.txt"}},
      {"a*", {"a.txt", "ab.txt", "archive.tar.gz"}},
      {"*.", {"readme"}},
      {"readme.*", {"readme", "readme.md"}},
      {"*.tx?", {"a.txt", "b.txt", "ab.txt", "x.tx", "NOTES.TXT"}},
      {"REPORT~1.DOC", {"Report 2024.doc"}},
      {"report*.doc", {"Report 2024.doc"}},
      {"*.gz", {"archive.tar.gz"}},
      {"ARCHIV~1.GZ", {"archive.tar.gz"}},
      {"notes.txt", {"NOTES.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    Sandbox box;
    for (const auto& f : files) box.Write(f, "x");
    // The quotes don't turn off the wildcards.
    RunResult r = box.Run("del \"" + c.pattern + "\" > nul");
    EXPECT_EQ(r.status, 0);
    for (const auto& f : files) {
      // Checks both directions: a listed file must be gone, and a file not listed must still be
      // there.
      bool gone = std::find(c.deleted.begin(), c.deleted.end(), f) != c.deleted.end();
      EXPECT_EQ(box.Exists(f), !gone) << f;
    }
  }
}

TEST(ComspecDel, AllFilesOnlyAfterYes) {
  Sandbox box;
  box.Write("a.txt", "a");
  box.Write("b.txt", "b");
  // No key at all counts as a refusal, just like "n" and Esc. The files must survive each round,
  // so one sandbox serves them all.
  for (const std::string keys : {"", "n", "Esc"}) {
    SCOPED_TRACE(keys);
    RunResult r = box.Run("del *.*", keys);
    EXPECT_NE(r.output.find("Are you sure (Y/N)?"), std::string::npos);
    EXPECT_TRUE(box.Exists("a.txt"));
    EXPECT_TRUE(box.Exists("b.txt"));
  }
  RunResult r = box.Run("del *.*", "y");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(box.Exists("a.txt"));
  EXPECT_FALSE(box.Exists("b.txt"));
}

// ---------------------------------------------------------------------------------------
// mode, cd, echo, type, set

TEST(ComspecMode, StatusReportGivesTheScreenSize) {
  struct Case {
    std::string size;
    long columns, lines;
  } cases[] = {{"", 80, 25}, {"100x40", 100, 40}, {"128x50", 128, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Sandbox box;
    // The first case leaves the variable unset and so tests the default of 80 by 25. A set value
    // gives columns first, then lines.
    if (!c.size.empty()) box.SetEnv("DOS_SCREEN_SIZE", c.size);
    RunResult r = box.Run("mode con > mode.nol");
    EXPECT_EQ(r.status, 0);
    std::string text = box.Read("mode.nol");
    ASSERT_FALSE(text.empty());
    // The line breaks on both sides pin down the whole line: "Columns=80" can't match inside
    // "Columns=800" or after an indent.
    EXPECT_NE(text.find("\r\nColumns=" + std::to_string(c.columns) + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nLines=" + std::to_string(c.lines) + "\r\n"), std::string::npos);
    // How the tools read the report is tested with the screen probe.
  }
}

TEST(ComspecMode, Co80SetsColourTextMode) {
  Sandbox box;
  box.SetEnv("DOS_ADAPTER", "vga");
  RunResult r = box.Run("mode co80");
  EXPECT_EQ(r.status, 0);
  // Mode 3 is the BIOS number of the 80-column colour text mode.
  EXPECT_EQ(r.screen.videoMode, 3);
  r = box.Run("mode co80,43");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.rows, 43);
  r = box.Run("mode lpt9");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Invalid parameter - lpt9\r\n");
}

// A named pipe is no file to type or copy: both refuse it at once instead of waiting for
// a writer.
TEST(ComspecBuiltins, TypeAndCopyRefuseANamedPipe) {
  Sandbox box;
  // Nothing ever opens the other end, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((box.Dir() / "pipe.txt").c_str(), 0644), 0);
  RunResult r = box.Run("type pipe.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Access denied\r\n");
  r = box.Run("copy pipe.txt x.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Read fault reading source file\r\n        0 file(s) copied\r\n");
  EXPECT_FALSE(box.Exists("x.txt"));
}

// Nor is a named pipe a file to write: a copy or a redirection onto one is refused at once,
// and the pipe stays.
TEST(ComspecBuiltins, CopyAndRedirectionRefuseANamedPipeAsTarget) {
  Sandbox box;
  box.Write("a.txt", "text\r\n");
  suite_testing::NamedPipe pipe(box.Dir() / "pipe.txt");
  // The link's target is relative to the link's own directory. The check has to look at what the
  // link leads to, because the link itself is not a pipe.
  fs::create_symlink("pipe.txt", box.Dir() / "link.txt");
  const struct {
    std::string line, output;
  } cases[] = {
      {"copy a.txt pipe.txt", "File creation error\r\n        0 file(s) copied\r\n"},
      {"echo text > pipe.txt", "File creation error\r\n"},
      {"echo text >> pipe.txt", "File creation error\r\n"},
      {"echo text >> link.txt", "File creation error\r\n"},
      {"type a.txt > pipe.txt", "File creation error\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, c.output);
    // Writing a temporary file and renaming it over the target would avoid the blocking open but
    // replace the pipe with a plain file.
    EXPECT_TRUE(pipe.StillThere());
  }
}

// A working folder that no drive holds has no DOS path: under C: it would lead to other
// files (here a decoy at the same place below the drive). The interpreter and every tool
// refuse to start there.
TEST(ComspecStart, AWorkingFolderOnNoDriveIsRefused) {
  Sandbox box;
  box.Write("drive/w/t.txt", "decoy\r\ndecoy\r\n");
  box.Write("w/t.txt", "real\r\nreal\r\n");
  // Drive C: is the folder "drive", and the working folder "w" lies beside it, not below. Taken as
  // C:\W, it would lead to the decoy.
  box.SetEnv("DOS_C", (box.Dir() / "drive").string());
  box.SetWorkingFolder("w");
  // The current directory is reported with symbolic links resolved, hence canonical; DOS_C is
  // quoted as it was set.
  const std::string message =
      "The current directory " + fs::canonical(box.Dir() / "w").string() + " lies on no drive: DOS_C is " +
      (box.Dir() / "drive").string() + "\n";
  // The four runs take place while the array is filled, before the loop starts, so the checks for
  // stray files after the loop cover all of them.
  const struct {
    std::string name;
    RunResult run;
  } runs[] = {
      {"through the interpreter", box.Run("flob t.txt 0 /N")},
      {"the interpreter at its prompt", box.RunDirect("comspec", {}, "\"dir\" Enter")},
      {"a tool from a shell", box.RunDirect("flob", {"t.txt", "0", "/N"})},
      {"a search from a shell", box.RunDirect("mirk", {"t.txt", "decoy", "/D"})},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.run.status, 1);
    EXPECT_EQ(r.run.output, message);
  }
  EXPECT_EQ(box.Entries(), (std::vector<std::string>{"drive", "w"}));
  // Neither the real folder nor the decoy's may have gained an output file.
  EXPECT_FALSE(box.Exists("w/t.out"));
  EXPECT_FALSE(box.Exists("w/mirk.out"));
  EXPECT_FALSE(box.Exists("drive/w/t.out"));

  // Where the drive holds the folder, all goes on as ever.
  box.SetEnv("DOS_C", box.Dir().string());
  EXPECT_EQ(box.Run("flob t.txt 0 /N").status, 0);
  EXPECT_EQ(box.Read("w/t.out"), "real\r\n");
}

// The null device reads as an empty file: a copy of it makes one, or empties the target.
TEST(ComspecBuiltins, CopyOfTheNullDeviceMakesAnEmptyFile) {
  Sandbox box;
  box.Write("old.txt", "text\r\n");
  // "nul.txt" is the device too: an extension does not turn its name into that of a file.
  for (const char* line : {"copy nul new.txt", "copy NUL old.txt", "copy nul.txt sub.txt"}) {
    SCOPED_TRACE(line);
    RunResult r = box.Run(line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "        1 file(s) copied\r\n");
  }
  // The exact list also shows that no file named "nul" or "nul.txt" was made.
  EXPECT_EQ(box.Entries(), (std::vector<std::string>{"new.txt", "old.txt", "sub.txt"}));
  for (const char* name : {"new.txt", "old.txt", "sub.txt"}) EXPECT_EQ(fs::file_size(box.Dir() / name), 0u) << name;
  RunResult r = box.Run("type nul");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
}

// "prn" and "lpt1" (with any extension) are the printer, in the interpreter as in the
// tools: copy and redirections print through DOS_PRINTER, here a command with arguments,
// and no file of that name is made or deleted.
TEST(ComspecBuiltins, ThePrinterIsADeviceNotAFile) {
  Sandbox box;
  box.Write("a.txt", "page one\r\n");
  const std::string printed = (box.Dir() / "printed").string();
  // With append and notrunc, dd adds to the file instead of emptying it, so a job sent twice or in
  // pieces to several commands would show up in full.
  box.SetEnv("DOS_PRINTER", "dd status=none oflag=append conv=notrunc of=" + printed);
  box.SetEnv("DOS_VIEW", "echo");
  const struct {
    std::string line, output, printed;
  } cases[] = {
      {"copy a.txt prn", "        1 file(s) copied\r\n", "page one\r\n"},
      {"copy a.txt LPT1.TXT", "        1 file(s) copied\r\n", "page one\r\n"},
      {"type a.txt > lpt1", "", "page one\r\n"},
      {"echo two >> prn", "", "two\r\n"},
      {"copy nul prn", "        1 file(s) copied\r\n", ""},
      {"view a started program > lpt1", "", "a started program\n"},  // DOS_VIEW: echo
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts each case without a printout. As "printed" is expected again even after "copy nul
    // prn", the printer command has to run for an empty job as well.
    std::filesystem::remove(printed);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(box.Read("printed"), c.printed);
    EXPECT_EQ(box.Entries(), (std::vector<std::string>{"a.txt", "printed"}));
  }
  // A printer that fails is said to, not passed off as printed.
  box.SetEnv("DOS_PRINTER", "false");
  RunResult r = box.Run("copy a.txt prn");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Write fault error writing device PRN\r\n        0 file(s) copied\r\n");
  r = box.Run("type a.txt > lpt1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Write failure on lpt1\r\n");

  // A device is never deleted, and a Linux file that happens to bear its name stays.
  box.Write("prn", "kept");
  for (const char* line : {"del prn", "del lpt1", "del nul"}) {
    SCOPED_TRACE(line);
    r = box.Run(line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Access denied\r\n");
  }
  EXPECT_EQ(box.Read("prn"), "kept");
}

TEST(ComspecBuiltins, EchoCdTypeSet) {
  Sandbox box;
  // The literal is split after \x1a because the "a" and "f" of "after" are hex digits and would be
  // read as part of the escape. The byte is Ctrl-Z, the DOS end-of-text mark, so type stops there
  // and copy.txt lacks what follows.
  box.Write("sub/file.txt", "line one\r\nline two\r\n\x1a" "after the end");
  EXPECT_EQ(box.Run("echo").output, "ECHO is on\r\n");
  // A dot directly after the command separates it from its text, so "echo." prints an empty line
  // where "echo" alone reports its state.
  EXPECT_EQ(box.Run("echo.").output, "\r\n");
  EXPECT_EQ(box.Run("ECHO.text").output, "text\r\n");
  RunResult r = box.Run("type sub\\file.txt > copy.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("copy.txt"), "line one\r\nline two\r\n");
  r = box.Run("type nothing.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "File not found - nothing.txt\r\n");
  r = box.Run("cd");
  EXPECT_EQ(r.output.back(), '\n');
  EXPECT_EQ(r.output.substr(0, 3), "C:\\");
  r = box.Run("cd nowhere");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Invalid directory\r\n");
  r = box.Run("set > env.txt");
  EXPECT_NE(box.Read("env.txt").find("DOS_SCREEN="), std::string::npos);
  EXPECT_NE(box.Read("env.txt").find("\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Interactive use

TEST(ComspecInteractive, RunsTypedLinesUntilExit) {
  Sandbox box;
  box.Write("sub/x", "");
  // In the key script quoted text is typed as it stands and bare words name keys. One interpreter
  // runs all the lines, so the directory, the variable and the echo state last from one line to
  // the next.
  RunResult r = box.RunDirect("comspec", {},
                              "\"echo hx\" Backspace \"i\" Enter \"cd sub\" Enter \"set NEW=v a l\" Enter "
                              "\"set > env.txt\" Enter \"cd\" Enter \"cd..\" Enter \"echo off\" Enter \"cd\" Enter "
                              "\"exit\" Enter \"echo never\" Enter");
  EXPECT_EQ(r.status, 0);
  // The log holds the line as it stood at Enter, "echo hi" and not the mistyped "hx". Nothing
  // follows "exit", so the last typed line was never taken.
  EXPECT_EQ(r.commandLog, "echo hi\ncd sub\nset NEW=v a l\nset > env.txt\ncd\ncd..\necho off\ncd\nexit\n");
  // Backspace erases on screen by stepping back, writing a blank and stepping back again.
  EXPECT_NE(r.output.find(">echo hx\b \bi\r\nhi\r\n\r\n"), std::string::npos);
  EXPECT_NE(r.output.find("\\SUB\r\n\r\n"), std::string::npos);
  // After "echo off" no prompt stands before the typed lines.
  EXPECT_NE(r.output.find("\\SUB>cd..\r\n\r\n" + std::string(r.output.substr(0, 3))), std::string::npos);
  EXPECT_NE(r.output.find(">echo off\r\n\r\ncd\r\n"), std::string::npos);
  EXPECT_NE(r.output.find("\r\n\r\nexit\r\n"), std::string::npos);
  EXPECT_EQ(r.output.find("never"), std::string::npos);
  // env.txt lies in "sub" because "cd sub" came first, and the value keeps its blanks.
  EXPECT_NE(box.Read("sub/env.txt").find("NEW=v a l\r\n"), std::string::npos);
}

TEST(ComspecInteractive, EndsWhenTheKeyScriptIsSpent) {
  Sandbox box;
  // The script has no "exit". Running out of keys has to end the interpreter with status 0, or it
  // would wait forever for the next one.
  RunResult r = box.RunDirect("comspec", {}, "\"echo hi\" Enter");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.commandLog, "echo hi\n");
  EXPECT_NE(r.output.find("hi\r\n"), std::string::npos);
}

TEST(ComspecInteractive, SlashCFromALinuxShellTakesTheWordsAsTheyAre) {
  Sandbox box;
  // The words are joined with single blanks, and the quotes inside a word survive. The redirection
  // is found in the joined line, so it works even though "> out.txt" came as one word.
  RunResult r = box.RunDirect("comspec", {"/c", "echo", "\"a  b\"", "> out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.commandLog, "echo \"a  b\" > out.txt\n");
  EXPECT_EQ(box.Read("out.txt"), "\"a  b\"\r\n");
}

TEST(ComspecOutput, PipeToALinuxScriptGetsLfLines) {
  Sandbox box;
  // Started through popen so that standard output is a real pipe and not a file. With DOS_C=/ the
  // sandbox lies on drive C: wherever it is, and /dev/null keeps the program from reading the
  // test's own input.
  std::string command = "cd '" + box.Dir().string() + "' && DOS_C=/ DOS_SCREEN='" + (box.Dir() / ".screen").string() +
                        "' DOS_KEYS= '" + suite_testing::ProgramPath("comspec") + "' /C 'mode con' < /dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buf[512];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  // pclose returns the shell's wait status, which is 0 only if both the cd and the interpreter
  // succeeded.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_NE(text.find("\nColumns=80\nLines=25\n"), std::string::npos) << text;
  // The same report written to a file has CR LF endings; into a pipe not a single CR may slip
  // through.
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

}  // namespace
