// MIRK end to end, run through the interpreter in a scratch directory: "mirk.out" against
// a brute-force reference on random files with small and large buffers, the prompt with
// scripted keys, Esc during a long search, and every message of the failure table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/folder.h"
#include "testing/reference_search.h"
#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// MIRK opens each listed file under the path that the listing's header gives, in 8.3
// aliases. A sandbox among many others in the system's temporary folder has an alias
// (SUITE-~3) that shifts as other programs' sandboxes come and go beside it, so this
// program keeps its sandboxes in a folder of its own whose name is already 8.3.
const suite_testing::StableTempFolder stableTempFolder('m');

// ---------------------------------------------------------------------------------------
// The reference: every occurrence found by looking at every file position, merged and
// written as the records are specified.

struct RefOptions {
  bool caseSensitive = false, wholeWord = false, skipBlanks = false, lines = false, offsets = false;
  bool firstOnly = false;
  int skip1 = 0, skip2 = 0;
  int lead = 39;
};

using suite_testing::Occurrence;

std::vector<Occurrence> Occurrences(const std::string& file, const std::string& typedText, const RefOptions& o) {
  return suite_testing::ReferenceOccurrences(file, typedText,
                                             {o.caseSensitive, o.wholeWord, o.skipBlanks, o.skip1, o.skip2});
}

std::string Right(int64_t v, std::size_t w) {
  std::string s = std::to_string(v);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

struct RefFile {
  std::string listedName;  // as the listing reader gives it
  std::string bytes;
};

// The whole "mirk.out" for files in listing order, "" when there is no hit.
std::string ReferenceResult(const std::vector<RefFile>& files, const std::vector<std::string>& texts,
                            const RefOptions& o) {
  const int64_t width = 235 - (o.lines ? 7 : 0) - (o.offsets ? 10 : 0);
  const auto textLen1 = static_cast<int64_t>(texts[0].size());
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::string out;
  int64_t total = 0;
  for (const RefFile& file : files) {
    std::vector<std::vector<Occurrence>> occ;
    for (const auto& t : texts) occ.push_back(Occurrences(file.bytes, t, o));
    std::vector<std::size_t> next(texts.size(), 0);
    auto has = [&](std::size_t slot) { return next[slot] < occ[slot].size(); };
    auto key = [&](std::size_t slot) { return occ[slot][next[slot]].position; };
    for (;;) {
      for (std::size_t i = 0; i + 1 < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
          if (!has(order[i]) || (has(order[j]) && key(order[j]) < key(order[i]))) std::swap(order[i], order[j]);
      const std::size_t first = order[0];
      if (!has(first)) break;
      const Occurrence hit = occ[first][next[first]];
      ++total;
      std::string record = file.listedName;
      record.resize(std::max<std::size_t>(record.size(), 12), ' ');
      record += ' ';
      if (o.lines) record += Right(hit.line, 6) + ' ';
      if (o.offsets) record += Right(hit.position, 9) + ' ';
      const int64_t start = std::max<int64_t>(1, hit.position + 1 + textLen1 / 2 - o.lead);
      const int64_t fileLen = static_cast<int64_t>(file.bytes.size());
      for (int64_t p = start; p < start + width && p <= fileLen; ++p) {
        char c = file.bytes[static_cast<std::size_t>(p - 1)];
        record += static_cast<unsigned char>(c) < 32 ? '.' : c;
      }
      out += record + "\r\n";
      if (o.firstOnly) break;
      ++next[first];
    }
  }
  if (total == 0) return "";
  return out + "\r\nTotal Hits: " + std::to_string(total) + "\r\n";
}

std::string OptionSwitches(const RefOptions& o) {
  std::string s = " /D";
  if (o.caseSensitive) s += " /C";
  if (o.wholeWord) s += " /W";
  if (o.lines) s += " /L";
  if (o.offsets) s += " /O";
  if (o.firstOnly) s += " /1";
  if (o.lead != 39) s += " /P" + std::to_string(o.lead);
  if (o.skipBlanks) {
    if (o.skip1) s += std::string(" /E") + static_cast<char>(o.skip1) + (o.skip2 ? std::string(1, static_cast<char>(o.skip2)) : "");
    else s += " /N";
  }
  return s;
}

// The free-memory setting that gives each of `texts` buffers of `bufLen` characters.
std::string FreeMemoryFor(int bufLen, std::size_t texts) {
  return std::to_string(4096 + static_cast<long>(bufLen) * static_cast<long>(texts + 1));
}

TEST(Mirk, WritesTheRecordsOfABruteForceSearch) {
  std::mt19937 rng(2024);
  auto pick = [&](const std::string& from, std::size_t len) {
    std::string s;
    for (std::size_t i = 0; i < len; ++i) s += from[rng() % from.size()];
    return s;
  };
  const std::string fileAlphabet = "abAB cd,.\r\n\t-x\x01\xe9";
  const RefOptions variants[] = {
      {},
      {.caseSensitive = true},
      {.wholeWord = true},
      {.lines = true},
      {.offsets = true},
      {.lines = true, .offsets = true},
      {.caseSensitive = true, .wholeWord = true, .lines = true, .offsets = true},
      {.offsets = true, .firstOnly = true},
      {.offsets = true, .lead = 0},
      {.skipBlanks = true, .lines = true, .offsets = true},
      {.skipBlanks = true, .offsets = true, .skip1 = ',', .skip2 = '-'},
      {.caseSensitive = true, .skipBlanks = true, .lines = true},
      // Whole words do not apply to a search that passes over blanks.
      {.caseSensitive = true, .wholeWord = true, .skipBlanks = true, .offsets = true, .skip1 = '-'},
  };
  int round = 0;
  for (const RefOptions& o : variants) {
    for (int bufLen : {0, 24, 300}) {  // 0: the default free memory
      ++round;
      Sandbox box;
      // Texts: one with /N (the rest of the line is one text), else 1 to 10 words.
      std::vector<std::string> texts;
      const std::size_t count = o.skipBlanks ? 1 : 1 + rng() % 10;
      for (std::size_t i = 0; i < count; ++i) texts.push_back(pick("abAB", 1 + rng() % 4));
      if (round % 3 == 0) texts[0] = "aa";  // overlapping occurrences
      std::vector<RefFile> files;
      for (int k = 0; k < 4; ++k) {
        std::string bytes = pick(fileAlphabet, 50 + rng() % 1500);
        // Occurrences at the very start and the very end of the file.
        const std::string& t = texts[rng() % texts.size()];
        bytes.replace(0, t.size(), t);
        bytes.replace(bytes.size() - t.size(), t.size(), t);
        // A few more that stand as words, or with long runs of blanks and line ends
        // inside them for the search that passes over such characters.
        for (int planted = 0; planted < 3; ++planted) {
          std::string stretch = " " + t + " ";
          if (o.skipBlanks) stretch = t.substr(0, 1) + "\r\n" + std::string(rng() % 40, ' ') + t.substr(1);
          bytes.insert(rng() % bytes.size(), stretch);
        }
        const std::string name = "f" + std::to_string(k) + ".txt";
        box.Write(name, bytes);
        files.push_back({"F" + std::to_string(k) + ".txt", bytes});
      }
      box.Write("other.dat", texts[0]);  // not matched by the specification
      std::string line = "mirk *.txt";
      for (const auto& t : texts) line += " " + t;
      line += OptionSwitches(o);
      if (bufLen > 0) box.SetEnv("DOS_FREEMEM", FreeMemoryFor(bufLen, texts.size()));
      SCOPED_TRACE(line + "  (buffer " + std::to_string(bufLen) + ")");
      RunResult r = box.Run(line);
      const std::string expected = ReferenceResult(files, texts, o);
      EXPECT_EQ(box.Read("mirk.out"), expected);
      EXPECT_FALSE(box.Exists("dsrc.dir"));
      if (expected.empty()) {
        EXPECT_FALSE(box.Exists("mirk.out"));
        continue;
      }
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(r.commandLog.find("pelk mirk.out"), std::string::npos);
    }
  }
}

TEST(Mirk, FindsHitsCutByEveryBufferBoundary) {
  // Buffers of 12 characters slide by 12 - 2 * 3 - 1 = 5: an occurrence at each of the
  // positions 1 to 40 lies across some boundary.
  Sandbox box;
  std::vector<RefFile> files;
  std::string bytes(60, '.');
  for (int at = 0; at + 3 <= 60; at += 4) bytes.replace(static_cast<std::size_t>(at), 3, "XYZ");
  box.Write("a.txt", bytes);
  files.push_back({"A.txt", bytes});
  box.SetEnv("DOS_FREEMEM", FreeMemoryFor(12, 1));
  box.Run("mirk a.txt xyz /D /O");
  EXPECT_EQ(box.Read("mirk.out"), ReferenceResult(files, {"XYZ"}, {.offsets = true}));
}

TEST(Mirk, ReportsTheSameLinesAndWholeWordsWithEveryFreeMemory) {
  // Texts with line ends, found where a buffer's end cuts them, and whole words that end
  // the file (a blank stands beyond it): the records are those of the whole file, from
  // buffers of a few characters to buffers far longer than the file.
  struct Case {
    std::string file;
    std::vector<std::string> texts;
    RefOptions o;
    std::string switches;
  } cases[] = {
      {"x\r\nya\nb z\r\nqq\na\r\nb\n\nb", {"a\nb", "\nb", "\r\nb"}, {.lines = true, .offsets = true},
       "/D/L/O"},
      {std::string(30, 'x') + "a\nb" + std::string(30, '.') + "A\nB", {"a\nb"}, {.lines = true}, "/D/L"},
      {"x.a b.x.a b", {"\"a b\""}, {.wholeWord = true, .offsets = true}, "/D/W/Q/O"},
      {"cd.x.cd", {"cd"}, {.wholeWord = true, .offsets = true}, "/D/W/O"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts = c.texts;
    for (std::string& t : texts)
      if (t.front() == '"') t = t.substr(1, t.size() - 2);  // /Q takes the quotes off
    const std::string expected = ReferenceResult({{"A.txt", c.file}}, texts, c.o);
    for (int bufLen : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 31, 33, 35, 40, 64, 300}) {
      Sandbox box;
      box.Write("a.txt", c.file);
      if (bufLen > 0) box.SetEnv("DOS_FREEMEM", FreeMemoryFor(bufLen, texts.size()));
      std::vector<std::string> args = {"a.txt"};
      args.insert(args.end(), c.texts.begin(), c.texts.end());
      args.push_back(c.switches);
      SCOPED_TRACE(::testing::PrintToString(c.file) + " buffer " + std::to_string(bufLen));
      box.RunDirect("mirk", args);
      EXPECT_EQ(box.Read("mirk.out"), expected);
    }
  }
}

TEST(Mirk, SearchesTheFilesOfTheListedFolderWhereverItIs) {
  // The same names in the working folder and in a folder below it, with the text at
  // other places: each run must read the files of the folder that it lists.
  Sandbox box;
  box.Write("a.txt", "here xyz");
  box.Write("b.txt", "xyz here");
  box.Write("sub/a.txt", "below...... xyz");
  box.Write("sub/b.txt", "no hit below");
  box.Run("mirk *.txt xyz /D /O");
  EXPECT_EQ(box.Read("mirk.out"),
            ReferenceResult({{"A.txt", "here xyz"}, {"B.txt", "xyz here"}}, {"XYZ"}, {.offsets = true}));
  box.Run("mirk sub\\*.txt xyz /D /O");
  EXPECT_EQ(box.Read("mirk.out"),
            ReferenceResult({{"A.txt", "below...... xyz"}, {"B.txt", "no hit below"}}, {"XYZ"}, {.offsets = true}));
}

TEST(Mirk, ReportsOverlappingOccurrencesAndBothTextsAtOnePlace) {
  Sandbox box;
  box.Write("a.txt", "AAAA");
  box.Write("b.txt", "xx abcd");
  box.Run("mirk *.txt aa abc ab /D /O");
  const std::string out = box.Read("mirk.out");
  // AA at 1, 2 and 3 of a.txt; ABC and AB both at 4 of b.txt.
  const std::string a = "A.txt" + std::string(16, ' '), b = "B.txt" + std::string(16, ' ');
  EXPECT_EQ(out, a + "1 AAAA\r\n" + a + "2 AAAA\r\n" + a + "3 AAAA\r\n" + b + "4 xx abcd\r\n" + b +
                     "4 xx abcd\r\n\r\nTotal Hits: 5\r\n");
  EXPECT_EQ(out, ReferenceResult({{"A.txt", "AAAA"}, {"B.txt", "xx abcd"}}, {"AA", "ABC", "AB"}, {.offsets = true}));
}

TEST(Mirk, WritesALineNumberTooWideForItsFieldWhole) {
  // Seven digits in the six of the field: the field grows, the number is not cut.
  Sandbox box;
  std::string bytes(1000001, '\n');
  bytes += "needle";
  box.Write("big.txt", bytes);
  box.Run("mirk big.txt needle /D /L");
  const std::string out = box.Read("mirk.out");
  EXPECT_EQ(out.substr(0, 21), "Big.txt      1000002 ");
}

// ---------------------------------------------------------------------------------------
// The prompt, Esc and the messages.

int CountRows(const RunResult& r, const std::string& text) {
  int n = 0;
  for (int row = 1; row <= r.screen.rows; ++row)
    if (r.screen.RowText(row).find(text) != std::string::npos) ++n;
  return n;
}

void WriteTwoFiles(const Sandbox& box) {
  box.Write("one.txt", "first HIT1 then HIT2\r\n");
  box.Write("two.txt", "second HIT3\r\n");
}

TEST(Mirk, PromptShowsEachHitAndGoesOnWithAnyKey) {
  Sandbox box;
  WriteTwoFiles(box);
  RunResult r = box.Run("mirk *.txt hit", "\"x\" Down \"y\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(CountRows(r, "first HIT1 then HIT2"), 2);
  EXPECT_EQ(CountRows(r, "second HIT3"), 1);
  EXPECT_EQ(CountRows(r, "(S)kip One.txt;  (Q)uit program;  any other key to continue"), 2);
  EXPECT_EQ(CountRows(r, "(S)kip Two.txt;  (Q)uit program;  any other key to continue"), 1);
  EXPECT_FALSE(box.Exists("mirk.out"));
}

TEST(Mirk, PromptsFollowOneAnotherDownATallScreen) {
  // On a 40-row screen each prompt stands on rows of its own, none written over the
  // longer one before it, and each follows the one before as on 25 rows.
  Sandbox box;
  box.SetEnv("DOS_SCREEN_SIZE", "80x40");
  box.Write("longname.txt", "first HIT1 then HIT2\r\n");
  box.Write("two.txt", "second HIT3\r\n");
  RunResult r = box.Run("mirk *.txt hit", "\"x\" Down \"y\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(CountRows(r, "first HIT1 then HIT2"), 2);
  EXPECT_EQ(CountRows(r, "second HIT3"), 1);
  EXPECT_EQ(CountRows(r, "(S)kip Longname.txt;  (Q)uit program;  any other key to continue"), 2);
  EXPECT_EQ(CountRows(r, "(S)kip Two.txt;  (Q)uit program;  any other key to continue"), 1);
  std::vector<int> prompts, contexts;
  for (int row = 1; row <= r.screen.rows; ++row) {
    std::string text = r.screen.RowText(row);
    if (text.find("(S)kip ") == 0) {
      prompts.push_back(row);
      text.erase(text.find_last_not_of(' ') + 1);
      EXPECT_TRUE(text.ends_with("any other key to continue")) << text;
    }
    if (text.find(" HIT") != std::string::npos) contexts.push_back(row);
  }
  // The messages park on row 25; the first hit's context stands below it, each prompt two
  // rows below its context, and the next context two rows below that prompt.
  EXPECT_EQ(contexts, (std::vector<int>{26, 30, 34}));
  EXPECT_EQ(prompts, (std::vector<int>{28, 32, 36}));
}

TEST(Mirk, PromptSkipsTheRestOfAFileOnS) {
  Sandbox box;
  WriteTwoFiles(box);
  RunResult r = box.Run("mirk *.txt hit", "\"sS\"");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(CountRows(r, "(S)kip One.txt;"), 1);
  EXPECT_EQ(CountRows(r, "(S)kip Two.txt;"), 1);
}

TEST(Mirk, PromptEndsTheRunOnQOrEsc) {
  for (const std::string keys : {"\"q\"", "\"Q\"", "Esc", "\"x\" Esc"}) {
    SCOPED_TRACE(keys);
    Sandbox box;
    WriteTwoFiles(box);
    box.Write("mirk.out", "older result\r\n");
    RunResult r = box.Run("mirk *.txt hit", keys);
    EXPECT_EQ(r.status, 1);
    ExpectMessage(r, "Abort selected - Program terminated");
    EXPECT_EQ(r.screen.bells, 0);
    EXPECT_FALSE(box.Exists("dsrc.dir"));
    // Without /D the run wrote no result file, so an older one stays.
    EXPECT_EQ(box.Read("mirk.out"), "older result\r\n");
  }
}

TEST(Mirk, EscDuringALongSearchEndsTheRunAndLeavesNoResult) {
  Sandbox box;
  box.Write("long.txt", "HIT at the start\r\n" + std::string(200000, 'z'));
  box.SetEnv("DOS_FREEMEM", FreeMemoryFor(2000, 1));
  // The engine polls once per buffer load: Esc is seen at the fifth poll.
  RunResult r = box.Run("mirk long.txt hit /D", "@5:Esc");
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Abort selected - Program terminated");
  EXPECT_FALSE(box.Exists("mirk.out"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
}

TEST(Mirk, ShowsItsFailuresAsTheirMessages) {
  struct Case {
    std::string line;
    std::string message;
    bool bell;
  } cases[] = {
      {"mirk *.txt", "Invalid number of parameters", true},
      {"mirk *.txt /D", "Invalid number of parameters", true},
      {"mirk *.txt 1 2 3 4 5 6 7 8 9 10 11", "Invalid number of parameters", true},
      {"mirk *.dat abc", "Source file(s) not found", true},
      {"mirk *.txt nowhere", "No matches found in any file(s)", true},
      {"mirk *.txt nowhere /D", "No matches found in any file(s)", true},
      // "dir " + a specification of 107 + " > dsrc.dir" is the longest listing command the
      // interpreter takes: a longer specification is too long, not one that matches nothing.
      {"mirk " + std::string(103, 'x') + ".txt abc", "Source file(s) not found", true},
      {"mirk " + std::string(104, 'x') + ".txt abc", "Command line too long", true},
      {"mirk " + std::string(104, 'x') + ".txt abc /D", "Command line too long", true},
      {"zunt " + std::string(104, 'x') + ".txt abc", "Command line too long", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    WriteTwoFiles(box);
    RunResult r = box.Run(c.line);
    EXPECT_EQ(r.status, 1);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.screen.bells, c.bell ? 1 : 0);
    EXPECT_FALSE(box.Exists("mirk.out"));
    EXPECT_FALSE(box.Exists("dsrc.dir"));
  }
}

// In a folder the user may not write, the interpreter cannot create the listing: that is
// said, not that no file matched.
TEST(Mirk, AFolderWhereTheListingCannotBeMadeIsSaidToBeSo) {
  Sandbox box;
  box.Write("ro/a.txt", "abc\r\n");
  if (!box.RunUnprivileged()) GTEST_SKIP() << "no unprivileged user can reach the programs";
  const std::filesystem::path folder = box.Dir() / "ro";
  using std::filesystem::perms;
  std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                           perms::group_exec | perms::others_read | perms::others_exec);
  box.SetWorkingFolder("ro");
  RunResult r = box.Run("mirk *.txt abc");
  std::filesystem::permissions(folder, perms::all);
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "File creation error");
  EXPECT_EQ(box.Entries(), std::vector<std::string>{"ro"});
  EXPECT_FALSE(box.Exists("ro/dsrc.dir"));
  EXPECT_FALSE(box.Exists("ro/mirk.out"));
}

TEST(Mirk, KeepsThePreviousResultWhenNoFileMatchesWithD) {
  Sandbox box;
  box.Write("mirk.out", "older");
  RunResult r = box.Run("mirk *.txt abc /D");
  ExpectMessage(r, "Source file(s) not found");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(box.Read("mirk.out"), "older");
}

TEST(Mirk, NoHitWithDRemovesTheResultButWithoutDLeavesAnOlderOne) {
  Sandbox box;
  WriteTwoFiles(box);
  box.Write("mirk.out", "older");
  box.Run("mirk *.txt nowhere");
  EXPECT_EQ(box.Read("mirk.out"), "older");
  box.Run("mirk *.txt nowhere /D");
  EXPECT_FALSE(box.Exists("mirk.out"));
}

TEST(Mirk, ReportsAResultItCannotWriteAndStartsNoBrowser) {
  Sandbox box;
  WriteTwoFiles(box);
  box.Write("mirk.out", "older");
  // Enough hits that the result outgrows the listing, which the interpreter writes whole.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "a line with a hit in it\r\n";
  box.Write("many.txt", many);
  ASSERT_TRUE(box.FailWrites(5000));
  RunResult r = box.Run("mirk *.txt hit /D");
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Error writing mirk.out");
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  EXPECT_EQ(box.Read("mirk.out"), "older");
}

TEST(Mirk, StopsWhenTheBuffersCannotHoldATextInTheFreeMemory) {
  Sandbox box;
  WriteTwoFiles(box);
  box.SetEnv("DOS_FREEMEM", "4100");  // buffers of (4100 - 4096) / 2 = 2 characters
  RunResult r = box.Run("mirk *.txt hit");
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Not enough memory to load data");
  EXPECT_EQ(r.screen.bells, 1);
}

TEST(Mirk, ShowsTheUsageScreenForAnEmptyLine) {
  Sandbox box;
  RunResult r = box.Run("mirk");
  EXPECT_EQ(r.status, 0);
  const std::string usage = "    Usage:  MIRK  filespec  text1,  text2, ...";
  EXPECT_EQ(r.screen.RowText(1).substr(0, 51), usage + "     ");
  EXPECT_EQ(r.screen.RowText(2).substr(0, 51), usage + " /C  ");
  EXPECT_EQ(r.screen.RowText(4).substr(0, 51), usage + " /Exx");
  EXPECT_EQ(r.screen.RowText(12).substr(0, 51), usage + " /1  ");
  EXPECT_EQ(r.screen.RowText(13).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(r.screen.RowText(14).substr(0, 58), "    If '/C' specified, set search method to case sensitive");
  EXPECT_EQ(r.screen.RowText(24).substr(0, 58), "    If '/1' specified, show one (1) search result per file");
  EXPECT_EQ(r.screen.bells, 0);
}

TEST(Mirk, ListsWithTheInterpreterAndBrowsesTheResult) {
  Sandbox box;
  WriteTwoFiles(box);
  RunResult r = box.Run("mirk *.txt hit3 /D");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.commandLog.find("dir *.TXT > dsrc.dir"), std::string::npos);
  EXPECT_NE(r.commandLog.find("pelk mirk.out"), std::string::npos);
  EXPECT_EQ(box.Read("mirk.out").substr(0, 13), "Two.txt      ");
}

TEST(Mirk, LowerCaseSkipCharactersNeverMatchWithoutC) {
  Sandbox box;
  box.Write("a.txt", "ab;c AB;C abxc ABXC");
  box.Run("mirk a.txt abc /Ex /D /O");
  // The file is compared in upper case; "x" as typed never equals an upper-cased byte.
  const std::string out = box.Read("mirk.out");
  EXPECT_EQ(out, "");
  box.Run("mirk a.txt abc /EX /D /O");
  EXPECT_NE(box.Read("mirk.out").find("Total Hits: 2"), std::string::npos);
}

TEST(MirkTerminal, PromptTakesKeysInARealTerminal) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Sandbox box;
  WriteTwoFiles(box);
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  term.Type(suite_testing::ProgramPath("mirk") + " '*.txt' hit");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("(S)kip One.txt;  (Q)uit program;  any other key to continue"));
  term.Type("s");
  ASSERT_TRUE(term.WaitFor("(S)kip Two.txt;"));
  auto rows = term.Screen();
  bool context = false;
  for (const auto& row : rows) context = context || row.find("second HIT3") != std::string::npos;
  EXPECT_TRUE(context);
  term.Type("q");
  ASSERT_TRUE(term.WaitFor("Abort selected - Program terminated"));
  rows = term.Screen();
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[4], "    Abort selected - Program terminated");
}

TEST(MirkTerminal, FromBashAFileSpecAndATextWithBlanksAreOneSpecAndOneText) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Sandbox box;
  box.Write("my notes/week one.txt", "it has two words here\r\n");
  box.Write("my notes/week two.txt", "two of them, the words apart\r\n");
  suite_testing::TmuxSession term(box.Dir().string(), 80, 25);
  ASSERT_TRUE(term.StartBash());
  // One text of two words: only the first file holds it.
  term.Type(suite_testing::ProgramPath("mirk") + " 'my notes\\*.txt' 'two words'; echo searched-$?");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("(S)kip Weekon~1.txt;  (Q)uit program;  any other key to continue"));
  term.Type("x");
  ASSERT_TRUE(term.WaitForRow("searched-0"));
  for (const auto& row : term.Screen()) EXPECT_EQ(row.find("Weektw~1.txt"), std::string::npos) << row;
  // As the rest of the line (/S) the text is the same two words, without quotes.
  term.Type("clear; " + suite_testing::ProgramPath("mirk") + " 'my notes\\*.txt' 'two words' /S /D");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Total Hits: 1"));
  term.Keys({"Escape"});
  ASSERT_TRUE(term.WaitFor("$"));
  EXPECT_NE(box.Read("mirk.out").find("Weekon~1.txt it has two words here"), std::string::npos) << box.Read("mirk.out");
}

TEST(Mirk, RefusesAFileSpecificationThatWouldSteerTheListingCommand) {
  // A quote or a redirection in the specification would end it inside the interpreter's
  // listing command and write wherever it pointed.
  for (const std::string spec : {"*.txt>\"..\\victim", "*.txt<a.txt", "*.txt|x", "\"*.txt"}) {
    SCOPED_TRACE(spec);
    Sandbox box;
    box.Write("w/a.txt", "needle");
    box.SetWorkingFolder("w");
    RunResult r = box.RunDirect("mirk", {spec, "needle", "/D"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(CountRows(r, "Invalid filename"), 1);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(box.Dir()))
      if (e.path().filename().string()[0] != '.') names.push_back(e.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{"w", "a.txt"}));
  }
}

}  // namespace
