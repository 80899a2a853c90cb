// TROVT and TROVB end to end, run through the interpreter in a scratch directory: the
// result bytes of the edge cases, both tools against a plain reference on random files,
// every message of the failure table with the file unchanged, the work file that is
// always new, links, permissions, and writes and renames made to fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using suite_testing::Crlf;
using suite_testing::ExpectMessage;

// The names in a folder of the sandbox, without the sandbox's own files.
std::vector<std::string> Names(const Sandbox& box, const std::string& folder = "") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(box.Dir() / folder)) {
    std::string name = e.path().filename().string();
    if (folder.empty() && name.front() == '.') continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------------------
// The plain reference: lines as the line input gives them (CR LF, LF or CR ends a line, a
// Ctrl-Z ends the input), written with CR LF; in each line, or over the whole file for the
// block tool, one pass from the left takes an occurrence wherever the search text begins
// and goes on after it.

char Fold(char c, bool caseSensitive) {
  return !caseSensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

std::string ReplacePlain(const std::string& in, std::string search, const std::string& replacement,
                         bool caseSensitive, bool overwrite) {
  for (char& c : search) c = Fold(c, caseSensitive);
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    bool hit = i + search.size() <= in.size();
    for (std::size_t k = 0; hit && k < search.size(); ++k) hit = Fold(in[i + k], caseSensitive) == search[k];
    if (!hit) {
      out += in[i++];
      continue;
    }
    out += replacement;
    if (overwrite) out += in.substr(i + replacement.size(), search.size() - replacement.size());
    i += search.size();
  }
  return out;
}

std::string LineReference(const std::string& bytes, const std::string& search, const std::string& replacement,
                          bool caseSensitive) {
  std::string out, line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != 0x1a; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      out += ReplacePlain(line, search, replacement, caseSensitive, false) + "\r\n";
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) out += ReplacePlain(line, search, replacement, caseSensitive, false) + "\r\n";
  return out;
}

// ---------------------------------------------------------------------------------------

TEST(Trovt, ReplacesInEveryLineAndWritesCrLf) {
  struct Case {
    std::string input, line, expected;
  } cases[] = {
      // The replacement is never searched again.
      {Crlf({"A xA", "A"}), "trovt f.txt A AA", Crlf({"AA xAA", "AA"})},
      // Without /C every case of the search text; the replacement as typed, the rest kept.
      {Crlf({"ABC Abc abc aBc end"}), "trovt f.txt abc xYz", Crlf({"xYz xYz xYz xYz end"})},
      {Crlf({"ABC Abc abc aBc end"}), "trovt f.txt abc xYz /C", Crlf({"ABC Abc xYz aBc end"})},
      {Crlf({"ABC Abc abc"}), "trovt f.txt ABC q /c", Crlf({"q Abc abc"})},
      // /Q: an empty quoted replacement deletes; a quoted search text with blanks.
      {Crlf({"one two one", "none"}), "trovt f.txt one \"\" /Q", Crlf({" two ", "n"})},
      {Crlf({"a big cat"}), "trovt f.txt \"big \" \"\" /Q", Crlf({"a cat"})},
      {Crlf({"a big cat"}), "trovt f.txt \"a big\" \"the small\" /Q", Crlf({"the small cat"})},
      // Without /Q the quotes are part of the texts.
      {Crlf({"say \"hi\" hi"}), "trovt f.txt \"hi\" bye", Crlf({"say bye hi"})},
      // Both options, in either order and case.
      {Crlf({"Big big"}), "trovt f.txt \"big\" \"\" /q/C", Crlf({"Big "})},
      // "//" stands for "/".
      {Crlf({"and/or a/b"}), "trovt f.txt and//or or", Crlf({"or a/b"})},
      // The last line without a line end gets one; text after a Ctrl-Z goes.
      {"x1\r\nx2", "trovt f.txt x y", Crlf({"y1", "y2"})},
      {"x1\r\nx2\x1ax3\r\n", "trovt f.txt x y", Crlf({"y1", "y2"})},
      // LF and CR alone end lines too.
      {"x1\nx2\rx3", "trovt f.txt x y", Crlf({"y1", "y2", "y3"})},
      // A file without an occurrence is rewritten all the same.
      {"no\nmatch", "trovt f.txt zzz y", Crlf({"no", "match"})},
      // An option read from the end of the line: a replacement ending in "//c" reads as /C.
      {Crlf({"abc ABC"}), "trovt f.txt abc x//c", Crlf({"x ABC"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.txt", c.input);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 0);
    ExpectMessage(r, "Process completed");
    EXPECT_EQ(r.screen.bells, 0);
    EXPECT_EQ(box.Read("f.txt"), c.expected);
    EXPECT_EQ(Names(box), std::vector<std::string>{"f.txt"});
  }
}

TEST(Trovb, ReplacesInPlaceAndKeepsTheLength) {
  std::string boundary(8192 + 300, '.');
  boundary.replace(8190, 5, "NEEDL");  // across the first boundary
  std::string boundaryOut = boundary;
  boundaryOut.replace(8190, 5, "pin  ");
  std::string shortLast(8192 + 40, '-');
  shortLast.replace(8192 - 1, 3, "abc");
  shortLast.replace(8192 + 37, 3, "ABC");  // the last bytes of a short last block
  std::string shortLastOut = shortLast;
  shortLastOut.replace(8192 - 1, 2, "XY");
  shortLastOut.replace(8192 + 37, 2, "XY");
  struct Case {
    std::string input, line, expected;
  } cases[] = {
      {"ABC abc", "trovb f.bin ABC XY", "XYC XYc"},
      {"ABC abc", "trovb f.bin abc XY /C", "ABC XYc"},
      {"AAAA", "trovb f.bin AA B", "BABA"},
      {"a\r\nb\r\n", "trovb f.bin A Z", "Z\r\nb\r\n"},
      {std::string("\0ab\0", 4), "trovb f.bin ab cd", std::string("\0cd\0", 4)},
      {boundary, "trovb f.bin needl \"pin  \" /Q", boundaryOut},
      {shortLast, "trovb f.bin abc XY", shortLastOut},
      // /Q takes the quotes only off a text longer than two characters: "" stays two quotes.
      {"ab ab", "trovb f.bin ab \"\" /Q", "\"\" \"\""},
      // An option read from the end of the line.
      {"ab AB", "trovb f.bin ab x//c", "xb AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.bin", c.input);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 0);
    ExpectMessage(r, "Process completed for: F.bin");
    EXPECT_EQ(box.Read("f.bin"), c.expected);
    EXPECT_EQ(Names(box), std::vector<std::string>{"f.bin"});
  }
}

TEST(Trovb, AFileWithoutAnOccurrenceIsNotWritten) {
  Sandbox box;
  box.Write("f.bin", "nothing to see");
  fs::last_write_time(box.Dir() / "f.bin", fs::file_time_type::clock::now() - std::chrono::hours(48));
  const auto before = fs::last_write_time(box.Dir() / "f.bin");
  EXPECT_EQ(box.Run("trovb f.bin zz y").status, 0);
  EXPECT_EQ(fs::last_write_time(box.Dir() / "f.bin"), before);
}

TEST(Trov, BothAgreeWithAPlainReferenceOnRandomFiles) {
  std::mt19937 rng(1231);
  const std::string alphabet = "xyXY\r\n ";
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const std::size_t m = 1 + rng() % 5;
    std::string search;
    for (std::size_t k = 0; k < m; ++k) search += alphabet[rng() % 4];
    const bool caseSensitive = round % 2 == 1;
    const std::string sameLength = std::string(m, 'q');
    const std::string shorter = std::string(rng() % m, 'r');
    const std::size_t size = 100 + rng() % (3 * 8192);
    std::string file;
    for (std::size_t i = 0; i < size; ++i) file += alphabet[rng() % alphabet.size()];
    // Occurrences planted across and beside each block boundary of the block tool.
    for (std::size_t edge = 8192; edge < size; edge += 8192 - m + 1)
      for (std::size_t back = 0; back <= m + 1 && back <= edge; ++back)
        if (edge - back + m <= size && rng() % 2 == 0) file.replace(edge - back, m, search);
    const std::string options = caseSensitive ? " /C" : "";
    Sandbox box;
    box.Write("t.txt", file);
    box.Write("b.bin", file);
    box.Write("s.bin", file);
    ASSERT_EQ(box.Run("trovt t.txt " + search + " zw" + options).status, 0);
    EXPECT_EQ(box.Read("t.txt"), LineReference(file, search, "zw", caseSensitive));
    ASSERT_EQ(box.Run("trovb b.bin " + search + " " + sameLength + options).status, 0);
    EXPECT_EQ(box.Read("b.bin"), ReplacePlain(file, search, sameLength, caseSensitive, true));
    if (!shorter.empty()) {
      ASSERT_EQ(box.Run("trovb s.bin " + search + " " + shorter + options).status, 0);
      EXPECT_EQ(box.Read("s.bin"), ReplacePlain(file, search, shorter, caseSensitive, true));
    }
  }
}

TEST(Trovb, AcrossABoundaryNoOccurrenceTakesAByteAReplacementWrote) {
  // "ABB" across the boundary with AB replaced by BA: one pass over the original gives BAB.
  Sandbox box;
  std::string file(8190, '.');
  file += "ABB" + std::string(50, '.');
  box.Write("f.bin", file);
  EXPECT_EQ(box.Run("trovb f.bin AB BA /C").status, 0);
  EXPECT_EQ(box.Read("f.bin").substr(8190, 3), "BAB");
}

TEST(Trov, LongSearchTextsFromALinuxShell) {
  // A search text longer than the block the block tool starts with.
  const std::string text = "S" + std::string(9000, 'q');
  Sandbox box;
  std::string file = "<" + text + ">" + std::string(20000, '.') + text;
  box.Write("f.bin", file);
  box.Write("f.txt", file);
  RunResult b = box.RunDirect("trovb", {"f.bin", text, "R"});
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(box.Read("f.bin"), ReplacePlain(file, text, "R", false, true));
  RunResult t = box.RunDirect("trovt", {"f.txt", text, "R"});
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(box.Read("f.txt"), "<R>" + std::string(20000, '.') + "R\r\n");
}

TEST(Trovt, BinaryInputRunsToItsEndWithoutCuttingALine) {
  Sandbox box;
  std::string big(5 * 1024 * 1024, 'a');
  big[123] = '\0';
  big += "\rCR only\rend";
  box.Write("f.dat", big);
  RunResult r = box.Run("trovt f.dat aaaa b");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("f.dat"), LineReference(big, "aaaa", "b", false));
}

TEST(Trovt, TheWorkFileIsAlwaysNewAndNeverLeftBehind) {
  Sandbox box;
  // A user's own files under the names the work file would take.
  box.Write("report.txt", Crlf({"old text"}));
  box.Write("report.out", "the user's report.out\r\n");
  box.Write("list.out", Crlf({"old list"}));
  box.Write("list.tmp", "the user's list.tmp\r\n");
  EXPECT_EQ(box.Run("trovt report.txt old new").status, 0);
  EXPECT_EQ(box.Read("report.txt"), Crlf({"new text"}));
  EXPECT_EQ(box.Read("report.out"), "the user's report.out\r\n");
  EXPECT_EQ(box.Run("trovt LIST.OUT old new").status, 0);
  EXPECT_EQ(box.Read("list.out"), Crlf({"new list"}));
  EXPECT_EQ(box.Read("list.tmp"), "the user's list.tmp\r\n");
  EXPECT_EQ(Names(box), (std::vector<std::string>{"list.out", "list.tmp", "report.out", "report.txt"}));
}

TEST(Trov, ReplaceTheFileTypedUnderItsOwnName) {
  // Two long names that share their first six characters: the second's alias is ~2.
  for (const char* tool : {"trovt", "trovb"}) {
    SCOPED_TRACE(tool);
    Sandbox box;
    box.Write("longreportname.txt", "needle one\r\n");
    box.Write("longreportnames.txt", "needle two\r\n");
    box.Write("longre~1.out", "a user's file under the first alias's work name\r\n");
    RunResult r = box.Run(std::string(tool) + " longreportnames.txt needle thread");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("longreportname.txt"), "needle one\r\n");
    EXPECT_EQ(box.Read("longreportnames.txt"), "thread two\r\n");
    EXPECT_EQ(box.Read("longre~1.out"), "a user's file under the first alias's work name\r\n");
    EXPECT_EQ(Names(box), (std::vector<std::string>{"longreportname.txt", "longreportnames.txt", "longre~1.out"}));
    // The alias typed names the same file.
    EXPECT_EQ(box.Run(std::string(tool) + " LONGRE~2.TXT thread string").status, 0);
    EXPECT_EQ(box.Read("longreportnames.txt"), "string two\r\n");
    EXPECT_EQ(Names(box), (std::vector<std::string>{"longreportname.txt", "longreportnames.txt", "longre~1.out"}));
  }
}

TEST(Trov, AFileInAnotherFolderIsReplacedThere) {
  Sandbox box;
  box.Write("sub\\dir\\a.txt", "");  // keeps the folders
  box.Write("sub/dir/a.txt", Crlf({"one"}));
  box.Write("sub/dir/b.bin", "one");
  EXPECT_EQ(box.Run("trovt sub\\dir\\a.txt one two").status, 0);
  EXPECT_EQ(box.Read("sub/dir/a.txt"), Crlf({"two"}));
  EXPECT_EQ(box.Run("trovb sub\\dir\\b.bin one two").status, 0);
  EXPECT_EQ(box.Read("sub/dir/b.bin"), "two");
  EXPECT_EQ(Names(box, "sub/dir"), (std::vector<std::string>{"a.txt", "b.bin"}));
}

TEST(Trov, KeepsPermissionsAndChangesTheFileALinkNames) {
  for (const char* tool : {"trovt", "trovb"}) {
    SCOPED_TRACE(tool);
    Sandbox box;
    box.Write("data/real.txt", Crlf({"abc"}));
    fs::permissions(box.Dir() / "data/real.txt", fs::perms(0640));
    fs::create_symlink("data/real.txt", box.Dir() / "link.txt");
    EXPECT_EQ(box.Run(std::string(tool) + " link.txt abc xyz").status, 0);
    EXPECT_EQ(box.Read("data/real.txt"), Crlf({"xyz"}));
    EXPECT_TRUE(fs::is_symlink(box.Dir() / "link.txt"));
    EXPECT_EQ(fs::status(box.Dir() / "data/real.txt").permissions(), fs::perms(0640));
    EXPECT_EQ(Names(box, "data"), std::vector<std::string>{"real.txt"});
  }
}

TEST(Trov, EveryFailureShowsItsMessageAndLeavesTheFileAsItWas) {
  const std::string content = Crlf({"abc", "def"});
  struct Case {
    std::string line, message;
  } cases[] = {
      {"trovt f.txt", "Invalid number of parameters"},
      {"trovt f.txt abc", "Invalid number of parameters"},
      {"trovt f.txt a b c", "Invalid number of parameters"},
      {"trovt f.txt a b /X", "Invalid number of parameters"},
      {"trovb f.txt a", "Invalid number of parameters"},
      {"trovb /C", "Invalid number of parameters"},
      {"trovt f.txt \"\" x /Q", "No search string specified"},
      {"trovb f.txt ab abc", "Replacement text too long"},
      // /Q: the length check compares the texts without their quotes.
      {"trovb f.txt \"abcd\" xyzwv /Q", "Replacement text too long"},
      {"trovt *.txt a b", "Invalid filename"},
      {"trovb f?.txt a b", "Invalid filename"},
      {"trovt missing.txt a b", "Missing.txt not found"},
      {"trovb missing.txt a b", "Missing.txt not found"},
      {"trovt empty.txt a b", "Empty.txt not found"},
      {"trovb empty.txt a b", "Empty.txt not found"},
      {"trovt sub a b", "Sub not found"},
      {"trovb sub a b", "Sub not found"},
      {"trovt nul a b", "Nul not found"},
      {"trovt lpt1 a b", "Lpt1 not found"},
      {"trovb lpt1 a b", "Lpt1 not found"},
      {"trovt fifo.txt a b", "Fifo.txt not found"},
      {"trovb fifo.txt a b", "Fifo.txt not found"},
      {"trovt ro.txt abc x", "Path/File access error"},
      {"trovb ro.txt abc x", "Path/File access error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.txt", content);
    box.Write("ro.txt", content);
    box.Write("empty.txt", "");
    fs::create_directory(box.Dir() / "sub");
    ASSERT_EQ(mkfifo((box.Dir() / "fifo.txt").c_str(), 0644), 0);
    fs::permissions(box.Dir() / "ro.txt", fs::perms(0444));
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_EQ(box.Read("f.txt"), content);
    EXPECT_EQ(box.Read("ro.txt"), content);
    EXPECT_EQ(fs::status(box.Dir() / "ro.txt").permissions(), fs::perms(0444));
    EXPECT_EQ(Names(box), (std::vector<std::string>{"empty.txt", "f.txt", "fifo.txt", "ro.txt", "sub"}));
  }
}

TEST(Trov, AnEmptyLineShowsTheUsage) {
  const std::vector<std::string> rest = {
      "",
      "    If 'searchtext' or 'replacetext' contains one or",
      "    more blank spaces, place quotes around the text.",
      "",
      "    If '/C' specified, use case sensitive search.",
      "    If '/Q' specified, remove quotes around text.",
  };
  for (const auto& [tool, first] : {std::pair<std::string, std::string>{"trovt", "Usage:  TROV  filename  searchtext  replacetext"},
                                    {"trovb", "Usage:  TROVB  filename  searchtext  replacetext"}}) {
    SCOPED_TRACE(tool);
    Sandbox box;
    RunResult r = box.Run(tool + "   ");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    EXPECT_EQ(r.screen.RowText(4), std::string(80, ' '));
    EXPECT_EQ(r.screen.RowText(5).substr(0, 4 + first.size()), "    " + first);
    for (std::size_t i = 0; i < rest.size(); ++i) {
      std::string row = r.screen.RowText(6 + static_cast<int>(i));
      EXPECT_EQ(row.substr(0, rest[i].size()), rest[i]);
      EXPECT_EQ(row.find_first_not_of(' ', rest[i].size()), std::string::npos);
    }
    EXPECT_TRUE(Names(box).empty());
  }
}

// ---------------------------------------------------------------------------------------
// Faults made on purpose: writes that fail as on a full disk, and a rename that fails.

std::string TestLibrary(const std::string& name) { return std::string(SUITE_BIN_DIR) + "/../tests/lib" + name + ".so"; }

// Preloads a fault library into the programs the sandbox runs; false when it is not built.
bool Preload(Sandbox& box, const std::string& name) {
  const std::string library = TestLibrary(name);
  if (!fs::exists(library)) return false;
  box.SetEnv("LD_PRELOAD", library);
  box.SetEnv("ASAN_OPTIONS", "verify_asan_link_order=0");
  return true;
}

std::string ManyLines(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "line " + std::to_string(i) + " with a needle in it\r\n";
  return out;
}

TEST(Trovt, AFullDiskLeavesTheInputWhole) {
  const std::string input = ManyLines(20000);  // about 600 KB, longer once replaced
  for (const char* after : {"0", "1", "4096", "262144", "600000"}) {
    SCOPED_TRACE(after);
    Sandbox box;
    if (!Preload(box, "failwrite")) GTEST_SKIP() << "failwrite is not built";
    box.Write("data/f.txt", input);
    box.SetEnv("FAILWRITE_AFTER", after);
    box.SetEnv("FAILWRITE_PATH", (box.Dir() / "data").string() + "/");
    RunResult r = box.Run("trovt data\\f.txt needle needles");
    ExpectMessage(r, "Error writing Data\\F.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_EQ(box.Read("data/f.txt"), input);
    EXPECT_EQ(Names(box, "data"), std::vector<std::string>{"f.txt"});
  }
}

TEST(Trovt, AFailedRenameLeavesTheInputWhole) {
  const std::string input = ManyLines(100);
  Sandbox box;
  if (!Preload(box, "failrename")) GTEST_SKIP() << "failrename is not built";
  box.Write("data/f.txt", input);
  box.SetEnv("FAILRENAME", "1");
  box.SetEnv("FAILRENAME_PATH", "/data/");
  RunResult r = box.Run("trovt data\\f.txt needle pin");
  ExpectMessage(r, "Error writing Data\\F.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("data/f.txt"), input);
  EXPECT_EQ(Names(box, "data"), std::vector<std::string>{"f.txt"});
}

TEST(Trovb, AFailedWriteIsReportedAndTheFileKept) {
  const std::string input = ManyLines(2000);  // several blocks, an occurrence in each
  for (const char* after : {"0", "8192", "20000"}) {
    SCOPED_TRACE(after);
    Sandbox box;
    if (!Preload(box, "failwrite")) GTEST_SKIP() << "failwrite is not built";
    box.Write("data/f.bin", input);
    box.SetEnv("FAILWRITE_AFTER", after);
    box.SetEnv("FAILWRITE_ERRNO", "EIO");
    box.SetEnv("FAILWRITE_PATH", (box.Dir() / "data").string() + "/");
    RunResult r = box.Run("trovb data\\f.bin needle thread");
    ExpectMessage(r, "Error writing Data\\F.bin");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_EQ(box.Read("data/f.bin").size(), input.size());
    EXPECT_EQ(Names(box, "data"), std::vector<std::string>{"f.bin"});
  }
}

}  // namespace
