// Results: a new file takes the result's name only when it is closed complete; a link under
// the name is replaced, never written through; a read-only file or the program's own input
// is refused and kept; one file replaces another in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/newfile.h"
#include "platform/process.h"
#include "platform/stop.h"
#include "platform/worklock.h"
#include "platform/tests/temp_dir.h"

using files_test::TempDir;
namespace fs = std::filesystem;

namespace {

// The names in the directory, hidden ones too.
std::vector<std::string> Names(const TempDir& t) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(t.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Results, TakeTheirNameOnlyWhenClosedComplete) {
  for (plat::OpenMode mode : {plat::OpenMode::Output, plat::OpenMode::BinaryNew}) {
    TempDir t;
    t.Write("r.out", "old");
    ASSERT_TRUE(plat::Open(1, "r.out", mode));
    ASSERT_TRUE(plat::PrintText(1, std::string(300'000, 'n')));  // more than one buffer
    EXPECT_TRUE(plat::FlushAll());
    EXPECT_EQ(t.Read("r.out"), "old");
    EXPECT_EQ(Names(t), std::vector<std::string>{"r.out"});  // nothing beside it meanwhile
    EXPECT_TRUE(plat::Close(1));
    EXPECT_EQ(t.Read("r.out"), std::string(300'000, 'n'));
    EXPECT_EQ(Names(t), std::vector<std::string>{"r.out"});

    // Dropped: the old file stays and nothing is left.
    ASSERT_TRUE(plat::Open(1, "r.out", mode));
    ASSERT_TRUE(plat::PrintText(1, "partial"));
    plat::Discard(1);
    ASSERT_TRUE(plat::Open(2, "new.out", mode));
    ASSERT_TRUE(plat::PrintText(2, "partial"));
    plat::DiscardAll();
    EXPECT_EQ(t.Read("r.out"), std::string(300'000, 'n'));
    EXPECT_EQ(Names(t), std::vector<std::string>{"r.out"});
  }
}

TEST(Results, ReplaceALinkInsteadOfWritingThroughIt) {
  TempDir t;
  t.Write("input.txt", "precious");
  ASSERT_EQ(link(t.At("input.txt").c_str(), t.At("hard.out").c_str()), 0);
  ASSERT_EQ(symlink(t.At("input.txt").c_str(), t.At("soft.out").c_str()), 0);
  t.Write("other.txt", "also precious");
  ASSERT_EQ(symlink("other.txt", t.At("rel.out").c_str()), 0);
  for (const char* name : {"hard.out", "soft.out", "rel.out"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(plat::Open(1, name, plat::OpenMode::Output));
    ASSERT_TRUE(plat::PrintLine(1, "result"));
    ASSERT_TRUE(plat::Close(1));
    struct stat st {};
    ASSERT_EQ(lstat(t.At(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(t.Read(name), "result\r\n");
  }
  EXPECT_EQ(t.Read("input.txt"), "precious");
  EXPECT_EQ(t.Read("other.txt"), "also precious");
}

TEST(Results, RefuseTheProgramsOwnInputAndKeepIt) {
  TempDir t;
  t.Write("in.txt", "one\r\n");
  ASSERT_EQ(link(t.At("in.txt").c_str(), t.At("in.out").c_str()), 0);
  ASSERT_TRUE(plat::Open(1, "in.txt", plat::OpenMode::Input));
  for (const char* name : {"in.txt", "IN.TXT", "in.out"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::CheckResultName(name), plat::FileError::Denied);
    EXPECT_FALSE(plat::Open(2, name, plat::OpenMode::Output));
    EXPECT_EQ(plat::LastFileError(), plat::FileError::Denied);
  }
  plat::CloseAll();
  EXPECT_EQ(t.Read("in.txt"), "one\r\n");
  // Once the input is closed it is a file like any other.
  EXPECT_EQ(plat::CheckResultName("in.out"), plat::FileError::None);
}

// Whether a child process running as `uid` (0: as we are) can open a result over
// `name`; its files it leaves as they are.
bool OpensAsResult(const TempDir& t, const std::string& name, uid_t uid) {
  pid_t pid = fork();
  if (pid == 0) {
    if (uid != 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(3);
    if (chdir(t.Path().c_str()) != 0) _exit(3);
    bool ok = plat::Open(1, name, plat::OpenMode::Output) && plat::PrintText(1, "x") && plat::Close(1);
    _exit(ok ? 0 : plat::LastFileError() == plat::FileError::Denied ? 1 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Results, AReadOnlyFileIsKeptWhoeverRuns) {
  TempDir t;
  t.Write("ro.out", "kept");
  chmod(t.At("ro.out").c_str(), 0444);
  chmod(t.Path().c_str(), 0777);  // anyone could replace an entry of the folder
  EXPECT_EQ(plat::CheckResultName("ro.out"), plat::FileError::Denied);
  EXPECT_FALSE(OpensAsResult(t, "ro.out", 0));
  if (geteuid() == 0) {
    EXPECT_FALSE(OpensAsResult(t, "ro.out", 65534));
  }
  EXPECT_EQ(t.Read("ro.out"), "kept");
  EXPECT_EQ(Names(t), std::vector<std::string>{"ro.out"});
  // A folder in the way is no result either.
  t.MakeDir("dir.out");
  EXPECT_FALSE(plat::Open(1, "dir.out", plat::OpenMode::Output));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::IsDirectory);
}

TEST(Results, KeepThePermissionsOfTheFileTheyReplace) {
  TempDir t;
  t.Write("p.out", "old");
  chmod(t.At("p.out").c_str(), 0640);
  ASSERT_TRUE(plat::Open(1, "p.out", plat::OpenMode::Output));
  ASSERT_TRUE(plat::Close(1));
  struct stat st {};
  ASSERT_EQ(stat(t.At("p.out").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Results, TheNullDeviceIsWrittenStraight) {
  TempDir t;
  ASSERT_TRUE(plat::Open(1, "nul", plat::OpenMode::Output));
  ASSERT_TRUE(plat::PrintLine(1, "gone"));
  EXPECT_TRUE(plat::Close(1));
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A print file grows by whole prints: each Commit makes it a complete file; a print that
// fails leaves it as the Commit before left it.
TEST(Results, ACommitPublishesWholePiecesAndAFailedOneIsCutBack) {
  TempDir t;
  ASSERT_TRUE(plat::Open(1, "p.prt", plat::OpenMode::Output));
  ASSERT_TRUE(plat::PrintLine(1, "first print"));
  ASSERT_TRUE(plat::Commit(1));
  EXPECT_EQ(t.Read("p.prt"), "first print\r\n");
  ASSERT_TRUE(plat::PrintLine(1, "second print"));
  ASSERT_TRUE(plat::Commit(1));
  EXPECT_EQ(t.Read("p.prt"), "first print\r\nsecond print\r\n");
  // A failure is simulated by a write past 2 GiB, which the file layer refuses.
  plat::PrintLine(1, "third, cut");
  EXPECT_FALSE(plat::WriteBlock(1, 0x7fffffff, "xy"));
  EXPECT_FALSE(plat::Commit(1));
  EXPECT_EQ(t.Read("p.prt"), "first print\r\nsecond print\r\n");
  EXPECT_FALSE(plat::Close(1));
  EXPECT_EQ(t.Read("p.prt"), "first print\r\nsecond print\r\n");
}

TEST(ReplaceFile, PutsTheNewFileInTheOldOnesPlaceWithItsPermissionsAndAttributes) {
  TempDir t;
  t.Write("doc.txt", "plain");
  t.Write("doc.tmp", "coded");
  chmod(t.At("doc.txt").c_str(), 0600);
  plat::SetAttributes("doc.txt", plat::kHidden | plat::kArchive);
  const unsigned before = plat::GetAttributes("doc.txt");
  ASSERT_TRUE(plat::ReplaceFile("doc.tmp", "DOC.TXT"));
  EXPECT_EQ(t.Read("doc.txt"), "coded");
  EXPECT_FALSE(t.Has("doc.tmp"));
  struct stat st {};
  ASSERT_EQ(stat(t.At("doc.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(plat::GetAttributes("doc.txt"), before);

  // A file changed in place through a link: the file it names is replaced, the link stays.
  t.Write("elsewhere.txt", "old");
  ASSERT_EQ(symlink("elsewhere.txt", t.At("link.txt").c_str()), 0);
  t.Write("link.tmp", "new");
  ASSERT_TRUE(plat::ReplaceFile("link.tmp", "link.txt"));
  EXPECT_EQ(t.Read("elsewhere.txt"), "new");
  struct stat link {};
  ASSERT_EQ(lstat(t.At("link.txt").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
}

TEST(ReplaceFile, RefusesAndChangesNothing) {
  TempDir t;
  t.Write("ro.txt", "kept");
  chmod(t.At("ro.txt").c_str(), 0444);
  t.Write("new.tmp", "new");
  t.MakeDir("folder");
  struct Case {
    const char* replacement;
    const char* target;
    plat::FileError error;
  } cases[] = {
      {"new.tmp", "ro.txt", plat::FileError::Denied},
      {"new.tmp", "folder", plat::FileError::IsDirectory},
      {"new.tmp", "missing.txt", plat::FileError::NotFound},
      {"missing.tmp", "ro.txt", plat::FileError::NotFound},
      {"new.tmp", "new.tmp", plat::FileError::Denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.replacement) + " over " + c.target);
    EXPECT_FALSE(plat::ReplaceFile(c.replacement, c.target));
    EXPECT_EQ(plat::LastFileError(), c.error);
  }
  EXPECT_EQ(t.Read("ro.txt"), "kept");
  EXPECT_EQ(t.Read("new.tmp"), "new");
}

TEST(NewFiles, AreRemovedWhenDroppedAndLeaveNoNameBehind) {
  TempDir t;
  {
    plat::NewFile f;
    ASSERT_TRUE(f.Create(t.At("a.out")));
    ASSERT_EQ(write(f.Fd(), "abc", 3), 3);
    EXPECT_EQ(Names(t), std::vector<std::string>{});
  }
  EXPECT_EQ(Names(t), std::vector<std::string>{});
  plat::NewFile f;
  ASSERT_TRUE(f.Create(t.At("a.out"), 0600));
  ASSERT_EQ(write(f.Fd(), "abc", 3), 3);
  plat::NewFile moved = std::move(f);
  EXPECT_FALSE(f.IsOpen());
  ASSERT_TRUE(moved.Publish());
  EXPECT_TRUE(moved.Close());
  EXPECT_EQ(t.Read("a.out"), "abc");
  EXPECT_EQ(Names(t), std::vector<std::string>{"a.out"});
}

// Work files go when the program ends, however it ends; one deleted meanwhile is
// forgotten, so a file of that name made later by someone else stays.
TEST(WorkFiles, GoWhenTheProgramEnds) {
  TempDir t;
  pid_t pid = fork();
  if (pid == 0) {
    plat::detail::CatchStopSignals();
    t.Write("work.tmp", "w");
    plat::RegisterWorkFile("work.tmp");
    t.Write("gone.tmp", "g");
    plat::RegisterWorkFile("gone.tmp");
    plat::DeleteFile("gone.tmp");
    t.Write("gone.tmp", "someone else's");
    std::exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_FALSE(t.Has("work.tmp"));
  EXPECT_EQ(t.Read("gone.tmp"), "someone else's");
}

// The lock files in the folder of claims that the test's runs use.
std::string LockFiles(const TempDir& t) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(t.At("run/dos-worklocks")))
    names.push_back(e.path().filename().string().substr(e.path().filename().string().rfind('-') + 1));
  std::sort(names.begin(), names.end());
  std::string text;
  for (const auto& n : names) text += n + " ";
  return text;
}

// Runs `run` in a forked copy of the test, its claims kept in a lock folder of the test's
// own; what it returns.
std::string InAForkedCopy(const TempDir& t, const std::function<std::string()>& run) {
  t.MakeDir("run");
  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_RUNTIME_DIR", t.At("run").c_str(), 1);
    plat::detail::CatchStopSignals();
    t.Write("seen", run());
    std::exit(0);  // its work files and claims go as the program ends
  }
  waitpid(pid, nullptr, 0);
  return t.Read("seen");
}

// A forked copy (no other program run) that registers a work file of its own removes that
// one at its end and nothing it inherited: its parent's work files, and the lock files of
// the claims its parent holds, stay the parent's.
TEST(WorkFiles, AForkedCopyRemovesOnlyItsOwn) {
  TempDir t;
  EXPECT_EQ(InAForkedCopy(t,
                          [&] {
                            t.Write("parent.wrk", "p");
                            plat::RegisterWorkFile("parent.wrk");
                            pid_t copy = fork();
                            if (copy == 0) {
                              t.Write("child.wrk", "c");
                              plat::RegisterWorkFile("child.wrk");
                              std::exit(0);
                            }
                            waitpid(copy, nullptr, 0);
                            return std::string(t.Has("parent.wrk") ? "parent.wrk " : "") +
                                   (t.Has("child.wrk") ? "child.wrk " : "") + "locks: " + LockFiles(t);
                          }),
            "parent.wrk locks: parent.wrk ");
  EXPECT_FALSE(t.Has("parent.wrk"));
  EXPECT_EQ(LockFiles(t), "");
}

// This process's descriptors on the lock files of the test's runs.
int LockDescriptors(const TempDir& t) {
  int count = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(e.path(), error).string().starts_with(t.At("run/dos-worklocks/"))) ++count;
  }
  return count;
}

// A name claimed and then registered is held by one lock; giving the claim up with the
// file closes that lock and removes its lock file, but only in the process that made the
// claim: a forked copy that shares it gives nothing up.
TEST(WorkFiles, AClaimIsHeldOnceAndGivenUpOnlyByItsMaker) {
  TempDir t;
  const std::string report = InAForkedCopy(t, [&] {
    plat::ClaimWorkFile("a.wrk");
    t.Write("a.wrk", "a");
    plat::RegisterWorkFile("a.wrk");
    plat::ClaimWorkFile("A.WRK");
    std::string seen = "claimed: " + std::to_string(LockDescriptors(t)) + " " + LockFiles(t) + "\n";
    pid_t copy = fork();
    if (copy == 0) {
      plat::ClaimWorkFile("a.wrk");
      plat::detail::ReleaseWorkName(t.At("a.wrk"));
      std::exit(LockDescriptors(t));
    }
    int status = 0;
    waitpid(copy, &status, 0);
    seen += "after the copy: " + std::to_string(WEXITSTATUS(status)) + " " + LockFiles(t) + "\n";
    const bool deleted = plat::DeleteWorkFile("a.wrk");
    return seen + "given up: " + std::to_string(LockDescriptors(t)) + " " + LockFiles(t) +
           (deleted && !t.Has("a.wrk") ? "deleted" : "");
  });
  EXPECT_EQ(report, "claimed: 1 a.wrk \nafter the copy: 1 a.wrk \ngiven up: 0 deleted");
}

// A claim passes to the suite's programs that the claimant starts, but never to an outside
// program or the printer command, also not through the interpreter: one that left a
// process behind would hold the name after the run, and the next run there would wait.
TEST(WorkFiles, AClaimPassesToTheSuitesProgramsOnly) {
  TempDir t;
  t.Write("fds", "#!/bin/sh\nls -l /proc/self/fd > \"$1\"\n");  // the descriptors it got
  chmod(t.At("fds").c_str(), 0755);
  const std::string report = InAForkedCopy(t, [&] {
    plat::ClaimWorkFile("a.wrk");
    plat::ProcessStart start;
    start.path = t.At("fds");
    for (bool suiteProgram : {true, false}) {
      start.args = {suiteProgram ? "suite.txt" : "outside.txt"};
      start.suiteProgram = suiteProgram;
      plat::StartAndWait(start);
    }
    setenv("DOS_PRINTER", (t.At("fds") + " printer.txt").c_str(), 1);
    const int no = plat::FreeFileNumber();
    if (plat::Open(no, "prn", plat::OpenMode::Output)) plat::PrintText(no, "x");
    plat::Close(no);
    // The interpreter shares the claim, and runs the outside program without it.
    setenv("PATH", (t.Path() + ":" + std::getenv("PATH")).c_str(), 1);
    setenv("DOS_SCREEN", t.At("screen").c_str(), 1);
    start.path = SUITE_BIN_DIR "/comspec";
    start.args = {"/C", "fds inner.txt"};
    start.cmdline = "/C fds inner.txt";
    start.suiteProgram = true;
    start.outFd = open(t.At("comspec.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    plat::StartAndWait(start);
    std::string seen;
    for (const char* name : {"suite.txt", "outside.txt", "printer.txt", "inner.txt"})
      seen += std::string(name) + (t.Read(name).find("/dos-worklocks/") != std::string::npos ? " claim " : " ") +
              (t.Has(name) ? "" : "missing ");
    return seen;
  });
  EXPECT_EQ(report, "suite.txt claim outside.txt printer.txt inner.txt ");
}

// A registered work file that takes another file's place or name is that file now: it is
// forgotten, so a file made under the work file's name later stays. One that failed to
// take its place is still removed at the end.
TEST(WorkFiles, OneThatReplacesOrIsRenamedIsForgotten) {
  TempDir t;
  InAForkedCopy(t, [&] {
    t.Write("target.txt", "old");
    for (const char* name : {"replaces.tmp", "fails.tmp", "renamed.tmp"}) {
      t.Write(name, name);
      plat::RegisterWorkFile(name);
    }
    plat::ReplaceFile("replaces.tmp", "target.txt");
    plat::ReplaceFile("fails.tmp", "missing.txt");
    plat::RenameFile("renamed.tmp", "kept.txt");
    t.Write("replaces.tmp", "someone else's");
    t.Write("renamed.tmp", "someone else's too");
    return std::string();
  });
  EXPECT_EQ(t.Read("target.txt"), "replaces.tmp");
  EXPECT_EQ(t.Read("kept.txt"), "renamed.tmp");
  EXPECT_EQ(t.Read("replaces.tmp"), "someone else's");
  EXPECT_EQ(t.Read("renamed.tmp"), "someone else's too");
  EXPECT_FALSE(t.Has("fails.tmp"));
}

}  // namespace
