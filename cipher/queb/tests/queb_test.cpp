// QUEB and ZOLV end to end: run through the interpreter in a scratch directory on the
// frozen results, each other's files, every message of the failure table, files that may
// not be written and writes that fail; the viewer each starts and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cipher/tests/end_to_end.h"
#include "testing/sandbox.h"

namespace {

using cipher_test::Golden;
using cipher_test::ExpectError;
using cipher_test::InstallViewer;
using cipher_test::Pattern;
using cipher_test::Row;
using suite_testing::RunResult;
using suite_testing::Sandbox;


// Both tools must agree here because each key word is a plain signed decimal, which the two
// editions read alike. XOR is its own inverse, so zolv with the same keys takes off what queb put
// on.
TEST(Queb, GivesTheFrozenResultsAndZolvRestoresThem) {
  // The sizes sit around the 2048-byte block: 2048 fills one block exactly, 2049 leaves a last
  // block of one byte, and 5000 takes two full blocks and a last one of 904.
  for (std::size_t n : cipher_test::kGoldenSizes) {
    for (const auto& k : cipher_test::kGoldenKeys) {
      SCOPED_TRACE(testing::Message() << n << " bytes, keys " << k.keys);
      Sandbox box;
      InstallViewer(box);
      box.Write("DATA.BIN", Pattern(n));
      RunResult r = box.Run(std::string("queb data.bin ") + k.keys);
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(box.Read("DATA.BIN") == Golden("queb", "q" + std::to_string(n) + k.tag + ".bin")) << "not the frozen result";
      r = box.Run(std::string("zolv data.bin ") + k.keys);
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(box.Read("DATA.BIN") == Pattern(n)) << "not restored";
      // The exact list also proves that no work file stays behind.
      EXPECT_EQ(box.Entries(), (std::vector<std::string>{"DATA.BIN", "bin", "viewed.txt"}));
    }
  }
}

// Zero bytes XORed with a mask give the mask, so the sixteen bytes read back are the key's stream
// itself. A change to the generator, the seed or the bit order shows here without the golden
// files.
TEST(Queb, MatchesTheFixedVector) {
  Sandbox box;
  InstallViewer(box);
  box.Write("Z.BIN", std::string(16, '\0'));
  EXPECT_EQ(box.Run("queb z.bin 1").status, 0);
  EXPECT_EQ(box.Read("Z.BIN"), std::string("\x0c\xa2\xba\x74\x0d\x20\xf0\x90\x3b\xf8\xe6\x97\xbd\x68\xf3\x77", 16));
}

// XOR layers commute: data ^ s7 ^ s9 ^ s9 ^ s7 is data again, whatever order the keys come in.
TEST(Queb, KeysInAnyOrderAndTwiceTheSameRestore) {
  Sandbox box;
  InstallViewer(box);
  const std::string data = Pattern(3000);
  box.Write("F.TXT", data);
  box.Run("queb f.txt 7 9");
  EXPECT_FALSE(box.Read("F.TXT") == data);
  box.Run("zolv f.txt 9 7");
  EXPECT_TRUE(box.Read("F.TXT") == data);
  // The file is plain at this point, so zolv scrambles it rather than restoring it; the tools have
  // no direction and do not detect which state a file is in.
  box.Run("zolv f.txt 7");
  EXPECT_FALSE(box.Read("F.TXT") == data);
  box.Run("queb f.txt 7");
  EXPECT_TRUE(box.Read("F.TXT") == data);
}

// CipherRun::Seed mixes the file's name into the state, so key 7 gives B.TXT another stream than
// A.TXT and the second run adds a layer instead of removing one.
TEST(Queb, ARenamedFileDoesNotRestore) {
  Sandbox box;
  InstallViewer(box);
  const std::string data = Pattern(100);
  box.Write("A.TXT", data);
  box.Run("queb a.txt 7");
  std::filesystem::rename(box.Dir() / "A.TXT", box.Dir() / "B.TXT");
  box.Run("queb b.txt 7");
  EXPECT_NE(box.Read("B.TXT"), data);
}

TEST(Queb, ReadsPlusAsZeroWhereZolvReadsTheNumber) {
  Sandbox box;
  InstallViewer(box);
  const std::string data = Pattern(500);
  box.Write("P.BIN", data);
  // QUEB takes this word as key 0, so zolv needs a plain 0 to undo it.
  box.Run("queb p.bin +5");
  box.Run("zolv p.bin 0");
  EXPECT_TRUE(box.Read("P.BIN") == data);
  // The other way round, zolv takes the word as 5, which queb must be given without the sign.
  box.Run("zolv p.bin +5");
  box.Run("queb p.bin 5");
  EXPECT_TRUE(box.Read("P.BIN") == data);
  // Only queb knows the hexadecimal form; zolv would stop at the "&" and read 0, so it gets the
  // value in decimal.
  box.Run("queb p.bin &H10");
  box.Run("zolv p.bin 16");
  EXPECT_TRUE(box.Read("P.BIN") == data);
}

// The dot comes first in the name, so the part before it has no characters; FirstEditionName lets
// that pass and SecondEditionName refuses it.
TEST(Queb, AnEmptyBaseIsAcceptedByQuebOnly) {
  Sandbox box;
  InstallViewer(box);
  const std::string data = Pattern(40);
  box.Write(".TXT", data);
  EXPECT_EQ(box.Run("queb .txt 3").status, 0);
  EXPECT_NE(box.Read(".TXT"), data);
  ExpectError(box.Run("zolv .txt 3"), "Invalid filename");
}

// The row is laid out from column 5: the text ends at column 20, the key number starts at 22 and
// the percentage at 25. A number of two digits therefore leaves one blank before the percentage,
// and a number of one digit leaves two.
TEST(Queb, ShowsKeyNumbersAndPercentagesBehindItsText) {
  struct Case {
    std::size_t size;
    const char* command;
    std::string row;
  } cases[] = {
      {2048, "queb d.bin 4711", "    Applying bitmask 1"},
      {2049, "queb d.bin 4711", "    Applying bitmask 1  102%"},
      {2049, "zolv d.bin 4711 5 6", "    Applying bitmask 3  102%"},
      {30000, "queb d.bin 1 2 3 4 5 6 7 8 9 10 11 12", "    Applying bitmask 12 95%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Sandbox box;
    InstallViewer(box);
    box.Write("D.BIN", Pattern(c.size));
    RunResult r = box.Run(c.command);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Row(r, 5), c.row);
    EXPECT_EQ(r.screen.bells, 0);
    // A key is never shown or logged: the screen has the key's number only.
    EXPECT_EQ(r.output.find("4711"), std::string::npos);
    EXPECT_EQ(r.commandLog.find("4711"), std::string::npos);
  }
}

// Each word after the file name becomes one asterisk whatever its form, while the redirection
// stays readable.
TEST(Queb, TheCommandLogMasksTheKeys) {
  Sandbox box;
  InstallViewer(box);
  box.Write("Z.BIN", "abc");
  RunResult r = box.Run("queb z.bin 7 &HFF -3");
  // Only the first line is compared for queb; for zolv the whole log must be the one line, so its
  // viewer start may not add another.
  EXPECT_EQ(r.commandLog.substr(0, r.commandLog.find('\n')), "queb z.bin * * *");
  r = box.Run("ZOLV.EXE Z.BIN 12345 > nul");
  EXPECT_EQ(r.commandLog, "ZOLV.EXE Z.BIN * > nul\n");
}

TEST(Queb, StartsTheViewerOnItsFileAndZolvEndsWithItsStatus) {
  Sandbox box;
  // The viewer ends with 3, a status neither tool gives by itself, so it can be told apart from
  // success, an error stop and 255.
  InstallViewer(box, 3);
  box.Write("V.BIN", "data");
  RunResult r = box.Run("queb v.bin 1");
  EXPECT_EQ(r.status, 0);  // the viewer's status does not matter to QUEB
  EXPECT_EQ(box.Read("viewed.txt"), (box.Dir() / "V.BIN").string() + "\n");
  r = box.Run("zolv v.bin 1");
  EXPECT_EQ(r.status, 3);
  // The viewer script appends, so the second start adds a second line to the first.
  EXPECT_EQ(box.Read("viewed.txt"), (box.Dir() / "V.BIN").string() + "\n" + (box.Dir() / "V.BIN").string() + "\n");
  EXPECT_EQ(box.Read("V.BIN"), "data");
}

// DOS_VIEW is empty and PATH leads to a directory without programs, so the only candidates are the
// two executable scripts beside the data. Neither may run, and a planted.txt would betray it.
TEST(Queb, ZolvWithoutAViewerEndsWith255AndNeverRunsOneBesideTheData) {
  Sandbox box;
  box.SetEnv("DOS_VIEW", "");
  box.SetEnv("PATH", (box.Dir() / "empty").string());
  box.Write("view.exe", "#!/bin/sh\necho planted > planted.txt\n");
  box.Write("view", "#!/bin/sh\necho planted > planted.txt\n");
  std::filesystem::permissions(box.Dir() / "view.exe", std::filesystem::perms::owner_all);
  std::filesystem::permissions(box.Dir() / "view", std::filesystem::perms::owner_all);
  box.Write("V.BIN", "data");
  RunResult r = box.Run("zolv v.bin 1");
  EXPECT_EQ(r.status, 255);
  // The file is replaced before the viewer is looked for, so status 255 still means that the
  // scrambling took place.
  EXPECT_NE(box.Read("V.BIN"), "data");
  EXPECT_FALSE(box.Exists("planted.txt"));
  EXPECT_EQ(box.Run("queb v.bin 1").status, 0);
  EXPECT_EQ(box.Read("V.BIN"), "data");
  EXPECT_FALSE(box.Exists("planted.txt"));
}

// The cases follow the order of the checks: the number of words, the form of the name, the
// opening, and last the key schedule. The names with a backslash or a comma belong to existing
// files, so they get past the opening and are refused by Seed, when a work copy is already set up.
TEST(Queb, EveryMessageStopsBeforeAnyByteChanges) {
  struct Case {
    std::string command;
    std::string message;
  } cases[] = {
      {"queb z.bin", "Invalid number of parameters"},
      {"queb z.bin 1 2 3 4 5 6 7 8 9 10 11 12 13", "Invalid number of parameters"},
      {"zolv z.bin", "Invalid number of parameters"},
      {"zolv z.bin 1 2 3 4 5 6 7 8 9 10 11 12 13", "Invalid number of parameters"},
      {"queb abcdefghi.bin 1", "Invalid filename"},
      {"queb a.b.c 1", "Invalid filename"},
      {"queb z.text 1", "Invalid filename"},
      {"zolv abcdefghi 1", "Invalid filename"},
      {"zolv a.b.c 1", "Invalid filename"},
      {"queb missing.bin 1", "MISSING.BIN not found"},
      {"zolv missing.bin 1", "MISSING.BIN not found"},
      {"queb empty.bin 1", "EMPTY.BIN not found"},
      {"zolv empty.bin 1", "EMPTY.BIN not found"},
      {"queb z*.bin 1", "Z*.BIN not found"},
      {"zolv z?.bin 1", "Z?.BIN not found"},
      {"queb ro.bin 1", "RO.BIN not found"},
      {"zolv ro.bin 1", "RO.BIN not found"},
      {"queb sub\\z.bin 1", "Invalid character in filename"},
      {"zolv sub\\z.bin 1", "Invalid character in filename"},
      {"queb a,b.bin 1", "Invalid character in filename"},
      {"zolv a,b.bin 1", "Invalid character in filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Sandbox box;
    InstallViewer(box);
    cipher_test::WriteMessageFixtures(box);
    RunResult r = box.Run(c.command);
    ExpectError(r, c.message);
    cipher_test::ExpectMessageFixturesKept(box);
    EXPECT_FALSE(box.Exists("viewed.txt"));
    // A work copy that was set up and not abandoned would appear in this list.
    EXPECT_EQ(box.Entries(), (std::vector<std::string>{"A,B.BIN", "EMPTY.BIN", "RO.BIN", "SUB", "Z.BIN", "bin"}));
  }
}

// No viewer or data file is needed, since the usage text comes before any file is touched. Blanks
// alone count as no arguments.
TEST(Queb, UsageTextsEndWithoutABell) {
  Sandbox box;
  cipher_test::ExpectUsage(box.Run("queb"), "Usage:  QUEB  filename  [key1  key2  ....]");
  cipher_test::ExpectUsage(box.Run("zolv   "), "Usage:  ZOLV  filename  [key1  key2  ....]");
  cipher_test::ExpectUsage(box.RunDirect("zolv", {}), "Usage:  ZOLV  filename  [key1  key2  ....]");
}

TEST(Queb, AFailingWriteLeavesTheFileAsItWasAndNoWorkFile) {
  for (const char* tool : {"queb", "zolv"}) {
    // The limits cover a failure at once, one early on, and one just short of the file's 100000.
    for (long after : {0L, 1000L, 99999L}) {
      SCOPED_TRACE(testing::Message() << tool << " failing after " << after);
      Sandbox box;
      InstallViewer(box);
      const std::string data = Pattern(100000);
      box.Write("BIG.BIN", data);
      // An unusual mode makes it visible if the file were created anew with default permissions.
      chmod((box.Dir() / "BIG.BIN").c_str(), 0640);
      ASSERT_TRUE(box.FailWrites(after));
      RunResult r = box.Run(std::string(tool) + " big.bin 7 9");
      ExpectError(r, "Error writing BIG.BIN");
      EXPECT_TRUE(box.Read("BIG.BIN") == data) << "the file changed";
      // The missing viewed.txt shows that the viewer is not started after a failure.
      EXPECT_EQ(box.Entries(), (std::vector<std::string>{"BIG.BIN", "bin"}));
      struct stat st {};
      stat((box.Dir() / "BIG.BIN").c_str(), &st);
      EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
  }
}

// The run replaces the file through a work copy, so mode and attributes must be carried over to
// the new one; 0604 is unlikely to arise by default.
TEST(Queb, KeepsPermissionsAndDosAttributes) {
  Sandbox box;
  InstallViewer(box);
  box.Write("H.BIN", "hidden data");
  chmod((box.Dir() / "H.BIN").c_str(), 0604);
  box.Run("attrib +h +s h.bin");
  box.Run("queb h.bin 5");
  EXPECT_NE(box.Read("H.BIN"), "hidden data");
  struct stat st {};
  stat((box.Dir() / "H.BIN").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  RunResult r = box.Run("attrib h.bin");
  EXPECT_NE(r.output.find("SH"), std::string::npos) << r.output;
  box.Run("zolv h.bin 5");
  EXPECT_EQ(box.Read("H.BIN"), "hidden data");
}

}  // namespace
