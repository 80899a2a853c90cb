/*
 * The tests run the splitter editions, and the name, number and startup helpers beside them, on
 * worked input and compare with expected values. Parse wraps ParseCommandLine for the plain cases,
 * while the other editions are called directly with a vector of 13 word slots. StartFromShell sets
 * process-wide start state that later splits consult, so a test about shell words must call it
 * before it splits. Tests that need real files write them into a Sandbox and then enter its
 * folder, because existing names are looked up from there.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/alias.h"
#include "shared/cmdline.h"
#include "shared/startup.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace {

// What one ParseCommandLine call left behind. `last` is the index of the last word, -1 for none,
// so `words` holds last + 1 entries; `cleaned` is the command line as the splitter rewrote it.
struct Split {
  int last;
  std::string fileSpec, baseName, ext;
  std::vector<std::string> words;
  std::string cleaned;
};

// Takes the line by value because the splitter rewrites it in place; the changed copy is kept in
// `cleaned`. The vector has 13 slots, so maxWords must not exceed 13.
Split Parse(std::string cmd, int maxWords = 13) {
  Split s;
  std::vector<std::string> words(13);
  s.last = ParseCommandLine(cmd, s.fileSpec, s.baseName, s.ext, words, maxWords);
  for (int i = 0; i <= s.last; ++i) s.words.push_back(words[static_cast<std::size_t>(i)]);
  s.cleaned = cmd;
  return s;
}

using Words = std::vector<std::string>;

std::string LowerCopy(std::string s) {
  // std::tolower is undefined for negative values other than EOF, so each char goes through
  // unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(ParseCommandLine, SplitsFileSpecAndWords) {
  struct Case {
    std::string cmd;
    int last;
    std::string fileSpec, baseName, ext;
    Words words;
  } cases[] = {
      {"", -1, "", "", "", {}},
      {"/N", 0, "", "", "", {"N"}},
      {"x /N", 0, "X", "x", "", {"N"}},
      {"x a//b", 0, "X", "x", "", {"a/b"}},
      {"x one     two", 1, "X", "x", "", {"one", "two"}},
      {"x \"one     two\"", 0, "X", "x", "", {"\"one     two\""}},
      {"x \"open word", 0, "X", "x", "", {"\"open word\""}},
      {"x word \"", 1, "X", "x", "", {"word", "\""}},
      {"LIST.OUT 0 20", 1, "List.out", "list", "out", {"0", "20"}},
      {"c:\\data\\longfilename.txt", -1, "C:\\Data\\Longfi~1.txt", "longfi~1", "txt", {}},
      {"..\\src\\a.b.c", -1, "..\\Src\\Ab~1.c", "ab~1", "c", {}},
      {"\"my file.txt\" 3", 0, "Myfile~1.txt", "myfile~1", "txt", {"3"}},
      {".\\notes.", -1, ".\\Notes", "notes", "", {}},
      {"..\\x.txt", -1, "..\\X.txt", "x", "txt", {}},
      {"x \"a b\"c d", 2, "X", "x", "", {"\"a b\"", "", "d"}},
      {"x   a   /B", 1, "X", "x", "", {"a", "B"}},
  };
  // A line that begins with "/" has no file name, so "/N" gives word 0 and an empty fileSpec.
  // Quotes stay on a quoted word, and an open quote with text after it is closed, while a lone
  // quote stays single. Blanks before "/" add no empty word: "a   /B" gives just "a" and "B".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    Split s = Parse(c.cmd);
    EXPECT_EQ(s.last, c.last);
    EXPECT_EQ(s.fileSpec, c.fileSpec);
    EXPECT_EQ(s.baseName, c.baseName);
    EXPECT_EQ(s.ext, c.ext);
    EXPECT_EQ(s.words, c.words);
  }
}

TEST(ParseCommandLine, TakesAtMostTheWordLimit) {
  std::string cmd = "f";
  // Fourteen words are offered, one more than the default limit, so "w14" is dropped and the last
  // index is 12; with the limit 11 it is 10.
  for (int i = 1; i <= 14; ++i) cmd += " w" + std::to_string(i);
  Split thirteen = Parse(cmd);
  EXPECT_EQ(thirteen.last, 12);
  EXPECT_EQ(thirteen.words.back(), "w13");
  Split eleven = Parse(cmd, 11);
  EXPECT_EQ(eleven.last, 10);
  EXPECT_EQ(eleven.words.back(), "w11");
}

TEST(ParseCommandLine, LeavesWordsPastTheLastOneAlone) {
  std::string cmd = "f a";
  std::string spec, base, ext;
  // The "old" marks show which slots are written: only those up to the returned index, so a caller
  // has to go by that index and not by the contents of later slots.
  std::vector<std::string> words(13, "old");
  EXPECT_EQ(ParseCommandLine(cmd, spec, base, ext, words), 0);
  EXPECT_EQ(words[0], "a");
  EXPECT_EQ(words[1], "old");
}

TEST(ParseCommandLine, CleansTheLine) {
  // Runs of blanks outside quotes shrink to one, "/" becomes a blank and trailing blanks go, but
  // the blanks between the quotes stay as typed.
  EXPECT_EQ(Parse("f  a/b   \"c   d\"  ").cleaned, "f a b \"c   d\"");
}

// Starts as from a Linux shell with `args`, so that the splitters know the words given
// whole; returns the command tail.
std::string StartFromShell(const std::vector<std::string>& args) {
  // CMDLINE must be unset, or the line would be taken from it as from the interpreter and not from
  // argv.
  unsetenv("CMDLINE");
  std::vector<std::string> storage{"tool"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into `storage`, so all the words must be in it first; a later insert could
  // move the strings and leave argv dangling.
  for (auto& a : storage) argv.push_back(a.data());
  // argv ends with a null pointer, as in main.
  argv.push_back(nullptr);
  return plat::StartProgram(static_cast<int>(storage.size()), argv.data());
}

// The words given to StartFromShell say which stretches of the line belong together. They are
// found without regard to case ("two words" in " TWO WORDS"), and a word with a blank next to its
// own parts is told apart by order: "x a b a b" gives "a b", "a", "b".
TEST(ParseCommandLine, TakesEachWordAShellGaveWholeAsOneWord) {
  struct Case {
    std::vector<std::string> args;
    std::string cmd;  // the line as the tool hands it to the splitter
    std::string fileSpec;
    Words words;
  } cases[] = {
      {{"*.txt", "two words"}, " TWO WORDS", "", {"TWO WORDS"}},
      {{"x", "a b", "a", "b"}, "x a b a b", "X", {"a b", "a", "b"}},
      {{"x", "a", "a b"}, "x a a b", "X", {"a", "a b"}},
      {{"x", "two  blanks", "y"}, "x two  blanks y", "X", {"two  blanks", "y"}},
      {{"new file.txt", "3"}, "new file.txt 3", "Newfil~1.txt", {"3"}},
      {{"x", "\"quoted\" text"}, "x \"quoted\" text", "X", {"\"quoted\" text"}},
      // A word the tool cut out of the line is not looked for.
      {{"x", "a b"}, "x a", "X", {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    // The returned tail is not used: c.cmd stands for the line after the tool has changed its case
    // or cut something out.
    StartFromShell(c.args);
    Split s = Parse(c.cmd);
    EXPECT_EQ(s.fileSpec, c.fileSpec);
    EXPECT_EQ(s.words, c.words);
    // No \x01 may be left in the line that the tool reads on after the split.
    EXPECT_EQ(s.cleaned.find('\x01'), std::string::npos);
  }
  // The edition without quotes takes them whole too.
  StartFromShell({"x", "q r"});
  std::string cmd = "x q r", spec, base, ext;
  std::vector<std::string> words(13);
  EXPECT_EQ(ParseCommandLineNoQuotes(cmd, spec, base, ext, words), 0);
  EXPECT_EQ(words[0], "q r");
  // A line from the interpreter is split as typed.
  setenv("CMDLINE", "x a b", 1);
  std::vector<std::string> storage{"tool"};
  std::vector<char*> argv{storage[0].data(), nullptr};
  // argv holds only the tool's name here, so the words "a" and "b" can come only from CMDLINE, and
  // no whole word joins them.
  EXPECT_EQ(Parse(plat::StartProgram(1, argv.data())).words, (Words{"a", "b"}));
}

// A base over eight characters keeps six and gets "~1"; an extension keeps three. Any shortening
// or dropped inner dot or blank also brings the "~1": "report.html" becomes "report~1.htm" though
// "report" would fit, and "a.b.c" becomes "ab~1.c". A dot at the end just goes, so "notes." is
// "notes" without a mark.
TEST(ShortNameAlias, FollowsTheDotAndBlankRules) {
  struct Case {
    std::string name, alias, base, ext;
  } cases[] = {
      {"readme.txt", "readme.txt", "readme", "txt"},
      {"longfilename.txt", "longfi~1.txt", "longfi~1", "txt"},
      {"a.b.c", "ab~1.c", "ab~1", "c"},
      {"report.html", "report~1.htm", "report~1", "htm"},
      {"notes.", "notes", "notes", ""},
      {".profile", "profil~1", "profil~1", ""},
      {"my file", "myfile~1", "myfile~1", ""},
      {"...", "", "", ""},
      {" . ", "", "", ""},
      {"exactly8.abc", "exactly8.abc", "exactly8", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name, base, ext;
    ShortNameAlias(name, base, ext);
    EXPECT_EQ(name, c.alias);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(ext, c.ext);
  }
}

TEST(NormalizeFileSpec, VariantsTreatDriveAndCaseAsTheirToolsNeed) {
  std::string spec = "c:\\my documents\\report.html", base = "keep", ext = "keep";
  // This variant changes case only and leaves base and ext alone, which the "keep" values show.
  NormalizeFileSpecCaseOnly(spec, base, ext);
  EXPECT_EQ(spec, "C:\\My documents\\Report.html");
  EXPECT_EQ(base, "keep");

  spec = "c:\\my documents\\report.html";
  NormalizeFileSpec(spec, base, ext);
  // Here the folder is shortened like the file name: "my documents" loses its blank and becomes
  // "Mydocu~1".
  EXPECT_EQ(spec, "C:\\Mydocu~1\\Report~1.htm");
  EXPECT_EQ(base, "report~1");
  EXPECT_EQ(ext, "htm");

  spec = "c:\\longfilename.txt";
  NormalizeFileSpecLastAlias(spec, base, ext);
  EXPECT_EQ(spec, "C:\\Longfi~1.txt");
  EXPECT_EQ(base, "longfi~1");

  // A drive without a backslash stays relative to that drive: no "\" is put in after the colon.
  spec = "c:longfilename.txt";
  NormalizeFileSpec(spec, base, ext);
  EXPECT_EQ(spec, "C:Longfi~1.txt");
}

TEST(NormalizeFileSpec, GivesExistingFilesTheirRealAlias) {
  // Two long names that share their first six characters must never open each other.
  suite_testing::Sandbox box;
  box.Write("longfilename1.txt", "one\r\n");
  box.Write("longfilename2.txt", "two\r\n");
  std::string first = "longfilename1.txt", second = "LONGFILENAME2.TXT", missing = "longfilename3.txt";
  std::string base, ext;
  {
    // Names are looked up from the current folder, so the three calls must run while `in` holds
    // the sandbox as that folder.
    suite_testing::EnterFolder in(box.Dir());
    NormalizeFileSpec(first, base, ext);
    NormalizeFileSpec(second, base, ext);
    // Checked at once, since the next call overwrites base.
    EXPECT_EQ(base, "longfi~2");
    NormalizeFileSpec(missing, base, ext);
  }
  EXPECT_EQ(first, "Longfi~1.txt");
  EXPECT_EQ(second, "Longfi~2.txt");
  EXPECT_EQ(missing, "Longfi~1.txt");
}

TEST(ParseCommandLineVariants, KeepPathGivesExistingFilesTheirRealAliasInTheTypedCase) {
  suite_testing::Sandbox box;
  box.Write("Notes.txt", "one\r\n");
  box.Write("longfilename1.txt", "one\r\n");
  box.Write("longfilename2.txt", "two\r\n");
  suite_testing::EnterFolder in(box.Dir());
  struct Case {
    std::string cmd, spec, base;
  } cases[] = {
      {"NoTeS.TXT 1", "NoTeS.TXT", "NoTeS"},            // the real alias is the name: typed case
      {"LongFileName2.txt 1", "longfi~2.txt", "longfi~2"},  // the real alias, lower case
      {"LongFileName3.txt 1", "LongFi~1.txt", "LongFi~1"},  // missing: the alias of the text
  };
  for (const Case& c : cases) {
    std::string cmd = c.cmd, spec, base, ext;
    std::vector<std::string> words(13);
    // The result 0 is the index of the single word "1", not a status.
    EXPECT_EQ(ParseCommandLineKeepPath(cmd, spec, base, ext, words), 0) << c.cmd;
    EXPECT_EQ(spec, c.spec) << c.cmd;
    EXPECT_EQ(base, c.base) << c.cmd;
  }
}

TEST(ParseCommandLineVariants, KeepPathAndNoQuotes) {
  std::string cmd = "C:\\Src\\MyModuleX.bas 3 x", spec, base, ext;
  std::vector<std::string> words(13);
  // "MyModuleX" has nine characters and is shortened to "MyModu~1" in the typed case, with the
  // path in front kept as typed.
  EXPECT_EQ(ParseCommandLineKeepPath(cmd, spec, base, ext, words), 1);
  EXPECT_EQ(spec, "C:\\Src\\MyModu~1.bas");
  EXPECT_EQ(base, "MyModu~1");

  cmd = "C:\\Dir\\..Notes.text  \"q r\"";
  EXPECT_EQ(ParseCommandLineNoQuotes(cmd, spec, base, ext, words), 1);
  // The leading dots go and "text" is cut to "tex", so the five-letter base still gets its "~1".
  EXPECT_EQ(spec, "C:\\Dir\\Notes~1.tex");
  // Without quote handling a quote is an ordinary character, so the blank splits "q r" into two
  // words that each keep one quote.
  EXPECT_EQ(words[0], "\"q");
  EXPECT_EQ(words[1], "r\"");
}

TEST(ParseCommandLineVariants, CaseOnlyKeepsLongNamesAndTakesThirteenWords) {
  std::string cmd = "LongFileName.Text/E 1 2 3 4 5 6 7 8 9 10 11 12 13", spec, base, ext;
  std::vector<std::string> words(13);
  // "/E" ends the file name without a blank and takes slot 0, so the numbers 1 to 12 fill slots 1
  // to 12 and 13 finds no room.
  EXPECT_EQ(ParseCommandLineCaseOnly(cmd, spec, base, ext, words), 12);
  EXPECT_EQ(spec, "Longfilename.text");
  EXPECT_EQ(base, "");
  EXPECT_EQ(words[0], "E");
  EXPECT_EQ(words[12], "12");
}

TEST(ParseCommandLineVariants, ALiteralSlashSeparatesComponentsInEveryEdition) {
  // "//" is a literal "/", which no DOS name holds: it must lead into sub, never make
  // "sub/x.txt" one name that opens the x.txt beside sub.
  suite_testing::Sandbox box;
  box.Write("sub/x.txt", "inner\r\n");
  box.Write("x.txt", "outer\r\n");
  suite_testing::EnterFolder in(box.Dir());
  using Splitter = std::function<int(std::string&, std::string&, std::string&, std::string&, Words&)>;
  // ParseCommandLine goes in through a lambda because it has a further parameter with a default,
  // and std::function does not apply default arguments; the other four fit the signature directly.
  const struct {
    const char* edition;
    Splitter split;
  } editions[] = {
      {"quotes", [](auto& c, auto& f, auto& b, auto& e, auto& w) { return ParseCommandLine(c, f, b, e, w); }},
      {"case only", ParseCommandLineCaseOnly},
      {"last alias", ParseCommandLineLastAlias},
      {"keep path", ParseCommandLineKeepPath},
      {"no quotes", ParseCommandLineNoQuotes},
  };
  for (const auto& e : editions) {
    for (const char* typed : {"sub//x.txt 0", "SUB//X.TXT 0", ".//sub//x.txt 0"}) {
      SCOPED_TRACE(std::string(e.edition) + ": " + typed);
      // A fresh copy for each run, because the splitter rewrites the line it is given.
      std::string cmd = typed, spec, base, ext;
      Words words(13);
      EXPECT_EQ(e.split(cmd, spec, base, ext, words), 0);
      EXPECT_EQ(spec.find('/'), std::string::npos) << spec;
      // The editions write the name in different case, so the check compares the host file the
      // spec leads to, not the text of the spec.
      EXPECT_EQ(plat::HostPath(spec), (box.Dir() / "sub" / "x.txt").string());
      // The case-only edition gives no base or ext; the others do, in their own case, hence
      // LowerCopy.
      if (std::string(e.edition) != "case only") {
        EXPECT_EQ(LowerCopy(base), "x");
        EXPECT_EQ(LowerCopy(ext), "txt");
      }
    }
  }
  // A trailing dot goes as the alias rule drops it; the name stays in sub.
  std::string cmd = "sub//x.txt. 0", spec, base, ext;
  Words words(13);
  EXPECT_EQ(ParseCommandLine(cmd, spec, base, ext, words), 0);
  EXPECT_EQ(plat::HostPath(spec), (box.Dir() / "sub" / "x.txt").string());
  EXPECT_EQ(base, "x");
}

TEST(ParseCommandLineVariants, AQuotedNameEndingInABackslashNamesNoFile) {
  // The path before the "\" is no name of its own: it is not given a second time.
  suite_testing::Sandbox box;
  box.Write("sub/x.txt", "inner\r\n");
  suite_testing::EnterFolder in(box.Dir());
  for (const char* typed : {"\"sub\\x.txt\\\" 0", "sub\\x.txt\\ 0"}) {
    SCOPED_TRACE(typed);
    std::string cmd = typed, spec, base, ext;
    Words words(13);
    EXPECT_EQ(ParseCommandLine(cmd, spec, base, ext, words), 0);
    EXPECT_EQ(base, "");
    EXPECT_EQ(LowerCopy(spec).find("x.txt\\x.txt"), std::string::npos) << spec;
    // The first call has rewritten cmd, so the typed line is put back; base is set to "keep" so
    // that an empty result shows it was cleared.
    cmd = typed;
    base = "keep";
    EXPECT_EQ(ParseCommandLineKeepPath(cmd, spec, base, ext, words), 0);
    EXPECT_EQ(base, "");
    EXPECT_EQ(LowerCopy(spec).find("x.txt\\x.txt"), std::string::npos) << spec;
  }
}

// Leading blanks are skipped and reading stops at the first character that does not fit, so "
// 7ab" is 7 and a word with no number is 0. "&H" in either case starts a hexadecimal number.
TEST(WordValue, ReadsNumericWords) {
  struct Case {
    std::string word;
    int32_t value;
  } cases[] = {{"  7ab", 7}, {"-", 0}, {"&H1f", 31}, {"&hFF", 255}, {"abc", 0}, {"-12", -12},
               {"+5", 5},    {"", 0},  {"40000", 40000}};
  for (const auto& c : cases) EXPECT_EQ(WordValue(c.word), c.value) << c.word;
  // With the second argument true a leading "+" is not accepted, so the word reads as 0.
  EXPECT_EQ(WordValue("+5", true), 0);
  // 40000 does not fit 16 bits; narrowing gives 40000 - 65536 = -25536.
  EXPECT_EQ(static_cast<int16_t>(WordValue("40000")), -25536);
}

TEST(OutputName, UsesTmpWhenTheInputIsAlreadyOut) {
  // "list.out" would be the input itself here, so the result goes to another extension.
  EXPECT_EQ(OutputName("list", "out"), "list.tmp");
  EXPECT_EQ(OutputName("list", "txt"), "list.out");
  EXPECT_EQ(OutputName("list", ""), "list.out");
}

TEST(StartupTables, HoldTheirValues) {
  BuildStartupTables({true, true, true});
  EXPECT_EQ(ZeroStrings[0], "");
  // The index is not the length throughout: slot 3 holds four zero bytes, slot 8 eight.
  EXPECT_EQ(ZeroStrings[3], std::string(4, '\0'));
  EXPECT_EQ(ZeroStrings[8], std::string(8, '\0'));
  EXPECT_EQ(CharTable[34], "\"");
  EXPECT_EQ(CharTable[0], std::string(1, '\0'));
  // Slots 0 to 255 stand for the character codes; slot 256 exists as well and is empty.
  EXPECT_TRUE(CharTable[256].empty());
  EXPECT_DOUBLE_EQ(RoundingSteps[7], 2e16);
  EXPECT_EQ(Blank80.size(), 80u);
  EXPECT_EQ(Blank79.size(), 79u);
  EXPECT_EQ(MaxLong, 2147483647);
  EXPECT_DOUBLE_EQ(TwoPow64, 18446744073709551616.0);
  EXPECT_EQ(WordChars.size(), 62u);
}

}  // namespace
