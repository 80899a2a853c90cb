// ZUNT, ZUNTALL and YESP end to end through the interpreter: the window and enclosure
// rules on hand-made files, ZUNTALL's headings and silent ends, YESP's message, the prompt,
// and both rules against a brute-force reference on random files at many buffer sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/folder.h"
#include "testing/reference_search.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// The listing names the sandbox by its alias: a folder of this program's own keeps it.
const suite_testing::StableTempFolder stableTempFolder('z');

enum class Rule { Window, Enclosure };

struct RefOptions {
  bool caseSensitive = false, wholeWord = false, lines = false, offsets = false;
};

std::string Fold(std::string s, bool caseSensitive) {
  if (!caseSensitive)
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string Right(int64_t v, std::size_t w) {
  std::string s = std::to_string(v);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// Whether the occurrence of text 1 at 1-based `p` counts, decided from the whole file.
bool Counts(const std::string& file, const std::vector<std::string>& texts, int64_t p, Rule rule, const RefOptions& o) {
  const std::string f = Fold(file, o.caseSensitive);
  const auto n = static_cast<int64_t>(f.size());
  if (rule == Rule::Window) {
    const int64_t width = 235 - (o.lines ? 7 : 0) - (o.offsets ? 10 : 0);
    const int64_t start = std::max<int64_t>(1, p - (width - static_cast<int64_t>(texts[0].size())) / 2);
    std::string window;
    for (int64_t i = start; i < start + width; ++i) window += i <= n ? f[static_cast<std::size_t>(i - 1)] : '\0';
    for (std::size_t k = 1; k < texts.size(); ++k)
      if (window.find(texts[k]) == std::string::npos) return false;
    return true;
  }
  for (std::size_t k = 1; k < texts.size(); ++k) {
    const int64_t start = p - static_cast<int64_t>(texts[k].find(texts[0]));
    const auto len = static_cast<int64_t>(texts[k].size());
    if (start >= 1 && start + len - 1 <= n && f.compare(static_cast<std::size_t>(start - 1), texts[k].size(), texts[k]) == 0)
      return false;
  }
  return true;
}

// The result file of one file (listed as `name`) as the search writes it with /D, "" when
// there is no hit.
std::string Reference(const std::string& name, const std::string& file, std::vector<std::string> texts, Rule rule,
                      const RefOptions& o) {
  for (std::string& t : texts) t = Fold(t, o.caseSensitive);
  const int64_t width = 235 - (o.lines ? 7 : 0) - (o.offsets ? 10 : 0);
  const auto n = static_cast<int64_t>(file.size());
  std::string out;
  int total = 0;
  for (const suite_testing::Occurrence& hit :
       suite_testing::ReferenceOccurrences(file, texts[0], {.caseSensitive = o.caseSensitive, .wholeWord = o.wholeWord})) {
    if (!Counts(file, texts, hit.position, rule, o)) continue;
    ++total;
    std::string record = name;
    record.resize(std::max<std::size_t>(record.size(), 12), ' ');
    record += ' ';
    if (o.lines) record += Right(hit.line, 6) + ' ';
    if (o.offsets) record += Right(hit.position, 9) + ' ';
    const int64_t start = std::max<int64_t>(1, hit.position + 1 + static_cast<int64_t>(texts[0].size()) / 2 - 39);
    for (int64_t p = start; p < start + width && p <= n; ++p) {
      const char c = file[static_cast<std::size_t>(p - 1)];
      record += static_cast<unsigned char>(c) < 32 ? '.' : c;
    }
    out += record + "\r\n";
  }
  if (total == 0) return "";
  return out + "\r\nTotal Hits: " + std::to_string(total) + "\r\n";
}

// The hits that a result file reports, from its last line ("" when there is none).
std::string TotalOf(const std::string& result) {
  const std::size_t at = result.rfind("Total Hits: ");
  return at == std::string::npos ? "" : result.substr(at + 12, result.find('\r', at) - at - 12);
}

// A file of dots with text 1 "A" at position 301 and "B" at `delta` characters from it.
std::string AWithBAt(int delta) {
  std::string bytes(700, '.');
  bytes[300] = 'A';
  bytes[static_cast<std::size_t>(300 + delta)] = 'B';
  return bytes;
}

TEST(Zunt, CountsAnOccurrenceWhoseWindowHoldsTheOtherTexts) {
  // The window of 235 reaches 117 characters before and after an A; /L, /O and both
  // narrow it to 228 (113 before, 114 after), 225 (112, 112) and 218 (108, 109).
  const struct {
    int delta;
    std::string options;
    bool counts;
  } cases[] = {
      {117, "", true},     {-117, "", true},     {118, "", false},  {-118, "", false},
      {117, " /L", false}, {114, " /L", true},   {-113, " /L", true}, {-114, " /L", false},
      {117, " /O", false}, {112, " /O", true},   {-112, " /O", true}, {109, " /L /O", true},
      {110, " /L /O", false}, {-108, " /L /O", true}, {-109, " /L /O", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.delta) + c.options);
    Sandbox box;
    box.Write("a.txt", AWithBAt(c.delta));
    RunResult r = box.Run("zunt a.txt a b /D" + c.options);
    if (c.counts) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(TotalOf(box.Read("zunt.out")), "1");
      EXPECT_NE(r.commandLog.find("pelk zunt.out"), std::string::npos);
    } else {
      EXPECT_EQ(r.status, 1);
      ExpectMessage(r, "No matches found in any file(s)");
      EXPECT_FALSE(box.Exists("zunt.out"));
    }
  }
}

TEST(Zunt, WindowsNearTheStartAndTheEndOfAFile) {
  Sandbox box;
  // Near the start the window begins at the file's first byte and so reaches 235
  // characters in; near the end it runs past the end, where nothing is found.
  std::string start(600, '.');
  start[2] = 'A';
  start[220] = 'B';  // inside the 225 characters from the start that /O leaves
  box.Write("s.txt", start);
  std::string end(600, '.');
  end[597] = 'A';
  end[480] = 'B';
  box.Write("e.txt", end);
  box.Run("zunt s.txt a b /D /O");
  EXPECT_EQ(box.Read("zunt.out"), Reference("S.txt", start, {"a", "b"}, Rule::Window, {.offsets = true}));
  EXPECT_EQ(TotalOf(box.Read("zunt.out")), "1");
  box.Run("zunt e.txt a b /D");
  EXPECT_EQ(TotalOf(box.Read("zunt.out")), "1");
  end[480] = '.';
  end[350] = 'B';  // 247 before: out of the window
  box.Write("e.txt", end);
  EXPECT_EQ(box.Run("zunt e.txt a b /D").status, 1);
}

TEST(Zunt, ATextThatIsPartOfTextOneIsAlwaysFound) {
  Sandbox box;
  const std::string bytes = "xx AB yy\r\nzz ab\r\nA B\r\n";
  box.Write("a.txt", bytes);
  box.Run("zunt a.txt ab b /D /L");
  EXPECT_EQ(box.Read("zunt.out"), Reference("A.txt", bytes, {"ab", "b"}, Rule::Window, {.lines = true}));
  EXPECT_EQ(TotalOf(box.Read("zunt.out")), "2");
  // Equal texts: every A lies in its own window.
  box.Run("zunt a.txt a a /D");
  EXPECT_EQ(TotalOf(box.Read("zunt.out")), "3");
}

TEST(Yesp, ReportsOnlyTheOccurrencesThatNoOtherTextEncloses) {
  const struct {
    std::string bytes, texts, options, total;
  } cases[] = {
      {"IF x THEN\r\nELSE\r\nELSEIF y\r\nelse\r\nelseif\r\n", "else elseif", "", "2"},
      {"IF x THEN\r\nELSE\r\nELSEIF y\r\nelse\r\nelseif\r\n", "ELSE ELSEIF", " /C", "1"},
      {"END weekend END. Weekends\r\n", "end weekend", " /L", "2"},
      // Only the first AB of ABAB is looked at: the second half of ABAB still counts.
      {"ABAB AB\r\n", "ab abab", "", "2"},
      {"say \"x y\" or \"x y z\"\r\n", "\"x y\" \"x y z\"", " /Q", "1"},
      {"A A A\r\n", "a a", "", ""},  // equal texts: every A stands inside itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts + c.options);
    Sandbox box;
    box.Write("a.bas", c.bytes);
    RunResult r = box.Run("yesp a.bas " + c.texts + " /D" + c.options);
    EXPECT_EQ(TotalOf(box.Read("yesp.out")), c.total);
    if (c.total.empty()) ExpectMessage(r, "No matches found in any file(s)");
  }
}

TEST(Yesp, AnEnclosingTextThatCrossesTheBufferCountsAtEveryBufferSize) {
  // ELSEIF across every buffer boundary, and at the file's very start and end.
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += std::string(static_cast<std::size_t>(i % 7), '.') + "ELSEIF" + (i % 3 ? " ELSE" : "");
  const std::string expected = Reference("A.txt", bytes, {"else", "elseif"}, Rule::Enclosure, {.offsets = true});
  for (const char* freemem : {"", "4120", "4130", "4200", "5000"}) {
    SCOPED_TRACE(freemem);
    Sandbox box;
    box.Write("a.txt", bytes);
    if (*freemem) box.SetEnv("DOS_FREEMEM", freemem);
    box.Run("yesp a.txt else elseif /D /O");
    EXPECT_EQ(box.Read("yesp.out"), expected);
  }
}

TEST(Yesp, StopsWhenTextOneIsNotInsideEveryOtherText) {
  Sandbox box;
  box.Write("a.bas", "ELSE\r\n");
  box.Write("yesp.out", "older\r\n");
  RunResult r = box.Run("yesp a.bas else elseif then /D");
  EXPECT_EQ(r.status, 1);
  ExpectMessage(r, "Search string #1 must be a substring of all others");
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(box.Read("yesp.out"), "older\r\n");  // checked before the result file is made
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

TEST(Zuntall, HeadsEachFileWithItsDirectoryAndClosesWithTheTotal) {
  Sandbox box;
  box.Write("sub/one.txt", "A B\r\nA\r\n");
  box.Write("sub/two.txt", "nothing\r\n");
  box.Write("sub/three.txt", "B A\r\n");
  RunResult r = box.Run("zuntall sub\\*.txt a b /D");
  EXPECT_EQ(r.status, 0);
  const std::string result = box.Read("zunt.out");
  const std::string heading = result.substr(0, result.find("\r\n"));
  ASSERT_GT(heading.size(), 3u);
  EXPECT_TRUE(heading.ends_with("\\Sub"));
  const std::string head = Crlf({heading, std::string(heading.size(), '-')});
  EXPECT_EQ(result, head + Crlf({"One.txt      A B..A..", "One.txt      A B..A.."}) + head +
                        Crlf({"Three.txt    B A..", "-------------", "Total Hits: 3", ""}));
  EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);  // no browser
  EXPECT_NE(r.screen.RowText(5).find("Total:"), std::string::npos);  // the screen is not cleared
}

TEST(Zuntall, ADrivesRootKeepsItsBackslash) {
  Sandbox box;
  box.Write("root/a.txt", "A B\r\n");
  box.SetEnv("DOS_X", (box.Dir() / "root").string());
  box.Run("zuntall x:\\*.txt a b /D");
  EXPECT_EQ(box.Read("zunt.out"), Crlf({"X:\\", "---", "A.txt        A B..", "-------------", "Total Hits: 1", ""}));
}

TEST(Zuntall, EndsWithoutAWordWhenThereIsNoFileOrNoHit) {
  Sandbox box;
  RunResult none = box.Run("zuntall *.txt a b /D");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(suite_testing::RightTrimmed(none.screen.RowText(5)), "    Filename:                Hits:         Total:");
  EXPECT_EQ(none.screen.bells, 0);
  EXPECT_FALSE(box.Exists("dsrc.dir"));
  EXPECT_TRUE(box.Exists("zunt.out"));  // with /D an empty result stays
  EXPECT_EQ(box.Read("zunt.out"), "");

  box.Write("a.txt", "A only\r\n");
  RunResult noHit = box.Run("zuntall *.txt a b /D");
  EXPECT_EQ(noHit.status, 1);
  EXPECT_EQ(noHit.screen.bells, 0);
  EXPECT_FALSE(box.Exists("zunt.out"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));

  // Without /D an older result is left alone.
  box.Write("zunt.out", "older\r\n");
  EXPECT_EQ(box.Run("zuntall *.txt a b").status, 1);
  EXPECT_EQ(box.Read("zunt.out"), "older\r\n");
}

TEST(Zunt, PromptsForEachCountedHit) {
  Sandbox box;
  box.Write("a.txt", "A B\r\nA\r\n" + std::string(300, '.') + "A\r\n");
  RunResult r = box.Run("zunt a.txt a b", "x x");
  EXPECT_EQ(r.status, 0);
  int prompts = 0;
  for (int row = 1; row <= 25; ++row)
    if (r.screen.RowText(row).find("(S)kip A.txt") != std::string::npos) ++prompts;
  EXPECT_EQ(prompts, 2);  // the third A has no B in its window
  RunResult quit = box.Run("zunt a.txt a b", "q");
  EXPECT_EQ(quit.status, 1);
  ExpectMessage(quit, "Abort selected - Program terminated");
}

TEST(Zunt, UsageScreensNameTheirProgram) {
  Sandbox box;
  for (const std::string program : {"zunt", "zuntall", "yesp"}) {
    RunResult r = box.Run(program);
    EXPECT_EQ(r.status, 0);
    const std::string usage = "    Usage:  " + Fold(program, false) + "  filespec  text1,  text2, ... ";
    EXPECT_EQ(r.screen.RowText(1).substr(0, usage.size() + 4), usage + "    ");
    EXPECT_EQ(r.screen.RowText(2).substr(0, usage.size() + 4), usage + "/C  ");
    EXPECT_EQ(suite_testing::RightTrimmed(r.screen.RowText(24)), "    If '/1' specified, show one (1) search result per file");
  }
}

TEST(SearchRules, MatchABruteForceReferenceAtEveryBufferSize) {
  std::mt19937 rng(7);
  auto pick = [&](const std::string& from, std::size_t len) {
    std::string s;
    for (std::size_t i = 0; i < len; ++i) s += from[rng() % from.size()];
    return s;
  };
  const RefOptions variants[] = {{}, {.caseSensitive = true}, {.wholeWord = true}, {.lines = true},
                                 {.offsets = true}, {.lines = true, .offsets = true}};
  for (Rule rule : {Rule::Window, Rule::Enclosure}) {
    for (const RefOptions& o : variants) {
      for (int round = 0; round < 3; ++round) {
        std::vector<std::string> texts{pick("abAB", 1 + rng() % 2)};
        const std::size_t others = rng() % 4;
        for (std::size_t k = 0; k < others; ++k)
          texts.push_back(rule == Rule::Window ? pick("abAB", 1 + rng() % 3)
                                               : pick("ab", rng() % 3) + texts[0] + pick("ab", rng() % 3));
        std::string bytes = pick("abAB .\r\n", 200 + rng() % 1200);
        std::string options = " /D";
        if (o.caseSensitive) options += " /C";
        if (o.wholeWord) options += " /W";
        if (o.lines) options += " /L";
        if (o.offsets) options += " /O";
        std::string line = std::string(rule == Rule::Window ? "zunt" : "yesp") + " a.txt";
        for (const auto& t : texts) line += " " + t;
        line += options;
        if (rule == Rule::Enclosure && o.caseSensitive) {
          // Compared as the search compares: with /C text 1 must stand in each other text as typed.
          bool inside = true;
          for (const auto& t : texts) inside = inside && t.find(texts[0]) != std::string::npos;
          if (!inside) continue;
        }
        const std::string expected = Reference("A.txt", bytes, texts, rule, o);
        for (const char* freemem : {"", "4400", "5000", "9000"}) {
          SCOPED_TRACE(line + "  DOS_FREEMEM=" + freemem);
          Sandbox box;
          box.Write("a.txt", bytes);
          if (*freemem) box.SetEnv("DOS_FREEMEM", freemem);
          box.Run(line);
          EXPECT_EQ(box.Read(rule == Rule::Window ? "zunt.out" : "yesp.out"), expected);
        }
      }
    }
  }
}

}  // namespace
