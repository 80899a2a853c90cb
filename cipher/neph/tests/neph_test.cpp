// NEPH and YAMP end to end: run through the interpreter in a scratch directory on the
// frozen results, each other's files, the operations and keys of both editions, every
// message of the failure table, files that may not be written and writes that fail.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cipher/tests/end_to_end.h"
#include "testing/faults.h"
#include "testing/sandbox.h"

namespace {

using cipher_test::Golden;
using cipher_test::ExpectError;
using cipher_test::Pattern;
using cipher_test::Row;
using suite_testing::RunResult;
using suite_testing::Sandbox;


// "Translation complete" on a cleared screen, no bell, status 0.
void ExpectComplete(const RunResult& r) {
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Row(r, 5), "    Translation complete");
  EXPECT_EQ(r.screen.bells, 0);
  // YAMP parks at 0-based row 5, column 0, which is row 6, column 1 here; NEPH must end at the
  // same place.
  EXPECT_EQ(r.screen.cursorRow, 6);
  EXPECT_EQ(r.screen.cursorColumn, 1);
}

TEST(Neph, GivesTheFrozenResultsAndYampUndoesThem) {
  for (std::size_t n : cipher_test::kGoldenSizes) {
    for (const auto& k : cipher_test::kGoldenKeys) {
      for (const char* op : {"e", "d"}) {
        // Either operation is a full pass over any bytes, so /d on plain data is undone by /e just
        // as /e is by /d.
        const std::string undo = op[0] == 'e' ? "d" : "e";
        SCOPED_TRACE(testing::Message() << n << " bytes, /" << op << " keys " << k.keys);
        Sandbox box;
        box.Write("DATA.BIN", Pattern(n));
        ExpectComplete(box.Run(std::string("neph data.bin /") + op + " " + k.keys));
        // The frozen file is found by size, key tag and operation, so a new size or key set needs
        // a result for both "e" and "d".
        EXPECT_TRUE(box.Read("DATA.BIN") == Golden("neph", "n" + std::to_string(n) + k.tag + op + ".bin"))
            << "not the frozen result";
        ExpectComplete(box.Run("yamp data.bin /" + undo + " " + k.keys));
        EXPECT_TRUE(box.Read("DATA.BIN") == Pattern(n)) << "not restored";
        EXPECT_EQ(box.Entries(), (std::vector<std::string>{"DATA.BIN"}));
      }
    }
  }
}

TEST(Neph, MatchesTheFixedVectors) {
  std::string counting;
  for (int i = 0; i < 16; ++i) counting += static_cast<char>(i);
  Sandbox box;
  // The name is mixed into every key's seed, so these vectors hold for Z.BIN only.
  box.Write("Z.BIN", counting);
  box.Run("neph z.bin /e 1");
  EXPECT_EQ(box.Read("Z.BIN"), std::string("\xda\x3e\x2b\x2b\xf1\x42\xf7\xb9\xc8\xde\x83\xe2\x7b\x42\x4a\xb9", 16));
  // The tool works in place: without the plain bytes put back, the second run would encipher the
  // first result.
  box.Write("Z.BIN", counting);
  box.Run("neph z.bin /e 1 2 3");
  EXPECT_EQ(box.Read("Z.BIN"), std::string("\xb7\x47\xad\x1b\x83\xb7\xec\xa6\xe0\x76\x56\xd3\x42\xa9\xf5\x51", 16));
}

TEST(Neph, RoundTripsWithinAndAcrossEditions) {
  // The odd spellings each have a reason: NEPH deciphers only for a lone "D", so /ed enciphers;
  // YAMP looks at one character after the slash, so /Ex is /E; NEPH's splitter makes blanks of
  // slashes, so /e/5/6 is /e 5 6.
  struct Case {
    const char* encipher;
    const char* decipher;
  } cases[] = {
      {"neph f.dat /e 1 2 3", "neph f.dat /d 1 2 3"}, {"neph f.dat /E 1 2 3", "yamp f.dat /d 1 2 3"},
      {"yamp f.dat /e 1 2 3", "neph f.dat /D 1 2 3"}, {"yamp f.dat /Ex 9", "yamp f.dat /dx 9"},
      {"neph f.dat /ed 4", "neph f.dat /d 4"},        {"neph f.dat/e/5/6", "neph f.dat /d 5 6"},
  };
  // 2048 bytes are 16384 bits, just over the largest chunk of 16376, so from there on a layer
  // needs at least two chunks; a single byte has its chunks cut to fit 8 bits.
  for (std::size_t n : {1u, 2048u, 2049u, 20000u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << n << ": " << c.encipher << " then " << c.decipher);
      Sandbox box;
      const std::string data = Pattern(n);
      box.Write("F.DAT", data);
      ExpectComplete(box.Run(c.encipher));
      // Without this check a tool that changed nothing would pass the round trip. It depends on
      // the chosen keys, as another key could map a single byte to itself.
      EXPECT_FALSE(box.Read("F.DAT") == data);
      ExpectComplete(box.Run(c.decipher));
      EXPECT_TRUE(box.Read("F.DAT") == data);
    }
  }
}

TEST(Neph, OtherKeyOrdersAndRenamedFilesDoNotDecipher) {
  Sandbox box;
  const std::string data = Pattern(3000);
  box.Write("A.TXT", data);
  box.Run("neph a.txt /e 1 2 3");
  // Kept because the wrong decipher below overwrites the file, and the rename case must start from
  // properly enciphered bytes.
  const std::string enciphered = box.Read("A.TXT");
  box.Run("neph a.txt /d 3 2 1");
  EXPECT_FALSE(box.Read("A.TXT") == data);
  box.Write("A.TXT", enciphered);
  std::filesystem::rename(box.Dir() / "A.TXT", box.Dir() / "B.TXT");
  box.Run("neph b.txt /d 1 2 3");
  EXPECT_FALSE(box.Read("B.TXT") == data);
}

TEST(Neph, ReadsKeysAsEachEditionDoes) {
  // The first command enciphers with an unusual spelling, the second deciphers in the other
  // edition with the plain number it should stand for. For example, -1 has all its bits set and a
  // seed keeps the low 20, which gives 1048575.
  struct Case {
    const char* first;
    const char* second;
  } cases[] = {
      {"neph k.bin /e +5", "yamp k.bin /d 0"},
      {"yamp k.bin /e +5", "neph k.bin /d 5"},
      {"neph k.bin /e &H10", "yamp k.bin /d 16"},
      {"yamp k.bin /e &H10", "neph k.bin /d 0"},
      {"neph k.bin /e -1", "yamp k.bin /d 1048575"},
      // A thirteenth key is not taken by NEPH's splitter.
      {"neph k.bin /e 1 2 3 4 5 6 7 8 9 10 11 12 13", "yamp k.bin /d 1 2 3 4 5 6 7 8 9 10 11 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Sandbox box;
    const std::string data = Pattern(700);
    box.Write("K.BIN", data);
    ExpectComplete(box.Run(c.first));
    ExpectComplete(box.Run(c.second));
    EXPECT_TRUE(box.Read("K.BIN") == data);
  }
}

TEST(Neph, AnEmptyBaseIsAcceptedByNephOnly) {
  Sandbox box;
  const std::string data = Pattern(40);
  box.Write(".TXT", data);
  ExpectComplete(box.Run("neph .txt /e 3"));
  EXPECT_FALSE(box.Read(".TXT") == data);
  // The base before the point is 0 long: YAMP demands at least 1, NEPH only sets an upper limit.
  // The refusal must also leave the enciphered bytes alone, or the next decipher could not restore
  // them.
  ExpectError(box.Run("yamp .txt /d 3"), "Invalid filename");
  ExpectComplete(box.Run("neph .txt /d 3"));
  EXPECT_TRUE(box.Read(".TXT") == data);
}

TEST(Neph, NeverShowsOrLogsAKey) {
  Sandbox box;
  box.Write("S.BIN", Pattern(5000));
  RunResult r = box.Run("neph s.bin/e/4711/8151");
  ExpectComplete(r);
  // The log keeps the separators as typed and masks each key, so slashes and blanks are both
  // tried.
  EXPECT_EQ(r.commandLog, "neph s.bin/e/*/*\n");
  EXPECT_EQ(r.output.find("4711"), std::string::npos);
  r = box.Run("yamp s.bin /d 4711 8151");
  ExpectComplete(r);
  EXPECT_EQ(r.commandLog, "yamp s.bin /d * *\n");
  // Restored bytes also show that NEPH took the same two keys from the slash form as YAMP did from
  // blanks.
  EXPECT_TRUE(box.Read("S.BIN") == Pattern(5000));
}

TEST(Neph, EveryMessageStopsBeforeAnyByteChanges) {
  // Each command breaks one rule and passes the checks made before it. YAMP allows 14 arguments,
  // so a name, an operation and thirteen keys make 15 and fail. A lone "/" has no second character
  // and counts as no operation. Empty and read-only files are reported as not found, like missing
  // ones.
  struct Case {
    std::string command;
    std::string message;
  } cases[] = {
      {"neph z.bin", "Invalid number of parameters"},
      {"neph z.bin /e", "Invalid number of parameters"},
      {"yamp z.bin /e", "Invalid number of parameters"},
      {"yamp z.bin /e 1 2 3 4 5 6 7 8 9 10 11 12 13", "Invalid number of parameters"},
      {"neph z.bin e 1", "Invalid operation parameter"},
      {"neph z.bin /x 1", "Invalid operation parameter"},
      {"neph z.bin /de 1", "Invalid operation parameter"},
      {"yamp z.bin /x 1", "Invalid operation parameter"},
      {"yamp z.bin / 1", "Invalid operation parameter"},
      {"yamp z.bin e 1", "Invalid operation parameter"},
      {"neph abcdefghi.bin /e 1", "Invalid filename"},
      {"neph a.b.c /e 1", "Invalid filename"},
      {"yamp a.b.c /e 1", "Invalid filename"},
      {"yamp z.text /e 1", "Invalid filename"},
      {"neph missing.bin /e 1", "MISSING.BIN not found"},
      {"yamp missing.bin /e 1", "MISSING.BIN not found"},
      {"neph empty.bin /d 1", "EMPTY.BIN not found"},
      {"yamp empty.bin /d 1", "EMPTY.BIN not found"},
      {"neph z*.bin /e 1", "Z*.BIN not found"},
      {"neph ro.bin /e 1", "RO.BIN not found"},
      {"yamp ro.bin /e 1", "RO.BIN not found"},
      {"neph sub\\z.bin /e 1", "Invalid character in filename"},
      {"yamp sub\\z.bin /d 1", "Invalid character in filename"},
      {"neph a,b.bin /d 1", "Invalid character in filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // A new directory for each command keeps damage done by one from showing up under another.
    Sandbox box;
    cipher_test::WriteMessageFixtures(box);
    ExpectError(box.Run(c.command), c.message);
    cipher_test::ExpectMessageFixturesKept(box);
    // The whole listing is compared, so a stray work file fails the test, and a new fixture must
    // be added here too.
    EXPECT_EQ(box.Entries(), (std::vector<std::string>{"A,B.BIN", "EMPTY.BIN", "RO.BIN", "SUB", "Z.BIN"}));
  }
}

TEST(Neph, UsageTextsEndWithoutABell) {
  Sandbox box;
  // Calling without arguments is not treated as an error, unlike giving too few, which rings the
  // bell.
  cipher_test::ExpectUsage(box.Run("neph"), "Usage:  NEPH(v4.3)  filename  [/e /d]  [key1  key2  ....]");
  cipher_test::ExpectUsage(box.Run("yamp"), "Usage:  YAMP(v4.3)  filename  [/e /d]  [key1  key2  ....]");
}

TEST(Neph, AFailingWriteLeavesTheFileAsItWasAndNoWorkFile) {
  for (const char* command : {"neph big.bin /e 7 9", "yamp big.bin /d 7 9"}) {
    // The limits run from 0 to one less than the data's 100000 bytes, so even a failure near the
    // end must leave the original whole.
    for (long after : {0L, 1000L, 99999L}) {
      SCOPED_TRACE(testing::Message() << command << " failing after " << after);
      Sandbox box;
      const std::string data = Pattern(100000);
      box.Write("BIG.BIN", data);
      // If the fault cannot be set up, the command would simply succeed and the checks below would
      // mean nothing.
      ASSERT_TRUE(box.FailWrites(after));
      RunResult r = box.Run(command);
      ExpectError(r, "Error writing BIG.BIN");
      EXPECT_TRUE(box.Read("BIG.BIN") == data) << "the file changed";
      EXPECT_EQ(box.Entries(), (std::vector<std::string>{"BIG.BIN"}));
    }
  }
}

// Stopped by Ctrl-C or a termination signal at any moment: the file as it was or wholly
// enciphered, never a part, and no work copy left.
TEST(Neph, ASignalLeavesTheFileWholeOneWayOrTheOther) {
  const std::string data = Pattern(400000);
  // An undisturbed run supplies the expected bytes. It must use the same file name and keys as the
  // signalled runs, since both shape the stream.
  Sandbox reference;
  reference.Write("BIG.BIN", data);
  reference.Run("neph big.bin /e 7 9");
  const std::string enciphered = reference.Read("BIG.BIN");
  for (int signal : {SIGINT, SIGTERM}) {
    // How far a run gets in these times depends on the machine, so the checks accept either
    // outcome instead of expecting one per delay.
    for (int delay : {0, 20, 80}) {
      SCOPED_TRACE(testing::Message() << "signal " << signal << " after " << delay << " ms");
      Sandbox box;
      box.Write("BIG.BIN", data);
      RunResult r = suite_testing::RunAndSignal(box, "neph big.bin /e 7 9", signal, [] { return true; }, delay);
      // A signal after the file was replaced still ends the run with status 1.
      const std::string now = box.Read("BIG.BIN");
      // Enciphered bytes pass with any status, but unchanged bytes need a non-zero one: status 0
      // would claim a translation that never happened.
      EXPECT_TRUE(now == enciphered || (r.status != 0 && now == data)) << "status " << r.status;
      EXPECT_EQ(box.Entries(), (std::vector<std::string>{"BIG.BIN"}));
    }
  }
}

TEST(Neph, AsAnUnprivilegedUserAFileThatMayNotBeWrittenIsRefused) {
  Sandbox box;
  // Root may write to a file whatever its mode bits say, so the refusal can only be seen as
  // another user.
  if (!box.RunUnprivileged()) GTEST_SKIP() << "no unprivileged user to run as";
  box.Write("W.BIN", "writable");
  // Mode 0666 lets a user who does not own the file write to it; chmod sets it whatever the umask.
  chmod((box.Dir() / "W.BIN").c_str(), 0666);
  box.Write("R.BIN", "read only");
  chmod((box.Dir() / "R.BIN").c_str(), 0444);
  ExpectError(box.Run("neph r.bin /e 1"), "R.BIN not found");
  ExpectError(box.Run("yamp r.bin /e 1"), "R.BIN not found");
  EXPECT_EQ(box.Read("R.BIN"), "read only");
  ExpectComplete(box.Run("neph w.bin /e 1"));
  // This second run also needs the file that NEPH left behind to be still readable and writable
  // for the unprivileged user.
  ExpectComplete(box.Run("yamp w.bin /d 1"));
  EXPECT_EQ(box.Read("W.BIN"), "writable");
  EXPECT_EQ(box.Entries(), (std::vector<std::string>{"R.BIN", "W.BIN"}));
}

}  // namespace
