// MIRK under faults, end to end: two runs at once in one folder, listings the interpreter
// could not finish, files too large to search, files cut while they are searched, and a
// result that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;
namespace fs = std::filesystem;

// The listing's header names the sandbox by its 8.3 aliases; in a folder of its own the
// sandbox's alias stays its name.
const suite_testing::StableTempFolder stableTempFolder('f');

// Thirty small files with one hit each.
void WriteHitFiles(const Sandbox& box, int count = 30) {
  for (int i = 1; i <= count; ++i) box.Write("f" + std::to_string(i) + ".txt", "a hit here " + std::to_string(i) + "\r\nnothing\r\n");
}

// A run that failed with `message`: status 1, the result of the run before kept, and no
// listing left behind.
void ExpectFailedKeepingOlder(const Sandbox& box, const RunResult& r, const std::string& message) {
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, message);
  EXPECT_EQ(box.Read("mirk.out"), "older");
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

// Two searches at once in one folder share the listing's name, never the listing: each
// finds every file and writes the whole result.
TEST(MirkFaults, TwoRunsAtOnceInOneFolderBothFindEveryFile) {
  Sandbox box;
  WriteHitFiles(box);
  ASSERT_EQ(box.Run("mirk *.txt hit /D").status, 0);
  const std::string expected = box.Read("mirk.out");
  ASSERT_NE(expected.find("Total Hits: 30"), std::string::npos);
  for (int pair = 0; pair < 10; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const pid_t first = box.Start("mirk *.txt hit /D");
    const pid_t second = box.Start("mirk *.txt hit /D");
    EXPECT_EQ(box.Finish(first).status, 0);
    EXPECT_EQ(box.Finish(second).status, 0);
    EXPECT_EQ(box.Read("mirk.out"), expected);
    EXPECT_FALSE(box.Exists("dsrc.dir"));
  }
}

// A search through with its listing lets another one in the folder have "dsrc.dir" while
// it shows its result: here the first run's result browser takes a while (a stand-in for
// the interpreter holds "pelk mirk.out" up), and the second run ends meanwhile.
TEST(MirkFaults, ASecondRunNeedNotWaitWhileTheFirstShowsItsResult) {
  Sandbox box;
  WriteHitFiles(box, 3);
  suite_testing::UseStandInInterpreter(
      box, "#!/bin/sh\ncase \"$2\" in pelk*) sleep 3;; esac\nexec \"$REAL_COMSPEC\" \"$@\"\n");
  const pid_t first = box.Start("mirk *.txt hit /D");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  box.SetEnv("COMSPEC", suite_testing::ProgramPath("comspec"));
  const pid_t second = box.Start("mirk *.txt hit /D");
  int status = 0;
  const pid_t endedFirst = waitpid(-1, &status, 0);
  EXPECT_EQ(endedFirst, second) << "the second run waited for the first one's end";
  const pid_t other = endedFirst == second ? first : second;
  waitpid(other, &status, 0);
  EXPECT_NE(box.Read("mirk.out").find("Total Hits: 3"), std::string::npos);
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

// A listing that the interpreter could not write whole is never searched as if it were
// complete: the writes of "dsrc.dir" fail after 1000 bytes of a listing of 200 files, so
// the listing is never made.
TEST(MirkFaults, AListingCutShortIsNeverSearched) {
  Sandbox box;
  WriteHitFiles(box, 200);
  box.Write("mirk.out", "older");
  ASSERT_TRUE(box.FailWrites(1000));
  RunResult r = box.Run("mirk *.txt hit /D");
  ExpectFailedKeepingOlder(box, r, "File creation error");
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
}

// The listing as an interpreter of another make might leave it: written by a stand-in
// for the interpreter that copies a prepared listing and ends with a given status.
TEST(MirkFaults, AListingIsTrustedOnlyWithItsClosingLineAndASuccessfulCommand) {
  Sandbox box;
  WriteHitFiles(box, 3);
  ASSERT_EQ(box.Run("dir *.txt > whole.lst").status, 0);
  const std::string whole = box.Read("whole.lst");
  // The two summary lines go: the listing ends after its last entry.
  std::string cut = whole.substr(0, whole.rfind("\r\n", whole.size() - 3));
  cut = cut.substr(0, cut.rfind("\r\n") + 2);
  ASSERT_NE(cut.find("F3       TXT"), std::string::npos);
  ASSERT_EQ(cut.find("file(s)"), std::string::npos);
  ASSERT_EQ(box.Run("dir *.none > none.lst").status, 1);
  box.Write("nosummary.lst", cut);
  box.Write("stand-in", "#!/bin/sh\ncase \"$2\" in dir*) cp \"$LISTING\" dsrc.dir; exit \"$LISTING_STATUS\";; esac\n");
  fs::permissions(box.Dir() / "stand-in", fs::perms::owner_all);
  box.SetEnv("COMSPEC", (box.Dir() / "stand-in").string());
  struct Case {
    const char* listing;
    const char* status;
    const char* message;  // "" for a run that searches every file
  } cases[] = {
      {"whole.lst", "0", ""},
      {"nosummary.lst", "0", "Error reading dsrc.dir"},
      {"whole.lst", "1", "Error reading dsrc.dir"},
      {"nosummary.lst", "1", "Error reading dsrc.dir"},
      {"none.lst", "1", "Source file(s) not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.listing) + " status " + c.status);
    box.Write("mirk.out", "older");
    box.SetEnv("LISTING", c.listing);
    box.SetEnv("LISTING_STATUS", c.status);
    RunResult r = box.RunDirect("mirk", {"*.txt", "hit", "/D"});
    if (std::string(c.message).empty()) {
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(box.Read("mirk.out").find("Total Hits: 3"), std::string::npos);
    } else {
      ExpectFailedKeepingOlder(box, r, c.message);
    }
    EXPECT_FALSE(box.Exists("dsrc.dir"));
  }
}

// A file of 2 GiB or more cannot be read at 32-bit positions: it is named, never skipped
// without a word.
TEST(MirkFaults, AFileOf2GiBInTheListingIsReported) {
  Sandbox box;
  WriteHitFiles(box, 2);
  box.Write("mirk.out", "older");
  box.Write("huge.txt", "");
  fs::resize_file(box.Dir() / "huge.txt", std::uintmax_t{1} << 31);  // sparse: no disk used
  ExpectFailedKeepingOlder(box, box.Run("mirk *.txt hit /D"), "File too large (2 GB or more): Huge.txt");
}

// A result that cannot be written whole is reported and never takes the name: a full disk
// at the start, in the middle and at the last byte of "mirk.out".
TEST(MirkFaults, AResultCutAtAnyPointIsReportedAndTheOlderOneKept) {
  Sandbox box;
  std::string many;
  for (int i = 0; i < 300; ++i) many += "a line with a hit in it\r\n";
  box.Write("many.txt", many);
  ASSERT_EQ(box.Run("mirk *.txt hit /D").status, 0);
  const long size = static_cast<long>(box.Read("mirk.out").size());
  // The interpreter's listing is written by a program of its own, which counts its own
  // bytes: it stays below every limit.
  ASSERT_EQ(box.Run("dir *.txt > list.lst").status, 0);
  ASSERT_LT(box.Read("list.lst").size(), 1000u);
  for (long after : {1000L, size / 2, size - 1}) {
    SCOPED_TRACE("after " + std::to_string(after) + " of " + std::to_string(size) + " bytes");
    box.Write("mirk.out", "older");
    ASSERT_TRUE(box.FailWrites(after));
    RunResult r = box.Run("mirk *.txt hit /D");
    box.StopFailingWrites();
    ExpectFailedKeepingOlder(box, r, "Error writing mirk.out");
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
    EXPECT_EQ(box.Read("many.txt"), many);
  }
}

// The result file is made only when there is one to write: a run that stops before its
// first record keeps the result of the run before.
TEST(MirkFaults, ARunThatStopsBeforeItsFirstRecordKeepsTheOlderResult) {
  struct Case {
    const char* line;
    const char* freeMemory;
    const char* message;
  } cases[] = {
      {"mirk *.dat hit /D", "614400", "Source file(s) not found"},
      {"mirk *.txt hit /D", "4100", "Not enough memory to load data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    WriteHitFiles(box, 2);
    box.Write("mirk.out", "older");
    box.SetEnv("DOS_FREEMEM", c.freeMemory);
    ExpectFailedKeepingOlder(box, box.Run(c.line), c.message);
  }
}

// A searched file cut short by another program while MIRK reads it: a read error, status
// 1, and the older result kept.
TEST(MirkFaults, AFileCutWhileItIsSearchedStopsWithAReadError) {
  Sandbox box;
  std::string lines;
  for (int i = 0; i < 20'000; ++i) lines += "line " + std::to_string(i) + " with a hit\r\n";
  box.Write("data.txt", lines);
  box.Write("mirk.out", "older");
  if (!box.CutWhenMapped("data.txt", 1000)) GTEST_SKIP() << "cutfile is not built";
  RunResult r = box.Run("mirk data.txt hit /D");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.screen.RowText(5).find("Error reading "), std::string::npos) << r.screen.RowText(5);
  EXPECT_NE(r.screen.RowText(5).find("Data.txt"), std::string::npos) << r.screen.RowText(5);
  EXPECT_EQ(box.Read("mirk.out"), "older");
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

}  // namespace
