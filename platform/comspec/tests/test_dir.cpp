// dir and attrib end to end: listings that the interpreter writes from a real directory
// tree, in every layout, read back by the shared listing reader.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "shared/listing.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

namespace {

// Seconds since the epoch of a local date and time.
int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// Columns 24-39 of a DirEntryLine for a time stamp: "yyyy-mm-dd hh:mm", the hour
// blank-padded.
std::string StampColumns(int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %2d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min);
  return buf;
}

void SetTime(const fs::path& p, int64_t seconds) {
  struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// One entry as the reader returns it.
struct Read {
  std::string name;
  int32_t size = 0;
  std::string line;
};

// The current directory moved into the sandbox while the reader runs in this process.
using InDir = suite_testing::EnterFolder;

std::vector<Read> ReadListing(const Sandbox& box, const std::string& listName, bool wantDirs,
                              std::string& header) {
  InDir in(box.Dir());
  std::vector<Read> out;
  std::string name, line, spec = "*.*";
  int16_t fileNo = 0;
  int32_t size = 0;
  while (true) {
    NextDirEntryPrepared(listName, name, line, header, spec, fileNo, size, wantDirs);
    if (name.empty()) break;
    out.push_back({name, size, line});
  }
  plat::Close(fileNo);
  return out;
}

std::vector<std::string> Names(const std::vector<Read>& entries) {
  std::vector<std::string> out;
  for (const Read& r : entries) out.push_back(r.name);
  return out;
}

// A parent directory of the test's own for the sandbox. Its name fits 8.3, so its alias is
// its name, and no sibling that other tests create or remove beside the sandbox can change
// the sandbox's alias while a listing is made and read.
class OwnTempDir {
 public:
  OwnTempDir() {
    path_ = fs::temp_directory_path() / ("dl" + std::to_string(getpid() % 1000000));
    fs::create_directories(path_);
    const char* old = std::getenv("TMPDIR");
    if (old != nullptr) old_ = old;
    hadOld_ = old != nullptr;
    setenv("TMPDIR", path_.c_str(), 1);
  }
  ~OwnTempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  OwnTempDir(const OwnTempDir&) = delete;
  OwnTempDir& operator=(const OwnTempDir&) = delete;
  /// Puts TMPDIR back once the sandbox is made.
  void Restore() const {
    if (hadOld_)
      setenv("TMPDIR", old_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  fs::path path_;
  std::string old_;
  bool hadOld_ = false;
};

// The fixture tree: long names, names that share their first six characters, an empty
// file, hidden and system files and a hidden directory, the suite's work files, names
// that no listing may show as they are, time stamps outside what a listing can show, a
// file too large for 32 bits, and subdirectories.
class DirTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_.Restore();
    box_.Write("a.txt", "first file");
    box_.Write("Long File Name.txt", std::string(100, 'L'));
    box_.Write("longfile two.txt", std::string(200, '2'));
    box_.Write("longfilethree.txt", std::string(300, '3'));
    box_.Write("empty.txt", "");
    box_.Write("hidden.txt", "hidden");
    box_.Write("system.sys", "system");
    box_.Write("hidsys.dat", "hidden and system");
    box_.Write(".dotfile", "dot");
    box_.Write("dexc.dx3", "exclusion listing");
    box_.Write("a:b.txt", "colon");
    box_.Write("ctl\x01.txt", "control");
    box_.Write("x<dir>.txt", "mark");
    box_.Write("old.txt", "from 1975");
    box_.Write("new.txt", "from 2090");
    box_.Write("sub/inner.txt", "inner");
    box_.Write("Sub Dir Long/deep.bas", "deep");
    box_.Write("secret/key.txt", "key");
    SetTime(box_.Dir() / "old.txt", LocalTime(1975, 6, 15, 12, 0));
    SetTime(box_.Dir() / "new.txt", LocalTime(2090, 1, 1, 12, 0));
    SetTime(box_.Dir() / "a.txt", LocalTime(1994, 5, 31, 18, 22));
    SetTime(box_.Dir() / "Long File Name.txt", LocalTime(2003, 1, 2, 0, 15));
    SetTime(box_.Dir() / "longfile two.txt", LocalTime(1999, 12, 31, 12, 5));
    {
      std::string big = (box_.Dir() / "big.iso").string();
      FILE* f = std::fopen(big.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
      ASSERT_EQ(truncate(big.c_str(), int64_t{5} << 30), 0);  // sparse, 5 GiB
    }
    for (const char* cmd : {"attrib +h hidden.txt", "attrib +s system.sys", "attrib +h +s hidsys.dat",
                            "attrib +h secret"})
      ASSERT_EQ(box_.Run(cmd).status, 0) << cmd;
  }

  RunResult Dir(const std::string& format, const std::string& command) {
    box_.SetEnv("DOS_DIRFORMAT", format);
    return box_.Run(command);
  }

  int64_t SizeOf(const std::string& name) { return static_cast<int64_t>(fs::file_size(box_.Dir() / name)); }
  int64_t MTimeOf(const std::string& name) {
    struct stat st {};
    stat((box_.Dir() / name).c_str(), &st);
    return st.st_mtim.tv_sec;
  }

  OwnTempDir tmp_;
  Sandbox box_;
};

// The files the reader must return, in order, with the long names they stand for.
struct Expected {
  std::string alias;     // as the reader returns it
  std::string longName;  // the file it names
};
const std::vector<Expected> kFiles = {
    {"A.txt", "a.txt"},
    {"A_b~1.txt", "a:b.txt"},
    {"Big.iso", "big.iso"},
    {"Ctl_~1.txt", "ctl\x01.txt"},
    {"Longfi~1.txt", "Long File Name.txt"},
    {"Longfi~2.txt", "longfile two.txt"},
    {"Longfi~3.txt", "longfilethree.txt"},
    {"New.txt", "new.txt"},
    {"Old.txt", "old.txt"},
    {"X_dir_~1.txt", "x<dir>.txt"},
};

class EveryFormat : public DirTree, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryFormat, ReaderReturnsExactlyTheListedFiles) {
  RunResult r = Dir(GetParam(), "dir *.* > dsrc.dir");
  ASSERT_EQ(r.status, 0) << r.output;
  std::string header;
  std::vector<Read> got = ReadListing(box_, "dsrc.dir", false, header);

  // The header names the sandbox by its aliases.
  EXPECT_EQ(fs::path(plat::HostPath(header)), fs::canonical(box_.Dir())) << header;

  ASSERT_EQ(got.size(), kFiles.size()) << ::testing::PrintToString(Names(got));
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    const Expected& e = kFiles[i];
    EXPECT_EQ(got[i].name, e.alias);
    int64_t size = SizeOf(e.longName);
    EXPECT_EQ(got[i].size, size > 2147483647 ? 2147483647 : size) << e.longName;
    ASSERT_EQ(got[i].line.size(), 39u) << got[i].line;
    std::string stamp = got[i].line.substr(23);
    if (e.longName == "old.txt")
      EXPECT_EQ(stamp, "1980-01-01  0:00");
    else if (e.longName == "new.txt")
      EXPECT_EQ(stamp, "2079-12-31 23:59");
    else
      EXPECT_EQ(stamp, StampColumns(MTimeOf(e.longName))) << e.longName;
  }
}

TEST_P(EveryFormat, AnAliasThatDirPrintedOpensTheFileItListed) {
  ASSERT_EQ(Dir(GetParam(), "dir > dsrc.dir").status, 0);
  std::string header;
  std::vector<Read> got = ReadListing(box_, "dsrc.dir", false, header);
  ASSERT_EQ(got.size(), kFiles.size());
  InDir in(box_.Dir());
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    if (kFiles[i].longName == "big.iso") continue;  // refused by the 32-bit file services
    for (const std::string& path : {got[i].name, header + got[i].name}) {
      int no = plat::FreeFileNumber();
      ASSERT_TRUE(plat::Open(no, path, plat::OpenMode::BinaryReadOnly)) << path;
      std::string bytes = plat::ReadBlock(no, 1, plat::FileLength(no));
      plat::Close(no);
      EXPECT_EQ(bytes, box_.Read(kFiles[i].longName)) << path;
    }
  }
}

TEST_P(EveryFormat, DirectoriesComeOnlyWhenAskedAndNeverTheDotEntries) {
  ASSERT_EQ(Dir(GetParam(), "dir > dsrc.dir").status, 0);
  std::string header;
  std::vector<Read> got = ReadListing(box_, "dsrc.dir", true, header);
  std::vector<std::string> dirs;
  for (const Read& r : got)
    if (r.size == -1) dirs.push_back(r.name);
  EXPECT_EQ(dirs, (std::vector<std::string>{"Sub", "Subdir~1"})) << box_.Read("dsrc.dir");
  EXPECT_EQ(got.size(), kFiles.size() + 2);
  // The dot entries are in the listing, as the original writes them.
  std::string text = box_.Read("dsrc.dir");
  EXPECT_NE(text.find("\r\n.      "), std::string::npos);
  EXPECT_NE(text.find("\r\n..     "), std::string::npos);
}

TEST_P(EveryFormat, AttributeSwitchesSelectTheEntries) {
  struct Case {
    const char* command;
    std::vector<std::string> names;  // as the reader returns them, directories wanted
  };
  const std::vector<Case> cases = {
      {"dir *.* /ad > x.lst", {"Secret", "Sub", "Subdir~1"}},
      {"dir *.* /ah > x.lst", {"Dotfil~1", "Hidden.txt", "Hidsys.dat", "Secret"}},
      {"dir *.*/as > x.lst", {"Hidsys.dat", "System.sys"}},
      {"dir /AH/AS > x.lst", {"Hidsys.dat", "System.sys"}},
      {"dir *.dat /ah > x.lst", {"Hidsys.dat"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Dir(GetParam(), c.command).status, 0) << c.command;
    std::string header;
    std::vector<std::string> names;
    for (const std::string& n : Names(ReadListing(box_, "x.lst", true, header)))
      if (n != "Comspe~1.log" && n != "Screen~1" && n != "Stdout~1") names.push_back(n);  // the sandbox's
    EXPECT_EQ(names, c.names) << c.command;
    std::string text = box_.Read("x.lst");
    bool dirsOnly = std::string(c.command).find("/ad") != std::string::npos;
    EXPECT_EQ(text.find("\r\n..  ") != std::string::npos, dirsOnly) << c.command;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat, ::testing::Values("win9x", "dos6", "dos5"));

// The line of one entry in the raw listing.
std::string LineOf(const std::string& text, const std::string& start) {
  for (const std::string& l : Lines(text))
    if (l.compare(0, start.size(), start) == 0) return l;
  return "";
}

TEST_F(DirTree, WritesTheColumnsOfEachLayout) {
  std::string a = "A        TXT";
  ASSERT_EQ(Dir("win9x", "dir > w.lst").status, 0);
  ASSERT_EQ(Dir("dos6", "dir > s.lst").status, 0);
  ASSERT_EQ(Dir("dos5", "dir > f.lst").status, 0);
  EXPECT_EQ(LineOf(box_.Read("w.lst"), a), a + "            10 05-31-94  6:22p a.txt");
  EXPECT_EQ(LineOf(box_.Read("s.lst"), a), a + "            10 05-31-94   6:22p");
  EXPECT_EQ(LineOf(box_.Read("f.lst"), a), a + "        10 05-31-94   6:22p");

  std::string w = box_.Read("w.lst");
  EXPECT_EQ(LineOf(w, "LONGFI~1 TXT"), "LONGFI~1 TXT           100 01-02-03 12:15a Long File Name.txt");
  EXPECT_EQ(LineOf(w, "LONGFI~2 TXT"), "LONGFI~2 TXT           200 12-31-99 12:05p longfile two.txt");
  EXPECT_EQ(LineOf(w, "OLD      TXT"), "OLD      TXT             9 01-01-80 12:00a old.txt");
  // Sizes beyond 32 bits are never listed by their low 32 bits.
  EXPECT_EQ(LineOf(w, "BIG      ISO").substr(12, 14), " 4,294,967,295");
  EXPECT_EQ(LineOf(box_.Read("f.lst"), "BIG      ISO").substr(12, 10), "4294967295");
  // Names that a reader could misread are listed by their alias alone.
  EXPECT_EQ(LineOf(w, "A_B~1    TXT").substr(42), " A_B~1.TXT");
  EXPECT_EQ(LineOf(w, "CTL_~1   TXT").substr(42), " CTL_~1.TXT");
  EXPECT_EQ(LineOf(w, "X_DIR_~1 TXT").substr(42), " X_DIR_~1.TXT");
  for (const std::string& l : Lines(w)) {
    if (l.find(" Directory of ") == std::string::npos) {
      EXPECT_LE(std::count(l.begin(), l.end(), ':'), 1) << l;
    }
  }
  EXPECT_EQ(w.find('\x01'), std::string::npos);
  EXPECT_EQ(w.find("x<dir>"), std::string::npos);
  // Directories.
  EXPECT_EQ(LineOf(w, "SUBDIR~1").substr(12, 14), "   <DIR>      ");
  EXPECT_EQ(LineOf(box_.Read("f.lst"), "SUBDIR~1").substr(12, 10), " <DIR>    ");
  EXPECT_EQ(LineOf(w, "SUBDIR~1").substr(42), " Sub Dir Long");

  // Header, summary and line ends.
  for (const char* name : {"w.lst", "s.lst", "f.lst"}) {
    std::string text = box_.Read(name);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name;
    std::string bare = text;
    for (std::size_t p = bare.find("\r\n"); p != std::string::npos; p = bare.find("\r\n", p)) bare.erase(p, 2);
    EXPECT_EQ(bare.find_first_of("\r\n"), std::string::npos) << name;
    std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Volume in drive C has no label");
    EXPECT_EQ(lines[2].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(lines[3].substr(0, 17), " Directory of C:\\");
    EXPECT_NE(text.find(" file(s)"), std::string::npos);
    EXPECT_NE(text.find(" bytes free\r\n"), std::string::npos);
  }
  // The files shown; w.lst takes its name only once its listing is complete.
  EXPECT_NE(w.find("\r\n        12 file(s) "), std::string::npos) << w;
  EXPECT_NE(w.find("         4 dir(s) "), std::string::npos);         // ., .., sub, Sub Dir Long
}

TEST_F(DirTree, SpecificationsNameFilesAndDirectories) {
  struct Case {
    const char* command;
    std::vector<std::string> names;  // files, directories wanted
    const char* headerEnd;           // the listed directory's last component
  };
  const std::vector<Case> cases = {
      {"dir sub > x.lst", {"Inner.txt"}, "\\SUB"},
      {"dir sub\\ > x.lst", {"Inner.txt"}, "\\SUB"},
      {"dir SUB\\*.TXT > x.lst", {"Inner.txt"}, "\\SUB"},
      {"dir \"sub dir long\" > x.lst", {"Deep.bas"}, "\\SUBDIR~1"},
      {"dir subdir~1\\*.bas > x.lst", {"Deep.bas"}, "\\SUBDIR~1"},
      {"dir sub\\..\\sub\\. > x.lst", {"Inner.txt"}, "\\SUB"},
      {"dir a > x.lst", {"A.txt"}, nullptr},
      {"dir longfi~2.txt > x.lst", {"Longfi~2.txt"}, nullptr},
      {"dir \"LONG FILE NAME.TXT\" > x.lst", {"Longfi~1.txt"}, nullptr},
      {"dir longfile*.txt > x.lst", {"Longfi~2.txt", "Longfi~3.txt"}, nullptr},
      {"dir *.iso > x.lst", {"Big.iso"}, nullptr},
      {"dir s*. > x.lst", {"Sub", "Subdir~1"}, nullptr},
  };
  for (const Case& c : cases) {
    RunResult r = Dir("win9x", c.command);
    EXPECT_EQ(r.status, 0) << c.command;
    std::string header;
    EXPECT_EQ(Names(ReadListing(box_, "x.lst", true, header)), c.names) << c.command;
    if (c.headerEnd) {
      std::string line = LineOf(box_.Read("x.lst"), " Directory of ");
      EXPECT_TRUE(line.ends_with(c.headerEnd)) << c.command << ": " << line;
    }
  }
}

TEST_F(DirTree, ReportsWhatItCannotList) {
  struct Case {
    const char* command;
    const char* message;
    bool header;  // whether a " Directory of " line names a directory
  };
  const std::vector<Case> cases = {
      {"dir *.xyz > x.lst", "File not found", true},
      {"dir hidden.txt > x.lst", "File not found", true},
      {"dir *.xyz /s > x.lst", "File not found", false},
      {"dir nope\\*.* > x.lst", "Path not found", false},
      {"dir q:\\ > x.lst", "Invalid drive specification", false},
      {"dir /w > x.lst", "Invalid switch - /w", false},
  };
  for (const Case& c : cases) {
    RunResult r = Dir("win9x", c.command);
    EXPECT_EQ(r.status, 1) << c.command;
    std::string text = box_.Read("x.lst");
    std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty()) << c.command;
    EXPECT_EQ(lines.back(), c.message) << c.command;
    EXPECT_EQ(text.find(" Directory of ") != std::string::npos, c.header) << c.command;
    std::string header = "stale";
    EXPECT_TRUE(ReadListing(box_, "x.lst", true, header).empty()) << c.command;
    EXPECT_EQ(header.empty(), !c.header) << c.command;
  }
}

TEST_F(DirTree, RecursiveListingsGiveEachDirectoryItsHeader) {
  for (const char* format : {"win9x", "dos6", "dos5"}) {
    ASSERT_EQ(Dir(format, "dir *.txt /s > x1.tx1").status, 0) << format;
    ASSERT_EQ(Dir(format, "dir *.bas /s >> x1.tx1").status, 0) << format;
    // Read as the path converters read it: a header sets the directory, the entry lines
    // that follow belong to it.
    std::vector<std::string> headers;
    std::map<std::string, int32_t> files;  // DOS path -> size
    std::string dir;
    for (std::string line : Lines(box_.Read("x1.tx1"))) {
      std::string header = line;
      DirHeaderPath(header);
      if (!header.empty()) {
        dir = header;
        headers.push_back(line);
        continue;
      }
      if (line.find("<DIR>") != std::string::npos) continue;
      NormalizeDirLine(line);
      if (line.empty()) continue;
      std::string name;
      DirLineName(name, line);
      files[dir + name] = std::stoi(line.substr(12, 10));
    }
    ASSERT_EQ(headers.size(), 3u) << format;  // the tree and sub for *.txt, Sub Dir Long for *.bas
    EXPECT_TRUE(headers[1].ends_with("\\SUB")) << headers[1];
    EXPECT_TRUE(headers[2].ends_with("\\SUBDIR~1")) << headers[2];
    InDir in(box_.Dir());
    std::map<std::string, std::string> longNames;
    for (const auto& [path, size] : files) {
      std::string host = plat::HostPath(path);
      ASSERT_TRUE(fs::exists(host)) << path;
      EXPECT_EQ(fs::file_size(host), static_cast<uintmax_t>(size)) << path;
      longNames[fs::path(host).filename().string()] = path;
    }
    for (const char* name : {"inner.txt", "deep.bas", "a.txt", "empty.txt", "Long File Name.txt"})
      EXPECT_TRUE(longNames.contains(name)) << format << " " << name;
    EXPECT_FALSE(longNames.contains("key.txt")) << "the hidden directory is not entered " << format;
    std::string text = box_.Read("x1.tx1");
    EXPECT_NE(text.find("\r\nTotal files listed:\r\n"), std::string::npos) << format;
  }
}

TEST_F(DirTree, AttribChangesWhatDirShows) {
  struct Step {
    const char* command;
    const char* listing;             // dir command run after it
    std::vector<std::string> names;  // what the reader then returns, directories wanted
  };
  const std::vector<Step> steps = {
      {"attrib +h a.txt", "dir *.txt > x.lst",
       {"A_b~1.txt", "Ctl_~1.txt", "Longfi~1.txt", "Longfi~2.txt", "Longfi~3.txt", "New.txt", "Old.txt", "X_dir_~1.txt"}},
      {"attrib -h a.txt", "dir a*.txt > x.lst", {"A.txt", "A_b~1.txt"}},
      {"attrib +s +h a.txt", "dir a*.* /as > x.lst", {"A.txt"}},
      {"attrib -s a.txt", "dir a*.* /ah > x.lst", {"A.txt"}},
      {"attrib -h -s -a -r a.txt", "dir a*.* /ah > x.lst", {}},
      {"attrib -h secret", "dir s* > x.lst", {"Secret", "Sub", "Subdir~1"}},
      {"attrib +h \"Sub Dir Long\"", "dir s* /ad > x.lst", {"Secret", "Sub", "Subdir~1"}},
      {"attrib +h \"Sub Dir Long\"", "dir s* > x.lst", {"Secret", "Sub"}},
      {"attrib -a -r -s -h hidsys.dat", "dir h* > x.lst", {"Hidsys.dat"}},
  };
  for (const Step& s : steps) {
    RunResult r = Dir("win9x", s.command);
    EXPECT_EQ(r.status, 0) << s.command << ": " << r.output;
    Dir("win9x", s.listing);
    std::string header;
    EXPECT_EQ(Names(ReadListing(box_, "x.lst", true, header)), s.names) << s.command;
  }
}

TEST_F(DirTree, AttribSetsEachAttribute) {
  InDir in(box_.Dir());
  struct Case {
    const char* command;
    const char* path;
    unsigned set, clear;
  };
  const std::vector<Case> cases = {
      {"attrib +r a.txt", "a.txt", plat::kReadOnly, 0},
      {"attrib -r a.txt", "a.txt", 0, plat::kReadOnly},
      {"attrib +a a.txt", "a.txt", plat::kArchive, 0},
      {"attrib -a a.txt", "a.txt", 0, plat::kArchive},
      {"attrib +r +h +s +a LONGFI~2.TXT", "longfile two.txt", plat::kReadOnly | plat::kHidden | plat::kSystem | plat::kArchive, 0},
      {"attrib -r -h -s -a LONGFI~2.TXT", "longfile two.txt", 0, plat::kReadOnly | plat::kHidden | plat::kSystem | plat::kArchive},
      {"attrib +r sub", "sub", plat::kReadOnly, 0},
      {"attrib -r sub", "sub", 0, plat::kReadOnly},
      {"attrib +s *.txt", "old.txt", plat::kSystem, 0},
      {"attrib -s *.txt", "old.txt", 0, plat::kSystem},
  };
  for (const Case& c : cases) {
    RunResult r = box_.Run(c.command);
    EXPECT_EQ(r.status, 0) << c.command << ": " << r.output;
    unsigned a = plat::GetAttributes(c.path);
    EXPECT_EQ(a & c.set, c.set) << c.command;
    EXPECT_EQ(a & c.clear, 0u) << c.command;
  }
  // The read-only mark is the owner's write permission.
  ASSERT_EQ(box_.Run("attrib +r a.txt").status, 0);
  EXPECT_EQ(fs::status(box_.Dir() / "a.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  RunResult shown = box_.Run("attrib a.txt");
  EXPECT_EQ(shown.output.substr(0, 13), "       R     ") << shown.output;
  ASSERT_EQ(box_.Run("attrib -r a.txt").status, 0);
  EXPECT_NE(fs::status(box_.Dir() / "a.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

// An ordinary user may change the attributes of a file of their own, read-only or not:
// the stored marks change while the file can be written.
TEST_F(DirTree, AttribSetsEachAttributeForAnOrdinaryUser) {
  if (!box_.RunUnprivileged()) GTEST_SKIP() << "no unprivileged user can reach the programs";
  ASSERT_EQ(box_.Run("echo mine > own.txt").status, 0);
  InDir in(box_.Dir());
  struct Case {
    const char* command;
    unsigned set, clear;
  } cases[] = {
      {"attrib +r +h own.txt", plat::kReadOnly | plat::kHidden, 0},
      {"attrib +s own.txt", plat::kReadOnly | plat::kHidden | plat::kSystem, 0},
      {"attrib -h own.txt", plat::kReadOnly | plat::kSystem, plat::kHidden},
      {"attrib +r own.txt", plat::kReadOnly | plat::kSystem, plat::kHidden},
      {"attrib -r -s +a own.txt", plat::kArchive, plat::kReadOnly | plat::kSystem},
      {"attrib -a own.txt", 0, plat::kReadOnly | plat::kHidden | plat::kSystem | plat::kArchive},
  };
  for (const Case& c : cases) {
    RunResult r = box_.Run(std::string(c.command) + " > x.out");
    EXPECT_EQ(r.status, 0) << c.command << ": " << box_.Read("x.out");
    const unsigned a = plat::GetAttributes("own.txt");
    EXPECT_EQ(a & c.set, c.set) << c.command;
    EXPECT_EQ(a & c.clear, 0u) << c.command;
  }
}

TEST_F(DirTree, AttribReportsWhatItCannotDo) {
  struct Case {
    const char* command;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"attrib +h nope.txt", "File not found - nope.txt"},
      {"attrib +h *.xyz", "File not found - *.xyz"},
      {"attrib +x a.txt", "Invalid switch - +x"},
      {"attrib -h .dotfile", "Unable to change attributes - .DOTFILE"},
  };
  for (const Case& c : cases) {
    box_.Run(std::string(c.command) + " > x.out");
    std::vector<std::string> lines = Lines(box_.Read("x.out"));
    ASSERT_FALSE(lines.empty()) << c.command;
    EXPECT_EQ(lines.back(), c.message) << c.command;
  }
}

}  // namespace

namespace {

// The reader's own first call runs the interpreter, as the search tools use it.
class ReaderRunsDir : public DirTree {
 protected:
  void SetUp() override {
    DirTree::SetUp();
    setenv("COMSPEC", suite_testing::ProgramPath("comspec").c_str(), 1);
    setenv("DOS_SCREEN", (box_.Dir() / ".screen").c_str(), 1);
    setenv("DOS_KEYS", "", 1);
    setenv("DOS_DIRFORMAT", "win9x", 1);
  }
  void TearDown() override {
    for (const char* name : {"COMSPEC", "DOS_SCREEN", "DOS_KEYS", "DOS_DIRFORMAT"}) unsetenv(name);
  }
  std::vector<std::string> ReadAll(std::string spec, std::string& header) {
    InDir in(box_.Dir());
    std::vector<std::string> out;
    std::string name, line;
    int16_t fileNo = 0;
    int32_t size = 0;
    while (true) {
      NextDirEntry("dsrc.dir", name, line, header, spec, fileNo, size, false);
      EXPECT_TRUE(spec.empty());
      if (name.empty()) break;
      out.push_back(name);
    }
    plat::Close(fileNo);
    return out;
  }
};

TEST_F(ReaderRunsDir, ListsTheSpecificationAndSkipsItsOwnListing) {
  std::string header;
  EXPECT_EQ(ReadAll("*.txt", header), (std::vector<std::string>{"A.txt", "A_b~1.txt", "Ctl_~1.txt", "Longfi~1.txt",
                                                                "Longfi~2.txt", "Longfi~3.txt", "New.txt", "Old.txt",
                                                                "X_dir_~1.txt"}));
  EXPECT_EQ(fs::path(plat::HostPath(header)), fs::canonical(box_.Dir())) << header;
  EXPECT_EQ(ReadAll("sub\\*.*", header), (std::vector<std::string>{"Inner.txt"}));
  EXPECT_TRUE(header.ends_with("\\Sub\\")) << header;
}

TEST_F(ReaderRunsDir, ALeftOverListingNeverStandsInForANewOne) {
  box_.Write("dsrc.dir", " Directory of C:\\OLD\r\n\r\nSTALE    TXT            99 01-01-99 12:00a stale.txt\r\n");
  std::string header = "x";
  // A command line over 122 characters is refused whole: no listing is written.
  EXPECT_TRUE(ReadAll(std::string(130, 'a') + ".txt", header).empty());
  EXPECT_EQ(header, "");
  EXPECT_FALSE(box_.Exists("dsrc.dir"));
}

}  // namespace

namespace {

// The hidden-file restorer's level listing: directories, hidden files and system files
// listed into one file, sorted on their first 40 characters and thinned of lines whose
// first 20 characters repeat, then read with directories wanted.
TEST_F(DirTree, TheRestorersLevelListingReadsBackSortedAndThinned) {
  for (const char* tool : {"kvol", "flob"})
    if (!fs::exists(suite_testing::ProgramPath(tool))) GTEST_SKIP() << tool << " not built";
  for (const char* format : {"win9x", "dos6", "dos5"}) {
    box_.SetEnv("DOS_DIRFORMAT", format);
    for (const char* cmd : {"dir *.* /ad >  dsrc00.dir", "dir *.* /ah >> dsrc00.dir", "dir *.* /as >> dsrc00.dir",
                            "kvol dsrc00.dir/NO > nul", "del dsrc00.dir > nul", "ren dsrc00.out dsrc00.dir > nul",
                            "flob dsrc00.dir 0 20 /N > nul", "del dsrc00.dir > nul",
                            "ren dsrc00.out dsrc00.dir > nul"})
      box_.Run(cmd);
    std::string header;
    std::vector<std::string> names;
    for (const std::string& n : Names(ReadListing(box_, "dsrc00.dir", true, header)))
      if (n != "Comspe~1.log" && n != "Screen~1" && n != "Stdout~1") names.push_back(n);  // the sandbox's
    EXPECT_EQ(names, (std::vector<std::string>{"Dotfil~1", "Hidden.txt", "Hidsys.dat", "Secret", "Sub",
                                               "Subdir~1", "System.sys"}))
        << format << "\n" << box_.Read("dsrc00.dir");
    EXPECT_EQ(fs::path(plat::HostPath(header)), fs::canonical(box_.Dir())) << header;
    box_.Run("del dsrc00.dir");
  }
}

}  // namespace

namespace {

// Long names that a reader would misread (its long-name column is trimmed, and a ":", a
// "\", "<" or a line end would be taken for something else) stand there by their alias.
TEST(DirLongNames, AMisreadableLongNameIsListedByItsAlias) {
  OwnTempDir tmp;
  Sandbox box;
  tmp.Restore();
  const std::vector<std::string> names = {" lead.txt", "trail.txt ", "back\\slash.txt", "pipe|x.txt",
                                          "star*.txt", "ask?.txt",   "quote\".txt",     "line\nend.txt",
                                          "del\x7f.txt"};
  for (const std::string& n : names) box.Write(n, "content of " + n);
  box.Write("fine name, (1) + [2].txt", "fine");
  ASSERT_EQ(box.Run("dir > x.lst").status, 0);
  std::string text = box.Read("x.lst");
  InDir in(box.Dir());
  int entries = 0;
  for (const std::string& line : Lines(text)) {
    std::string norm = line;
    NormalizeDirLine(norm);
    if (norm.empty() || line.find("<DIR>") != std::string::npos) continue;
    ++entries;
    // The long-name column as the directory manager takes it: from the time's colon + 4,
    // trimmed.
    std::size_t colon = line.rfind(':');
    std::string shown = line.substr(colon + 4);
    while (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
    std::string name;
    DirLineName(name, norm);
    int no = plat::FreeFileNumber();
    ASSERT_TRUE(plat::Open(no, shown, plat::OpenMode::BinaryReadOnly)) << line;
    std::string bytes = plat::ReadBlock(no, 1, plat::FileLength(no));
    plat::Close(no);
    ASSERT_TRUE(plat::Open(no, name, plat::OpenMode::BinaryReadOnly)) << line;
    EXPECT_EQ(plat::ReadBlock(no, 1, plat::FileLength(no)), bytes) << line;
    plat::Close(no);
    if (shown == "fine name, (1) + [2].txt") continue;
    EXPECT_EQ(shown.find_first_of(" \\|*?\"\n\x7f"), std::string::npos) << line;
    EXPECT_NE(shown.find('~'), std::string::npos) << "the alias stands there: " << line;
  }
  // and the fine name; x.lst takes its name only when the listing is complete
  EXPECT_EQ(entries, static_cast<int>(names.size()) + 1);
}

// A link back up the tree ends the descent of /s.
TEST(DirLinks, ALinkBackUpTheTreeIsNotFollowedForEver) {
  OwnTempDir tmp;
  Sandbox box;
  tmp.Restore();
  box.Write("sub/a.txt", "a");
  fs::create_directory_symlink("..", box.Dir() / "sub" / "up");
  RunResult r = box.Run("dir *.txt /s > x.lst");
  EXPECT_EQ(r.status, 0);
  std::string text = box.Read("x.lst");
  std::size_t headers = 0;
  for (const std::string& line : Lines(text))
    if (line.starts_with(" Directory of ")) ++headers;
  EXPECT_EQ(headers, 1u) << text;  // only sub holds a .txt file; the tree is listed once
}

// A tree listing reads of the entries whose names do not match only the folders: a folder
// reached through a link is entered as well, and a file that does not match is not shown.
TEST(DirLinks, AFolderReachedThroughALinkIsEnteredByATreeListing) {
  OwnTempDir tmp;
  Sandbox box;
  tmp.Restore();
  box.Write("tree/a.txt", "a");
  box.Write("tree/skip.dat", "s");
  box.Write("tree/plain/c.txt", "c");
  box.Write("elsewhere/b.txt", "b");
  fs::create_directory_symlink(box.Dir() / "elsewhere", box.Dir() / "tree" / "linked");
  RunResult r = box.Run("dir tree\\*.txt /s > x.lst");
  EXPECT_EQ(r.status, 0);
  std::string text = box.Read("x.lst");
  std::vector<std::string> headers;
  for (const std::string& line : Lines(text))
    if (line.starts_with(" Directory of ")) headers.push_back(line);
  ASSERT_EQ(headers.size(), 3u) << text;
  EXPECT_TRUE(headers[1].ends_with("\\LINKED")) << headers[1];
  EXPECT_TRUE(headers[2].ends_with("\\PLAIN")) << headers[2];
  for (const char* name : {"A        TXT", "B        TXT", "C        TXT"})
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  EXPECT_EQ(text.find("SKIP"), std::string::npos) << text;
}

// Entries share the date and time of their minute only where every second of it is one
// local minute: seconds apart, a minute apart, a day apart, an hour and four minutes
// apart and back, across both changes of daylight saving time, a change made at an odd
// second, and a zone whose offset is not whole minutes.
TEST(DirStamps, EachEntryShowsTheLocalMinuteOfItsOwnStamp) {
  struct Stamp {
    const char* name;
    int64_t utc;           // seconds since the epoch
    const char* columns;   // columns 28-42 of its line
  };
  struct Case {
    const char* tz;
    std::vector<Stamp> stamps;  // in name order
  };
  const std::vector<Case> cases = {
      {"UTC0",
       {{"a.txt", 1718446805, "06-15-24 10:20a"},   // 2024-06-15 10:20:05
        {"b.txt", 1718450645, "06-15-24 11:24a"},   // 64 minutes on
        {"c.txt", 1718446859, "06-15-24 10:20a"},   // back to the first minute, its last second
        {"d.txt", 1718446860, "06-15-24 10:21a"},   // the next minute
        {"e.txt", 1718533205, "06-16-24 10:20a"},   // the next day
        {"f.txt", 1718413200, "06-15-24  1:00a"},
        {"g.txt", 1718452800, "06-15-24 12:00p"}}},
      {"CET-1CEST,M3.5.0,M10.5.0/3",
       {{"a.txt", 1711846799, "03-31-24  1:59a"},   // the last second before summer time
        {"b.txt", 1711846800, "03-31-24  3:00a"},   // its first second
        {"c.txt", 1729990770, "10-27-24  2:59a"},   // the last minute of summer time
        {"d.txt", 1729990830, "10-27-24  2:00a"}}}, // the same hour again, in winter time
      {"ABC-1DEF,M3.5.0/2:00:30,M10.5.0/3",
       {{"a.txt", 1711846810, "03-31-24  2:00a"},   // one UTC minute, before the change
        {"b.txt", 1711846840, "03-31-24  3:00a"}}}, // and after it
      {"XXX-0:00:30",
       {{"a.txt", 1718446829, "06-15-24 10:20a"},   // local 10:20:59
        {"b.txt", 1718446830, "06-15-24 10:21a"}}}, // local 10:21:00, the same UTC minute
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.SetEnv("TZ", c.tz);
    for (const Stamp& s : c.stamps) {
      box.Write(s.name, "x");
      SetTime(box.Dir() / s.name, s.utc);
    }
    ASSERT_EQ(box.Run("dir *.txt > x.lst").status, 0) << c.tz;
    const std::string text = box.Read("x.lst");
    for (const Stamp& s : c.stamps) {
      std::string alias = s.name;
      alias = static_cast<char>(std::toupper(static_cast<unsigned char>(alias[0]))) + std::string(7, ' ') + " TXT";
      const std::string line = LineOf(text, alias);
      ASSERT_GE(line.size(), 42u) << c.tz << " " << s.name << "\n" << text;
      EXPECT_EQ(line.substr(27, 15), s.columns) << c.tz << " " << s.name;
    }
  }
}

}  // namespace

namespace {

// A drive's root: its header is "C:\" and it has no "." and ".." entries.
TEST_F(DirTree, TheRootOfADriveListsWithoutDotEntries) {
  box_.SetEnv("DOS_C", box_.Dir().string());
  for (const char* format : {"win9x", "dos6", "dos5"}) {
    for (const char* command : {"dir > x.lst", "dir c:\\ > x.lst", "dir ..\\*.* > x.lst", "dir \\sub\\.. > x.lst"}) {
      fs::remove(box_.Dir() / "x.lst");  // the listing before is no part of this one
      ASSERT_EQ(Dir(format, command).status, 0) << command;
      std::string text = box_.Read("x.lst");
      EXPECT_NE(text.find("\r\n Directory of C:\\\r\n"), std::string::npos) << command << "\n" << text;
      EXPECT_EQ(text.find("\r\n.  "), std::string::npos) << command;
      EXPECT_EQ(text.find("\r\n.. "), std::string::npos) << command;
      std::string header;
      std::vector<Read> got = ReadListing(box_, "x.lst", true, header);
      EXPECT_EQ(header, "C:\\") << command;
      EXPECT_EQ(got.size(), kFiles.size() + 2) << command;  // and sub, Sub Dir Long
    }
  }
}

}  // namespace

namespace {

// An alias is a file's own: a folder that comes beside another under the same first six
// characters, by a rename or made anew, takes the next number, so a listing made before
// the change still names the folder it listed.
TEST(DirAliases, ANewNameSharingAStemNeverTakesTheAliasOfAFolderThatWasThere) {
  struct Case {
    const char* what;
    std::function<void(Sandbox&)> change;
    const char* newcomer;
  };
  const Case cases[] = {
      {"renamed by another program",
       [](Sandbox& box) { fs::rename(box.Dir() / "staging", box.Dir() / "projectalpha"); }, "projectalpha"},
      {"renamed by ren", [](Sandbox& box) { ASSERT_EQ(box.Run("ren staging projectalpha").status, 0); },
       "projectalpha"},
      {"made anew", [](Sandbox& box) { box.Write("project aaa/B.txt", "new B\r\n"); }, "project aaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnTempDir tmp;
    Sandbox box;
    tmp.Restore();
    box.Write("projectbeta/B.txt", "beta's B\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a later creation time
    box.Write("staging/B.txt", "staging's B\r\n");
    ASSERT_EQ(box.Run("dir *.txt /s > before.lst").status, 0);
    std::string betaHeader;
    for (std::string line : Lines(box.Read("before.lst"))) {
      DirHeaderPathKeepCase(line);
      if (line.ends_with("\\PROJEC~1\\")) betaHeader = line;
    }
    ASSERT_FALSE(betaHeader.empty()) << box.Read("before.lst");

    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    c.change(box);

    // The path the listing gave still opens the listed folder's file.
    ASSERT_EQ(box.Run("type " + betaHeader + "B.TXT > got.txt").status, 0);
    EXPECT_EQ(box.Read("got.txt"), "beta's B\r\n");
    ASSERT_EQ(box.Run("dir > after.lst").status, 0);
    std::string after = box.Read("after.lst");
    std::map<std::string, std::string> shown;  // alias -> long name
    for (const std::string& line : Lines(after))
      if (line.starts_with("PROJEC~")) shown[line.substr(0, 8)] = line.substr(line.rfind(":") + 5);
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"PROJEC~1", "projectbeta"}, {"PROJEC~2", c.newcomer}}))
        << after;
    InDir in(box.Dir());
    EXPECT_EQ(plat::ExistingAlias("projectbeta"), "PROJEC~1");
    EXPECT_EQ(plat::ExistingAlias(c.newcomer), "PROJEC~2");
  }
}

}  // namespace

namespace {

// A file that copy writes over keeps its alias: the listing made before still opens it,
// and its neighbour under the same stem keeps its own.
TEST(DirAliases, AFileCopiedOverKeepsItsAlias) {
  OwnTempDir tmp;
  Sandbox box;
  tmp.Restore();
  box.Write("quarterly report.txt", "old report\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a later creation time
  box.Write("quarterly summary.txt", "summary\r\n");
  box.Write("new.txt", "new report\r\n");
  ASSERT_EQ(box.Run("dir quarte~1.txt > before.lst").status, 0);
  EXPECT_NE(box.Read("before.lst").find(" quarterly report.txt"), std::string::npos) << box.Read("before.lst");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_EQ(box.Run("copy new.txt \"quarterly report.txt\"").status, 0);
  EXPECT_EQ(box.Read("quarterly report.txt"), "new report\r\n");
  ASSERT_EQ(box.Run("type QUARTE~1.TXT > got.txt").status, 0);
  EXPECT_EQ(box.Read("got.txt"), "new report\r\n");
  ASSERT_EQ(box.Run("type QUARTE~2.TXT > got.txt").status, 0);
  EXPECT_EQ(box.Read("got.txt"), "summary\r\n");
}

}  // namespace
