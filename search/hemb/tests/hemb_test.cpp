// HEMB end to end: the three totals on the screen for the edge cases and against a
// brute-force count on random files with small buffers, Esc during the count, and every
// message.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// A successful count leaves the totals on rows 5, 7 and 9 from column 5, and the cursor at the
// start of row 10.
void ExpectTotals(const RunResult& r, long whole, long sub) {
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  const std::string rows[] = {"Whole words = " + std::to_string(whole), "Sub-strings = " + std::to_string(sub),
                              "Grand total = " + std::to_string(whole + sub)};
  for (int i = 0; i < 3; ++i) {
    const std::string row = r.screen.RowText(5 + 2 * i);
    // One blank more than the text is compared, so an expected 1 does not match a displayed 12.
    EXPECT_EQ(row.substr(0, 4 + rows[i].size() + 1), "    " + rows[i] + " ");
  }
  EXPECT_EQ(r.screen.RowText(6), std::string(80, ' '));
  EXPECT_EQ(r.screen.cursorRow, 10);
  EXPECT_EQ(r.screen.cursorColumn, 1);
}

// Written out here so that the expected counts do not depend on the program being tested. Codes of
// 128 and more fall outside all three ranges whether char is signed or not.
bool WordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every position where the text begins, overlapping ones too, sorted by its neighbours.
void BruteForce(const std::string& file, const std::string& text, bool caseSensitive, long& whole, long& sub) {
  // Folds a to z only, 'a' (97) to 'A' (65); file and text both pass through it.
  auto fold = [&](char c) { return !caseSensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  whole = sub = 0;
  // Moving on by one position counts overlaps: AA in AAAA begins at 0, 1 and 2. Adding on the left
  // avoids file.size() - text.size(), which would wrap round for a text longer than the file.
  for (std::size_t i = 0; i + text.size() <= file.size(); ++i) {
    bool hit = true;
    for (std::size_t k = 0; hit && k < text.size(); ++k) hit = fold(file[i + k]) == fold(text[k]);
    if (!hit) continue;
    const char before = i > 0 ? file[i - 1] : ' ';
    const char after = i + text.size() < file.size() ? file[i + text.size()] : ' ';
    // A word character on one side is enough to make a sub-string; the conditional selects the
    // counter to increment.
    ++(WordCharacter(before) || WordCharacter(after) ? sub : whole);
  }
}

TEST(Hemb, CountsWholeWordsAndSubStrings) {
  struct Case {
    std::string file, line;
    long whole, sub;
  } cases[] = {
      {"the theme, the.", "hemb f.txt the", 2, 1},
      {"THE The theme", "hemb f.txt the", 2, 1},
      {"THE The the theme", "hemb f.txt the /c", 1, 1},
      {"THE The the theme", "hemb f.txt the /C", 1, 1},
      {"THE The the theme", "hemb f.txt the c", 1, 1},
      {"AAAA", "hemb f.txt AA", 0, 3},
      {"the", "hemb f.txt the", 1, 0},                         // both ends of the file
      {"_the\x80the\xff", "hemb f.txt the", 2, 0},             // underscore and codes of 128 and more
      {"x \"a b\" a b", "hemb f.txt \"a b\"", 1, 0},           // the quotes are searched too
      {"a/b A/B", "hemb f.txt a//b /c", 1, 0},                 // the text as typed, "//" for "/"
      {"a/b A/B", "hemb f.txt a//b", 2, 0},
      {"nothing here", "hemb f.txt zzz", 0, 0},
      {"line\r\nthe\r\nend", "hemb f.txt THE", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.txt", c.file);
    RunResult r = box.Run(c.line);
    ExpectTotals(r, c.whole, c.sub);
    EXPECT_EQ(box.Read("f.txt"), c.file);
  }
}

TEST(Hemb, AgreesWithABruteForceCountAcrossEveryBufferBoundary) {
  // The fixed seed repeats the same sixteen rounds, so a failure can be reproduced from its round
  // number.
  std::mt19937 rng(2412);
  const std::string alphabet = "abAB _.";
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(round);
    const long freeMemory = 10240 + static_cast<long>(rng() % 4000);
    // The same sum as in the program: free memory less 4096, halved. The buffer thus has 3072 to
    // 5071 bytes against files of 2000 to 31999, so some files may fit whole and others need
    // several loads.
    const std::size_t buffer = static_cast<std::size_t>((freeMemory - 4096) / 2);
    std::string text;
    // Only the four letters go into the text, since a blank would split it on the command line.
    // The length is drawn once, in the loop's initialiser.
    for (std::size_t k = 0, m = 1 + rng() % 4; k < m; ++k) text += alphabet[rng() % 4];
    std::string file(2000 + rng() % 30000, ' ');
    for (char& c : file) c = alphabet[rng() % alphabet.size()];
    // The engine slides its buffer by its length less twice the text: plant occurrences
    // around every place a buffer may end.
    for (std::size_t edge = buffer - 2 * text.size(); edge < file.size(); edge += buffer - 2 * text.size())
      for (std::size_t back = 0; back < 3 * text.size() && back <= edge; ++back)
        if (edge - back + text.size() <= file.size() && rng() % 3 == 0) file.replace(edge - back, text.size(), text);
    const bool caseSensitive = round % 2 == 1;
    long whole = 0, sub = 0;
    BruteForce(file, text, caseSensitive, whole, sub);
    Sandbox box;
    box.Write("f.txt", file);
    box.SetEnv("DOS_FREEMEM", std::to_string(freeMemory));
    RunResult r = box.Run("hemb f.txt " + text + (caseSensitive ? " /c" : ""));
    ExpectTotals(r, whole, sub);
  }
}

TEST(Hemb, EscDuringTheCountEndsTheRun) {
  Sandbox box;
  // With 20000 free the buffer has (20000 - 4096) / 2 = 7952 bytes, so the file takes many loads
  // and Esc arrives between them. The text never occurs, so without Esc the search would run to
  // the end of the file.
  box.Write("f.txt", std::string(200000, 'x'));
  box.SetEnv("DOS_FREEMEM", "20000");
  RunResult r = box.Run("hemb f.txt needle", "@3:Esc");
  ExpectMessage(r, "Esc pressed - Program aborted");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 0);
}

TEST(Hemb, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
    int status;
    std::string freeMemory = "";
  } cases[] = {
      {"hemb", "Usage:  HEMB  filename  searchtext  [/c]", 0},
      {"hemb    ", "Usage:  HEMB  filename  searchtext  [/c]", 0},
      {"hemb f.txt", "Invalid number of parameters", 1},
      {"hemb f.txt a b c", "Invalid number of parameters", 1},
      {"hemb f.txt abc x", "Invalid CASE parameter", 1},
      {"hemb f.txt abc /x", "Invalid CASE parameter", 1},
      {"hemb *.txt abc", "Invalid filename", 1},
      {"hemb f?.txt abc", "Invalid filename", 1},
      {"hemb ... abc", "Invalid filename", 1},
      {"hemb missing.txt abc", "Missing.txt not found", 1},
      {"hemb empty.txt abc", "Empty.txt not found", 1},
      {"hemb sub abc", "Sub not found", 1},
      {"hemb f.txt abc", "Not enough memory to load data", 1, "4096"},
      {"hemb f.txt " + std::string(100, 'a'), "Not enough memory to load data", 1, "4290"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.txt", "abc abc");
    box.Write("empty.txt", "");
    box.Write("sub/x", "x");
    // 4096 leaves a buffer of zero bytes, and 4290 leaves (4290 - 4096) / 2 = 97, three too few
    // for the text of 100.
    if (!c.freeMemory.empty()) box.SetEnv("DOS_FREEMEM", c.freeMemory);
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    // The status doubles as the number of bells: the usage text ends silently with 0, an error
    // with 1 and one bell.
    EXPECT_EQ(r.screen.bells, c.status);
    // Trying to open a missing file must not create it.
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_EQ(box.Read("f.txt"), "abc abc");
  }
}

}  // namespace
