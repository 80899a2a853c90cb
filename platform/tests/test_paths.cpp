// DOS paths on the Linux file system: drives, case-insensitive names, aliases, devices,
// listing, delete, rename and attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/tests/temp_dir.h"

using files_test::TempDir;

namespace {

std::string Contents(int no) {
  std::string all, line;
  while (plat::LineInput(no, line)) all += line + "|";
  return all;
}

std::string OpenAndRead(const std::string& dosPath) {
  if (!plat::Open(1, dosPath, plat::OpenMode::Input)) return "<not opened>";
  std::string s = Contents(1);
  plat::Close(1);
  return s;
}

TEST(Paths, NamesMatchWithoutRegardToCase) {
  TempDir t;
  t.Write("list.txt", "one\r\n");
  t.MakeDir("Sub");
  t.Write("Sub/Data.Txt", "two\r\n");
  for (std::string typed : {"LIST.TXT", "list.txt", "List.Txt", ".\\LIST.txt", "sub\\..\\list.TXT"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(plat::HostPath(typed), t.At("list.txt"));
    EXPECT_TRUE(plat::Exists(typed));
    EXPECT_EQ(OpenAndRead(typed), "one|");
  }
  for (std::string typed : {"SUB\\DATA.TXT", "sub/data.txt", "sUb\\dAtA.tXt"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(plat::HostPath(typed), t.At("Sub/Data.Txt"));
    EXPECT_EQ(OpenAndRead(typed), "two|");
  }
  EXPECT_TRUE(plat::IsDirectory("SUB"));
  EXPECT_FALSE(plat::IsDirectory("LIST.TXT"));
}

TEST(Paths, TwoEntriesDifferingInCaseMatchOnlyTheExactSpelling) {
  TempDir t;
  t.Write("Data.txt", "upper\r\n");
  t.Write("data.txt", "lower\r\n");
  EXPECT_EQ(OpenAndRead("Data.txt"), "upper|");
  EXPECT_EQ(OpenAndRead("data.txt"), "lower|");
  EXPECT_FALSE(plat::Exists("DATA.TXT"));
  EXPECT_EQ(OpenAndRead("DATA.TXT"), "<not opened>");
  EXPECT_EQ(plat::LastFileError(), plat::FileError::NotFound);
  // Each still has an alias of its own that names it.
  std::optional<std::string> upper = plat::ExistingAlias("Data.txt");
  std::optional<std::string> lower = plat::ExistingAlias("data.txt");
  ASSERT_TRUE(upper && lower);
  EXPECT_EQ(*upper, "DATA~1.TXT");
  EXPECT_EQ(*lower, "DATA~2.TXT");
  EXPECT_EQ(OpenAndRead(*upper), "upper|");
  EXPECT_EQ(OpenAndRead(*lower), "lower|");
}

TEST(Paths, LongNamesSharingTheirFirstSixCharactersAreNumberedInTheOrderTheyWereMade) {
  TempDir t;
  t.Write("longfilename2.txt", "made first\r\n");
  files_test::NextCreationInstant();
  t.Write("longfilename1.txt", "made second\r\n");
  EXPECT_EQ(plat::ExistingAlias("LONGFILENAME2.TXT"), "LONGFI~1.TXT");
  EXPECT_EQ(plat::ExistingAlias("longfilename1.txt"), "LONGFI~2.TXT");
  EXPECT_EQ(OpenAndRead("LONGFI~1.TXT"), "made first|");
  EXPECT_EQ(OpenAndRead("longfi~2.txt"), "made second|");
  EXPECT_EQ(plat::HostPath("Longfi~2.Txt"), t.At("longfilename1.txt"));
  EXPECT_EQ(plat::ExistingAlias("LONGFI~2.TXT"), "LONGFI~2.TXT");
  EXPECT_FALSE(plat::Exists("LONGFI~3.TXT"));
  // Files made in one instant go by name.
  TempDir same;
  same.Write("samestem-b.txt", "b");
  same.Write("samestem-a.txt", "a");
  struct statx a {}, b {};
  ASSERT_EQ(statx(AT_FDCWD, "samestem-a.txt", 0, STATX_BTIME, &a), 0);
  ASSERT_EQ(statx(AT_FDCWD, "samestem-b.txt", 0, STATX_BTIME, &b), 0);
  if ((a.stx_mask & STATX_BTIME) != 0 && a.stx_btime.tv_sec == b.stx_btime.tv_sec &&
      a.stx_btime.tv_nsec == b.stx_btime.tv_nsec) {
    EXPECT_EQ(plat::ExistingAlias("samestem-a.txt"), "SAMEST~1.TXT");
    EXPECT_EQ(plat::ExistingAlias("samestem-b.txt"), "SAMEST~2.TXT");
  }
}

// A folder found without regard to case or by its alias is looked up again each time:
// another program may have made the exact spelling since, or removed an entry before it.
TEST(Paths, AFolderMatchedByCaseOrAliasIsLookedUpAgainAfterAChange) {
  TempDir t;
  t.Write("data/x.txt", "lower");
  EXPECT_EQ(plat::HostPath("Data\\x.txt"), t.At("data/x.txt"));
  std::filesystem::create_directory(t.At("Data"));  // by another program: no notice
  t.Write("Data/x.txt", "exact");
  EXPECT_EQ(plat::HostPath("Data\\x.txt"), t.At("Data/x.txt"));

  t.Write("longfolder_a/x.txt", "a");
  files_test::NextCreationInstant();
  t.Write("longfolder_b/x.txt", "b");
  EXPECT_EQ(plat::HostPath("LONGFO~2\\x.txt"), t.At("longfolder_b/x.txt"));
  std::filesystem::remove_all(t.At("longfolder_a"));
  EXPECT_EQ(plat::HostPath("LONGFO~1\\x.txt"), t.At("longfolder_b/x.txt"));
  EXPECT_FALSE(plat::Exists("LONGFO~2\\x.txt"));
}

TEST(Paths, GeneratedAliasSkipsARealShortName) {
  TempDir t;
  t.Write("longfi~1.txt", "real\r\n");
  t.Write("longfilename.txt", "long\r\n");
  EXPECT_EQ(plat::ExistingAlias("longfi~1.txt"), "LONGFI~1.TXT");
  EXPECT_EQ(plat::ExistingAlias("longfilename.txt"), "LONGFI~2.TXT");
  EXPECT_EQ(OpenAndRead("LONGFI~1.TXT"), "real|");
  EXPECT_EQ(OpenAndRead("LONGFI~2.TXT"), "long|");
}

TEST(Paths, ManyLongNamesSharingAPrefixAreNumberedInOrder) {
  // The base gives up characters so that base, "~" and number stay within eight.
  TempDir t;
  for (int i = 0; i < 3000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "report-%05d.text", i);
    t.Write(name, std::to_string(i));
  }
  EXPECT_EQ(plat::ExistingAlias("report-00000.text"), "REPORT~1.TEX");
  EXPECT_EQ(plat::ExistingAlias("report-00009.text"), "REPOR~10.TEX");
  EXPECT_EQ(plat::ExistingAlias("report-00099.text"), "REPO~100.TEX");
  EXPECT_EQ(plat::ExistingAlias("report-02999.text"), "REP~3000.TEX");
  EXPECT_EQ(OpenAndRead("rep~2500.tex"), "2499|");
  std::vector<plat::DirEntry> list = plat::ListDirectory(".");
  ASSERT_EQ(list.size(), 3000u);
  EXPECT_EQ(list[41].alias, "REPOR~42.TEX");
}

TEST(Paths, EveryEntryOfALargeFolderIsFoundInAnyCaseAndListedInOrder) {
  // Enough names for long probe chains in the folder's index, some of them in two cases.
  TempDir t;
  for (int i = 0; i < 1500; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    t.Write(name, std::to_string(i));
    if (i % 100 == 7) {
      std::snprintf(name, sizeof name, "F%04d.TXT", i);
      t.Write(name, "twin");
    }
  }
  for (int i = 0; i < 1500; ++i) {
    char lower[16], upper[16];
    std::snprintf(lower, sizeof lower, "f%04d.txt", i);
    std::snprintf(upper, sizeof upper, "F%04d.TXT", i);
    SCOPED_TRACE(lower);
    if (i % 100 == 7) {
      EXPECT_EQ(OpenAndRead(lower), std::to_string(i) + "|");
      EXPECT_EQ(OpenAndRead(upper), "twin|");
      EXPECT_FALSE(plat::Exists(std::string("f") + (upper + 1)));  // names both, so neither
    } else {
      EXPECT_EQ(plat::HostPath(upper), t.At(lower));
      EXPECT_EQ(plat::ExistingAlias(lower), upper);
    }
  }
  EXPECT_FALSE(plat::Exists("F1500.TXT"));
  std::vector<plat::DirEntry> list = plat::ListDirectory(".");
  ASSERT_EQ(list.size(), 1515u);
  // Without regard to case, then the upper-case spelling first; twins are numbered (in
  // the order they were made, which one clock tick may not tell) and reached so.
  EXPECT_EQ(list[0].longName, "f0000.txt");
  EXPECT_EQ(list[7].longName, "F0007.TXT");
  EXPECT_EQ(list[8].longName, "f0007.txt");
  EXPECT_EQ(std::set<std::string>({list[7].alias, list[8].alias}),
            std::set<std::string>({"F0007~1.TXT", "F0007~2.TXT"}));
  EXPECT_EQ(OpenAndRead(list[7].alias), "twin|");
  EXPECT_EQ(OpenAndRead(list[8].alias), "7|");
  EXPECT_EQ(list.back().alias, "F1499.TXT");
}

TEST(Paths, AliasesOfNamesThatDoNotFitEightThree) {
  struct Case {
    const char* name;
    const char* alias;
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT"},   // fits: kept, upper-cased
      {"Makefile", "MAKEFILE"},
      {"report.html", "REPORT~1.HTM"},
      {"my documents", "MYDOCU~1"},
      {"a.b.c", "AB~1.C"},
      {".profile", "PROFIL~1"},
      {"a+b.txt", "A_B~1.TXT"},       // characters no DOS name may hold become "_"
      {"x;y=z", "X_Y_Z~1"},
      {"caf\xc3\xa9.txt", "CAF__~1.TXT"},
      {"notes.", "NOTES~1"},
  };
  TempDir t;
  for (const Case& c : cases) t.Write(c.name, c.name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat::ExistingAlias(c.name), c.alias);
    EXPECT_EQ(plat::HostPath(c.alias), t.At(c.name));
  }
}

TEST(Paths, AliasesFollowChangesThisProcessMakes) {
  TempDir t;
  t.Write("longfilename1.txt", "");
  EXPECT_EQ(plat::ExistingAlias("longfilename1.txt"), "LONGFI~1.TXT");
  files_test::NextCreationInstant();
  ASSERT_TRUE(plat::Open(3, "longfilename0.txt", plat::OpenMode::Output));
  ASSERT_TRUE(plat::Close(3));
  // The new name comes first in byte order but was made last: it takes the next number,
  // and the file that was there keeps its alias.
  EXPECT_EQ(plat::ExistingAlias("longfilename0.txt"), "LONGFI~2.TXT");
  EXPECT_EQ(plat::ExistingAlias("longfilename1.txt"), "LONGFI~1.TXT");
  // A rename keeps the file's place.
  ASSERT_TRUE(plat::RenameFile("LONGFI~2.TXT", "longfilename-a.txt"));
  EXPECT_EQ(plat::HostPath("LONGFI~1.TXT"), t.At("longfilename1.txt"));
  EXPECT_EQ(plat::HostPath("LONGFI~2.TXT"), t.At("longfilename-a.txt"));
  // A file that goes frees its number for those made after it.
  ASSERT_TRUE(plat::DeleteFile("LONGFI~1.TXT"));
  EXPECT_FALSE(t.Has("longfilename1.txt"));
  EXPECT_TRUE(t.Has("longfilename-a.txt"));
  EXPECT_EQ(plat::ExistingAlias("longfilename-a.txt"), "LONGFI~1.TXT");
  ASSERT_TRUE(plat::RenameFile("LONGFI~1.TXT", "longfilename9.txt"));
  EXPECT_EQ(plat::HostPath("LONGFI~1.TXT"), t.At("longfilename9.txt"));
}

TEST(Paths, AFileRewrittenThroughAReplacementKeepsItsAlias) {
  // Each rewrite puts a new file under the old name; it takes the replaced file's place
  // among the names that share its alias's stem, not the place of a file made now.
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> rewrite;
  };
  const Case cases[] = {
      {"a result written under its name",
       [](const TempDir&) {
         ASSERT_TRUE(plat::Open(4, "LONGFI~1.TXT", plat::OpenMode::Output));
         ASSERT_TRUE(plat::PrintLine(4, "rewritten"));
         ASSERT_TRUE(plat::Close(4));
       }},
      {"a block result written under its name",
       [](const TempDir&) {
         ASSERT_TRUE(plat::Open(4, "longfilename1.txt", plat::OpenMode::BinaryNew));
         ASSERT_TRUE(plat::WriteBlock(4, 1, "rewritten\r\n"));
         ASSERT_TRUE(plat::Close(4));
       }},
      {"a file put in its place",
       [](const TempDir& t) {
         t.Write("work.tmp", "rewritten\r\n");
         ASSERT_TRUE(plat::ReplaceFile("work.tmp", "LONGFI~1.TXT"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir t;
    t.Write("longfilename1.txt", "first\r\n");
    files_test::NextCreationInstant();
    t.Write("longfilename2.txt", "second\r\n");
    EXPECT_EQ(plat::ExistingAlias("longfilename1.txt"), "LONGFI~1.TXT");
    files_test::NextCreationInstant();
    c.rewrite(t);
    EXPECT_EQ(t.Read("longfilename1.txt"), "rewritten\r\n");
    EXPECT_EQ(plat::ExistingAlias("longfilename1.txt"), "LONGFI~1.TXT");
    EXPECT_EQ(plat::ExistingAlias("longfilename2.txt"), "LONGFI~2.TXT");
    EXPECT_EQ(OpenAndRead("LONGFI~2.TXT"), "second|");
  }
}

// Runs `change` in a child process, as another program working in the same directory.
void InAnotherProcess(const std::function<void()>& change) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    change();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
}

TEST(Paths, LookupsFollowChangesMadeAfterTheDirectoryWasRead) {
  // Each directory is read well after its last change, so that what was read is kept and
  // answers later lookups; a change made then, by another program or by this one, must
  // show in the very next lookup.
  struct Case {
    const char* what;
    std::vector<std::string> before;  // files, "/" for a directory on the way
    bool otherProcess;
    std::function<void(const TempDir&)> change;
    std::vector<std::pair<std::string, std::string>> expect;  // typed -> entry, "" = none
  };
  auto create = [](const TempDir& t, const std::string& name) {
    int fd = open(t.At(name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  };
  const Case cases[] = {
      {"created", {"alpha.txt"}, true, [&](const TempDir& t) { create(t, "NewFile.Txt"); },
       {{"NEWFILE.TXT", "NewFile.Txt"}, {"ALPHA.TXT", "alpha.txt"}}},
      {"deleted", {"alpha.txt", "beta.txt"}, true,
       [](const TempDir& t) { unlink(t.At("alpha.txt").c_str()); },
       {{"ALPHA.TXT", ""}, {"BETA.TXT", "beta.txt"}}},
      {"renamed", {"alpha.txt"}, true,
       [](const TempDir& t) { rename(t.At("alpha.txt").c_str(), t.At("omega.txt").c_str()); },
       {{"ALPHA.TXT", ""}, {"Omega.Txt", "omega.txt"}}},
      {"a second spelling", {"data.txt"}, true, [&](const TempDir& t) { create(t, "Data.txt"); },
       {{"DATA.TXT", ""}, {"data.txt", "data.txt"}, {"Data.txt", "Data.txt"}}},
      {"a new neighbour sharing the alias's stem, first in name order", {"longfilename1.txt"}, true,
       [&](const TempDir& t) { create(t, "longfilename0.txt"); },
       {{"LONGFI~1.TXT", "longfilename1.txt"}, {"LONGFI~2.TXT", "longfilename0.txt"}}},
      {"a directory on the way replaced", {"sub/", "sub/x.txt"}, true,
       [&](const TempDir& t) {
         rename(t.At("sub").c_str(), t.At("old").c_str());
         mkdir(t.At("sub").c_str(), 0755);
         create(t, "sub/y.txt");
       },
       {{"SUB\\X.TXT", ""}, {"SUB\\Y.TXT", "sub/y.txt"}, {"OLD\\X.TXT", "old/x.txt"}}},
      {"a directory on the way renamed", {"sub/", "sub/x.txt"}, true,
       [&](const TempDir& t) { rename(t.At("sub").c_str(), t.At("old").c_str()); },
       {{"SUB\\X.TXT", ""}, {"OLD\\X.TXT", "old/x.txt"}, {"sub\\x.txt", ""}}},
      {"a directory on the way renamed by this process", {"sub/", "sub/x.txt"}, false,
       [&](const TempDir&) { ASSERT_TRUE(plat::RenameFile("SUB", "old")); },
       {{"SUB\\X.TXT", ""}, {"OLD\\X.TXT", "old/x.txt"}}},
      {"renamed by this process", {"alpha.txt"}, false,
       [](const TempDir&) { ASSERT_TRUE(plat::RenameFile("ALPHA.TXT", "omega.txt")); },
       {{"ALPHA.TXT", ""}, {"OMEGA.TXT", "omega.txt"}}},
      {"renamed by this process outside the file services", {"alpha.txt"}, false,
       [](const TempDir& t) { rename(t.At("alpha.txt").c_str(), t.At("omega.txt").c_str()); },
       {{"ALPHA.TXT", ""}, {"OMEGA.TXT", "omega.txt"}}},
      {"created by this process", {"alpha.txt"}, false,
       [](const TempDir&) {
         ASSERT_TRUE(plat::Open(1, "Made.Txt", plat::OpenMode::Output));
         ASSERT_TRUE(plat::Close(1));
       },
       {{"MADE.TXT", "Made.Txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir t;
    for (const std::string& name : c.before) {
      if (name.back() == '/') {
        t.MakeDir(name);
      } else {
        t.Write(name, name);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    for (const auto& [typed, entry] : c.expect) plat::Exists(typed);  // read the directories
    for (const std::string& name : c.before) plat::Exists(name);
    if (c.otherProcess) InAnotherProcess([&] { c.change(t); });
    else c.change(t);
    for (const auto& [typed, entry] : c.expect) {
      SCOPED_TRACE(typed);
      EXPECT_EQ(plat::Exists(typed), !entry.empty());
      if (!entry.empty()) {
        EXPECT_EQ(plat::HostPath(typed), t.At(entry));
      }
    }
  }
}

// The folders under `dir` that this process holds open (as a folder kept for the files in
// it, with the folders on its way, is held).
std::set<std::string> HeldFolders(const std::string& dir) {
  std::set<std::string> held;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(fd.path(), error);
    if (!error && target.string().starts_with(dir + "/") && std::filesystem::is_directory(target, error))
      held.insert(target.string());
  }
  return held;
}

std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A folder reached through words matched without regard to case or by their alias is kept
// for the files in it once the folders on the way were read after their last change had
// settled; whatever another program changes on the way since must show in the next use,
// right after the change and once it has settled.
TEST(Paths, AFolderKeptThroughWordsMatchedByCaseFollowsChangesOnTheWay) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
    const char* typed;
    const char* reads;  // the file the words name at first
    const char* kept;   // the folder kept for it, nullptr for none
    std::function<void(const TempDir&)> change;
    const char* after;  // the file the words name after the change, "" for none
  };
  auto write = [](const TempDir& t, const std::string& name) { t.Write(name, name); };
  auto twoLongNames = [&](const TempDir& t) {
    write(t, "top/longfolder_a/x.txt");
    files_test::NextCreationInstant();
    write(t, "top/longfolder_b/x.txt");
  };
  const Case cases[] = {
      {"the exact spelling made in a folder on the way",
       [&](const TempDir& t) { write(t, "top/data/x.txt"); }, "Top\\Data\\x.txt", "top/data/x.txt", "top/data",
       [&](const TempDir& t) { write(t, "top/Data/x.txt"); }, "top/Data/x.txt"},
      {"the exact spelling made where the walk starts",
       [&](const TempDir& t) { write(t, "top/data/x.txt"); }, "Top\\Data\\x.txt", "top/data/x.txt", "top/data",
       [&](const TempDir& t) { write(t, "Top/Data/x.txt"); }, "Top/Data/x.txt"},
      {"an entry before an alias removed", twoLongNames, "TOP\\LONGFO~2\\X.TXT", "top/longfolder_b/x.txt",
       "top/longfolder_b", [](const TempDir& t) { std::filesystem::remove_all(t.At("top/longfolder_a")); }, ""},
      {"an entry before an alias removed and another made in its place", twoLongNames, "TOP\\LONGFO~1\\X.TXT",
       "top/longfolder_a/x.txt", "top/longfolder_a",
       [&](const TempDir& t) {
         std::filesystem::remove_all(t.At("top/longfolder_a"));
         write(t, "top/longfolder_c/x.txt");
       },
       "top/longfolder_b/x.txt"},
      {"a folder on the way renamed",
       [&](const TempDir& t) { write(t, "top/data/x.txt"); }, "TOP\\DATA\\X.TXT", "top/data/x.txt", "top/data",
       [](const TempDir& t) { rename(t.At("top/data").c_str(), t.At("top/old").c_str()); }, ""},
      {"a folder on the way replaced by another of the same name",
       [&](const TempDir& t) { write(t, "top/data/x.txt"); }, "TOP\\DATA\\X.TXT", "top/data/x.txt", "top/data",
       [&](const TempDir& t) {
         rename(t.At("top").c_str(), t.At("old").c_str());
         t.Write("top/data/x.txt", "new");  // the same path, in new folders
       },
       "top/data/x.txt"},
      {"the folder that holds the file replaced by another of the same name",
       [&](const TempDir& t) { write(t, "top/data/x.txt"); }, "TOP\\DATA\\X.TXT", "top/data/x.txt", "top/data",
       [&](const TempDir& t) {
         rename(t.At("top/data").c_str(), t.At("top/old").c_str());
         t.Write("top/data/x.txt", "new");
       },
       "top/data/x.txt"},
      {"a link on the way leading to another folder of the same path",
       [&](const TempDir& t) {
         write(t, "elsewhere/data/x.txt");
         t.MakeDir("top");
         ASSERT_EQ(symlink("../elsewhere/data", t.At("top/link").c_str()), 0);
       },
       "Top\\Link\\x.txt", "elsewhere/data/x.txt", nullptr,
       [&](const TempDir& t) {  // nothing on the way changes
         rename(t.At("elsewhere/data").c_str(), t.At("elsewhere/old").c_str());
         t.Write("elsewhere/data/x.txt", "new");
       },
       "top/link/x.txt"},
  };
  // With the working directory on drive C and outside every drive.
  for (bool onADrive : {true, false}) {
    for (bool settle : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (onADrive ? "" : ", outside every drive") +
                     (settle ? ", settled" : ", at once"));
        TempDir t;
        TempDir elsewhere;
        if (!onADrive) setenv("DOS_C", elsewhere.Path().c_str(), 1);
        ASSERT_EQ(chdir(t.Path().c_str()), 0);
        ASSERT_EQ(plat::CurrentDirectoryOnADrive(), onADrive);
        c.make(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));  // every change settled
        for (int use = 0; use < 2; ++use) EXPECT_EQ(OpenAndRead(c.typed), c.reads + std::string("|"));
        if (c.kept != nullptr) {
          ASSERT_TRUE(HeldFolders(t.Path()).contains(t.At(c.kept)));
        }
        InAnotherProcess([&] { c.change(t); });
        if (settle) std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const std::string after = c.after;
        EXPECT_EQ(plat::Exists(c.typed), !after.empty());
        if (!after.empty()) {
          EXPECT_EQ(plat::HostPath(c.typed), t.At(after));
          EXPECT_EQ(OpenAndRead(c.typed), t.Read(after) + "|");
        }
      }
    }
  }
}

// The folder of a drive replaced by another of the same path: the words lead from the new.
TEST(Paths, AFolderKeptOnADriveFollowsTheDrivesFolder) {
  TempDir t;
  t.Write("outer/drive/top/data/x.txt", "old");
  setenv("DOS_D", t.At("outer/drive").c_str(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  for (int use = 0; use < 2; ++use) EXPECT_EQ(OpenAndRead("D:\\Top\\Data\\x.txt"), "old|");
  ASSERT_TRUE(HeldFolders(t.Path()).contains(t.At("outer/drive/top/data")));
  InAnotherProcess([&] {
    rename(t.At("outer").c_str(), t.At("old").c_str());
    t.Write("outer/drive/top/data/x.txt", "new");
  });
  EXPECT_EQ(OpenAndRead("D:\\Top\\Data\\x.txt"), "new|");
}

// A reading of a folder made too soon after its last change may have missed another
// change within the same tick of the clock that stamps the folder: no folder is kept
// through words that such a reading matched until a later reading settles. (Where the
// file system stamps a change after a look at the folder with a finer time, the change
// below shows in the folder's status anyway.)
TEST(Paths, NoFolderIsKeptThroughAReadingMadeTooSoonAfterAChange) {
  TempDir t;
  t.Write("top/data/x.txt", "lower");
  t.Write("second/data/x.txt", "second");
  for (int use = 0; use < 2; ++use) EXPECT_EQ(OpenAndRead("Top\\Data\\x.txt"), "lower|");
  EXPECT_FALSE(HeldFolders(t.Path()).contains(t.At("top/data")));
  InAnotherProcess([&] { t.Write("top/Data/x.txt", "exact"); });
  EXPECT_EQ(OpenAndRead("Top\\Data\\x.txt"), "exact|");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  for (int use = 0; use < 2; ++use) EXPECT_EQ(OpenAndRead("Top\\Data\\x.txt"), "exact|");
  EXPECT_TRUE(HeldFolders(t.Path()).contains(t.At("top/Data")));
  EXPECT_EQ(OpenAndRead("TOP\\DATA\\x.txt"), "<not opened>");  // names both
  // A word spelled as its entry is, in a folder changed just now, as well.
  InAnotherProcess([&] { t.Write("other.txt", ""); });
  for (int use = 0; use < 2; ++use) EXPECT_EQ(OpenAndRead("second\\Data\\x.txt"), "second|");
  EXPECT_FALSE(HeldFolders(t.Path()).contains(t.At("second/data")));
}

// Folders kept with their ways hold a few descriptors at most, and give them back when
// this process changes a folder.
TEST(Paths, KeptFoldersHoldFewDescriptors) {
  TempDir t;
  t.Write("first.txt", "");
  ASSERT_TRUE(plat::DeleteFile("first.txt"));  // lets go of what earlier uses kept
  const std::size_t before = OpenDescriptors();
  for (int i = 0; i < 300; ++i) t.Write("top/folder" + std::to_string(i) + "/x.txt", std::to_string(i));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  std::size_t most = 0;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 300; ++i) {
      const std::string typed = "TOP\\FOLDER" + std::to_string(i) + "\\X.TXT";
      ASSERT_EQ(OpenAndRead(typed), std::to_string(i) + "|") << typed;
      most = std::max(most, OpenDescriptors());
    }
  }
  EXPECT_GT(HeldFolders(t.Path()).size(), 1u);
  EXPECT_LE(most, before + 200);
  ASSERT_TRUE(plat::DeleteFile("TOP\\FOLDER7\\X.TXT"));
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_TRUE(HeldFolders(t.Path()).empty());
}

TEST(Paths, ANameThatDoesNotExistIsKeptAsSpelled) {
  TempDir t;
  t.MakeDir("sub");
  EXPECT_FALSE(plat::Exists("NewFile.TXT"));
  EXPECT_EQ(plat::ExistingAlias("NewFile.TXT"), std::nullopt);
  EXPECT_EQ(plat::HostPath("NewFile.TXT"), t.At("NewFile.TXT"));
  EXPECT_EQ(plat::HostPath("SUB\\Result.Out"), t.At("sub/Result.Out"));
  ASSERT_TRUE(plat::Open(1, "SUB\\Result.Out", plat::OpenMode::Output));
  ASSERT_TRUE(plat::Close(1));
  EXPECT_TRUE(t.Has("sub/Result.Out"));
  EXPECT_TRUE(plat::Exists("sub\\result.out"));
  // A missing directory on the way: the file cannot be opened.
  EXPECT_FALSE(plat::Open(1, "nodir\\x.txt", plat::OpenMode::Output));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::NotFound);
}

TEST(Paths, DriveLettersNameDirectories) {
  TempDir t;
  t.MakeDir("work/deep");
  t.Write("work/list.txt", "c\r\n");
  t.MakeDir("other");
  t.Write("other/d.txt", "d\r\n");
  setenv("DOS_C", t.Path().c_str(), 1);
  EXPECT_EQ(plat::HostPath("C:\\WORK\\LIST.TXT"), t.At("work/list.txt"));
  EXPECT_EQ(plat::HostPath("c:/work/list.txt"), t.At("work/list.txt"));
  EXPECT_EQ(OpenAndRead("C:\\Work\\List.txt"), "c|");
  // ".." never climbs above the drive's directory.
  EXPECT_EQ(plat::HostPath("C:\\..\\..\\WORK\\LIST.TXT"), t.At("work/list.txt"));
  // A path read from a file may hold a NUL: it ends there, so "..\0x" is ".." and stays
  // on the drive too, rather than reaching the folder above it.
  using namespace std::string_literals;
  EXPECT_EQ(plat::HostPath("C:\\..\0x\\LIST.TXT"s), plat::HostPath("C:\\"));
  EXPECT_EQ(plat::HostPath("C:\\WORK\\LIST.TXT\0..\\x"s), t.At("work/list.txt"));

  EXPECT_FALSE(plat::Exists("D:\\D.TXT"));
  EXPECT_FALSE(plat::Open(2, "D:\\D.TXT", plat::OpenMode::Output));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::NotFound);
  setenv("DOS_D", t.At("other").c_str(), 1);
  EXPECT_EQ(OpenAndRead("d:\\D.TXT"), "d|");
  EXPECT_EQ(OpenAndRead("D:D.TXT"), "d|");

  // The current directory in DOS form, through the aliases.
  ASSERT_TRUE(plat::ChangeDirectory("C:\\WORK\\DEEP"));
  EXPECT_EQ(plat::CurrentDirectory(), "C:\\WORK\\DEEP");
  EXPECT_EQ(OpenAndRead("..\\LIST.TXT"), "c|");
  EXPECT_EQ(OpenAndRead("\\WORK\\LIST.TXT"), "c|");
  ASSERT_TRUE(plat::ChangeDirectory("\\"));
  EXPECT_EQ(plat::CurrentDirectory(), "C:\\");
  ASSERT_TRUE(plat::ChangeDirectory("D:\\"));
  EXPECT_EQ(plat::CurrentDirectory(), "D:\\");
  EXPECT_EQ(OpenAndRead("D.TXT"), "d|");
  EXPECT_FALSE(plat::ChangeDirectory("C:\\NOWHERE"));

  // A drive named through a symbolic link still holds the working directory.
  ASSERT_EQ(symlink(t.At("work").c_str(), t.At("worklink").c_str()), 0);
  setenv("DOS_E", t.At("worklink").c_str(), 1);
  ASSERT_TRUE(plat::ChangeDirectory("E:\\DEEP"));
  EXPECT_EQ(plat::CurrentDirectory(), "E:\\DEEP");
  EXPECT_EQ(OpenAndRead("E:\\LIST.TXT"), "c|");
}

TEST(Paths, CurrentDirectoryShowsAliases) {
  TempDir t;
  t.MakeDir("My Documents/tmp");
  setenv("DOS_C", t.Path().c_str(), 1);
  ASSERT_TRUE(plat::ChangeDirectory("mydocu~1\\TMP"));
  EXPECT_EQ(plat::CurrentDirectory(), "C:\\MYDOCU~1\\TMP");
  unsetenv("DOS_C");
  // Without a setting, C: is the root of the Linux file system.
  EXPECT_EQ(plat::CurrentDirectory().substr(0, 3), "C:\\");
  EXPECT_EQ(plat::HostPath("C:\\"), "/");
}

TEST(Paths, NulIsTheNullDeviceEverywhere) {
  TempDir t;
  t.MakeDir("sub");
  for (std::string name : {"nul", "NUL", "Nul.txt", "sub\\nul", "C:\\whatever\\NUL.OUT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(plat::HostPath(name), "/dev/null");
    EXPECT_TRUE(plat::Exists(name));
    ASSERT_TRUE(plat::Open(1, name, plat::OpenMode::Output));
    EXPECT_TRUE(plat::PrintLine(1, "gone"));
    EXPECT_TRUE(plat::Close(1));
    ASSERT_TRUE(plat::Open(1, name, plat::OpenMode::Input));
    EXPECT_TRUE(plat::AtEnd(1));
    plat::Close(1);
  }
  EXPECT_FALSE(t.Has("nul"));
  EXPECT_NE(plat::HostPath("nullify.txt"), "/dev/null");
  EXPECT_TRUE(plat::DeleteFile("nul"));
}

TEST(Paths, PrinterWritesToTheCommandOrFile) {
  TempDir t;
  // A command line with blanks: its words, started without a shell.
  setenv("DOS_PRINTER", ("dd status=none oflag=append conv=notrunc of=" + t.At("printed")).c_str(), 1);
  for (std::string name : {"lpt1", "PRN", "LPT1.TXT"}) {
    ASSERT_TRUE(plat::Open(4, name, plat::OpenMode::Output));
    EXPECT_TRUE(plat::PrintLine(4, name));
    EXPECT_TRUE(plat::Close(4));
  }
  EXPECT_EQ(t.Read("printed"), "lpt1\r\nPRN\r\nLPT1.TXT\r\n");
  EXPECT_FALSE(plat::Open(4, "lpt1", plat::OpenMode::Input));

  // A setting that names no program names a file, appended to.
  setenv("DOS_PRINTER", t.At("printer.out").c_str(), 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(plat::Open(4, "LPT1", plat::OpenMode::Output));
    EXPECT_TRUE(plat::PrintLine(4, "line"));
    EXPECT_TRUE(plat::Close(4));
  }
  EXPECT_EQ(t.Read("printer.out"), "line\r\nline\r\n");

  // A printer command that fails is reported, not passed off as printed.
  setenv("DOS_PRINTER", "false now", 1);
  ASSERT_TRUE(plat::Open(4, "lpt1", plat::OpenMode::Output));
  plat::PrintLine(4, "lost");
  EXPECT_FALSE(plat::Close(4));

  // No shell reads the setting: its ";", ">" and quotes are words for the command, which
  // refuses them here, and nothing else is run.
  for (const std::string& tail : {std::string(" ;touch ") + t.At("ran"), std::string(" > ") + t.At("ran"),
                                  std::string(" '$(touch ") + t.At("ran") + ")'"}) {
    SCOPED_TRACE(tail);
    setenv("DOS_PRINTER", ("dd status=none of=" + t.At("shell") + tail).c_str(), 1);
    if (plat::Open(4, "lpt1", plat::OpenMode::Output)) {
      plat::PrintLine(4, "lost");
      EXPECT_FALSE(plat::Close(4));
    }
    EXPECT_FALSE(t.Has("ran"));
  }
  // A command that cannot be found cannot be opened.
  setenv("DOS_PRINTER", "no-such-printer-command -P x", 1);
  EXPECT_FALSE(plat::Open(4, "lpt1", plat::OpenMode::Output));

  // Without a setting and without lpr: appended to lpt1.prn here, never a program of
  // that name found on PATH.
  unsetenv("DOS_PRINTER");
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  t.MakeDir("bin");
  t.Write("bin/lpt1.prn", "#!/bin/sh\ntouch " + t.At("ran") + "\ncat > /dev/null\n");
  ASSERT_EQ(chmod(t.At("bin/lpt1.prn").c_str(), 0755), 0);
  setenv("PATH", t.At("bin").c_str(), 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(plat::Open(4, "prn", plat::OpenMode::Output));
    EXPECT_TRUE(plat::PrintText(4, "page"));
    EXPECT_TRUE(plat::Close(4));
  }
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(t.Read("lpt1.prn"), "pagepage");
  EXPECT_FALSE(t.Has("ran"));
}

TEST(Paths, ListDirectoryInNameOrderWithAliasesSizesAndAttributes) {
  TempDir t;
  t.Write("b.txt", "12345");
  t.Write("A.TXT", "1");
  t.Write("longfilename.txt", "");
  t.MakeDir("Zdir");
  t.MakeDir("cdir");
  t.Write(".hidden", "");
  std::vector<plat::DirEntry> list = plat::ListDirectory(".");
  std::vector<std::string> names, aliases;
  for (const plat::DirEntry& e : list) {
    names.push_back(e.longName);
    aliases.push_back(e.alias);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A.TXT", "b.txt", "cdir",
                                             "longfilename.txt", "Zdir"}));
  EXPECT_EQ(aliases, (std::vector<std::string>{"HIDDEN~1", "A.TXT", "B.TXT", "CDIR",
                                               "LONGFI~1.TXT", "ZDIR"}));
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[2].size, 5);
  EXPECT_EQ(list[1].size, 1);
  EXPECT_EQ(list[3].size, 0);
  EXPECT_NE(list[3].attributes & plat::kDirectory, 0u);
  EXPECT_EQ(list[2].attributes & plat::kDirectory, 0u);
  EXPECT_NE(list[0].attributes & plat::kHidden, 0u);
  EXPECT_EQ(list[2].attributes & plat::kHidden, 0u);
  EXPECT_GT(list[2].modified, 1000000000);
  EXPECT_EQ(plat::ListDirectory("CDIR").size(), 0u);
  EXPECT_EQ(plat::ListDirectory("missing").size(), 0u);
  EXPECT_EQ(plat::ListDirectory("C:" + t.Path()).size(), 6u);

  // A filter sees each long name with its alias; only what it takes is listed, in the
  // same order and with the same aliases and sizes.
  std::vector<std::string> seen;
  std::vector<plat::DirEntry> some = plat::ListDirectory(".", [&](const std::string& name, const std::string& alias) {
    seen.push_back(name + "=" + alias);
    return alias.ends_with(".TXT");
  });
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "longfilename.txt=LONGFI~1.TXT"), seen.end());
  ASSERT_EQ(some.size(), 3u);
  EXPECT_EQ(some[0].longName, "A.TXT");
  EXPECT_EQ(some[1].size, 5);
  EXPECT_EQ(some[2].alias, "LONGFI~1.TXT");
}

TEST(Delete, RemovesOneFileAndNothingElse) {
  TempDir t;
  t.Write("target.txt", "keep");
  ASSERT_EQ(symlink(t.At("target.txt").c_str(), t.At("link.txt").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", t.At("dangling").c_str()), 0);
  EXPECT_TRUE(plat::DeleteFile("LINK.TXT"));
  EXPECT_FALSE(t.Has("link.txt"));
  EXPECT_EQ(t.Read("target.txt"), "keep");
  EXPECT_TRUE(plat::DeleteFile("dangling"));
  EXPECT_FALSE(t.Has("dangling"));

  EXPECT_TRUE(plat::DeleteFile("missing.txt"));
  EXPECT_FALSE(plat::DeleteFile("*.txt"));
  EXPECT_FALSE(plat::DeleteFile("target.tx?"));
  EXPECT_TRUE(t.Has("target.txt"));
  t.MakeDir("dir");
  EXPECT_FALSE(plat::DeleteFile("DIR"));
  EXPECT_TRUE(t.Has("dir"));
  EXPECT_TRUE(plat::DeleteFile("TARGET.TXT"));
  EXPECT_FALSE(t.Has("target.txt"));
}

TEST(Rename, NeverReplacesAnExistingName) {
  TempDir t;
  t.Write("a.txt", "A");
  t.Write("b.txt", "B");
  EXPECT_FALSE(plat::RenameFile("a.txt", "B.TXT"));
  EXPECT_EQ(t.Read("a.txt"), "A");
  EXPECT_EQ(t.Read("b.txt"), "B");
  EXPECT_FALSE(plat::RenameFile("missing.txt", "c.txt"));
  EXPECT_FALSE(t.Has("c.txt"));
  EXPECT_TRUE(plat::RenameFile("A.TXT", "c.txt"));
  EXPECT_FALSE(t.Has("a.txt"));
  EXPECT_EQ(t.Read("c.txt"), "A");
  // A change of case only renames the file to the new spelling.
  EXPECT_TRUE(plat::RenameFile("c.txt", "C.TXT"));
  EXPECT_TRUE(t.Has("C.TXT"));
  EXPECT_FALSE(t.Has("c.txt"));
  EXPECT_FALSE(plat::RenameFile("C.TXT", "C.TXT"));
  t.MakeDir("sub");
  EXPECT_TRUE(plat::RenameFile("C.TXT", "SUB\\moved.txt"));
  EXPECT_EQ(t.Read("sub/moved.txt"), "A");
}

TEST(Attributes, ReadOnlyIsTheOwnersWritePermission) {
  TempDir t;
  t.Write("f.txt", "x");
  chmod(t.At("f.txt").c_str(), 0444);
  EXPECT_EQ(plat::GetAttributes("F.TXT") & plat::kReadOnly, plat::kReadOnly);
  EXPECT_TRUE(plat::SetAttributes("F.TXT", 0));
  struct stat st {};
  ASSERT_EQ(stat(t.At("f.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  EXPECT_EQ(plat::GetAttributes("F.TXT") & plat::kReadOnly, 0u);
  EXPECT_TRUE(plat::SetAttributes("F.TXT", plat::kReadOnly));
  ASSERT_EQ(stat(t.At("f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
  t.MakeDir("d");
  EXPECT_EQ(plat::GetAttributes("D") & plat::kDirectory, plat::kDirectory);
  EXPECT_EQ(plat::GetAttributes("missing"), 0u);
  EXPECT_EQ(plat::LastFileError(), plat::FileError::NotFound);
}

TEST(Attributes, HiddenSystemArchiveInAnExtendedAttribute) {
  TempDir t;
  t.Write("f.txt", "x");
  t.Write(".dot", "x");
  EXPECT_EQ(plat::GetAttributes(".dot") & plat::kHidden, plat::kHidden);
  EXPECT_FALSE(plat::SetAttributes(".dot", 0));  // a leading "." stays hidden
  bool supported = setxattr(t.At("f.txt").c_str(), "user.probe", "1", 1, 0) == 0;
  unsigned hsa = plat::kHidden | plat::kSystem | plat::kArchive;
  if (!supported) {
    EXPECT_FALSE(plat::SetAttributes("f.txt", hsa));
    EXPECT_TRUE(plat::SetAttributes("f.txt", 0));
    GTEST_SKIP() << "no user extended attributes in " << t.Path();
  }
  EXPECT_TRUE(plat::SetAttributes("F.TXT", hsa | plat::kReadOnly));
  EXPECT_EQ(plat::GetAttributes("f.txt"), hsa | plat::kReadOnly);
  EXPECT_TRUE(plat::SetAttributes("F.TXT", plat::kArchive));
  EXPECT_EQ(plat::GetAttributes("f.txt"), plat::kArchive);
  std::vector<plat::DirEntry> list = plat::ListDirectory(".");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].attributes, plat::kArchive);
  EXPECT_TRUE(plat::SetAttributes("F.TXT", 0));
  EXPECT_EQ(plat::GetAttributes("f.txt"), 0u);
}

}  // namespace

TEST(Paths, FindEntryGivesTheEntrysOwnSpellingAliasSizeAndTime) {
  TempDir t;
  t.Write("README.md", "12345");
  t.Write("longfilename1.txt", "a");
  t.Write("longfilename2.txt", "bb");
  std::optional<plat::DirEntry> e = plat::FindEntry("Readme.md");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->longName, "README.md");
  EXPECT_EQ(e->alias, "README.MD");
  EXPECT_EQ(e->size, 5);
  EXPECT_GT(e->modified, 0);
  e = plat::FindEntry("LONGFI~2.TXT");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->longName, "longfilename2.txt");
  EXPECT_EQ(e->size, 2);
  EXPECT_FALSE(plat::FindEntry("missing.txt"));
  EXPECT_FALSE(plat::FindEntry("nul"));
}
