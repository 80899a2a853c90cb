// The search family's command line as a table: options at the end in any order and case,
// "/Exx" and "/Pnn" anywhere after the file specification, the texts and their "//".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/mirk/command.h"

namespace {

// One row of the table: the line as typed and what the parser must make of it. Rows are filled by
// position and may stop early, so the defaults below stand for a line without /E and /P; a new
// member belongs at the end.
struct Expect {
  std::string line;
  std::string fileSpec;
  std::vector<std::string> texts;
  std::string flags;  // letters of the options set: C D L N O Q S W 1
  int skip1 = 0, skip2 = 0;
  int lead = 39;
};

// Folds the switches into one string, so that a single comparison also catches an option that was
// set without being asked for. The letters come out in the fixed order of these tests, not as
// typed: "/w /c /l" gives "CLW", and a row's flags must be written in that order. /N and /E rows
// expect "NS", because both also make the rest of the line one text.
std::string FlagsOf(const SearchOptions& o) {
  std::string f;
  if (o.engine.caseSensitive) f += 'C';
  if (o.writeResults) f += 'D';
  if (o.engine.countLines) f += 'L';
  if (o.engine.skipBlanks) f += 'N';
  if (o.showOffsets) f += 'O';
  if (o.stripQuotes) f += 'Q';
  if (o.literalText) f += 'S';
  if (o.engine.wholeWord) f += 'W';
  if (o.firstHitOnly) f += '1';
  return f;
}

TEST(SearchCommand, TakesTheOptionTable) {
  // Some rows pin down less obvious results. In "ab/c" the ending is taken as /C without a blank
  // before it, which leaves the text "ab" in its own case. "/E xyz" skips the blank, takes x and y
  // and drops the z. "/P" without a number gives 0, not the default 39. In "a//E b" the doubled
  // slash stands for a plain one, so no /E is seen.
  const Expect cases[] = {
      {"*.txt abc", "*.TXT", {"ABC"}, ""},
      {"*.txt abc /C", "*.txt", {"abc"}, "C"},
      {"*.txt abc /c", "*.txt", {"abc"}, "C"},
      {"*.txt abc /D", "*.TXT", {"ABC"}, "D"},
      {"*.txt abc /L", "*.TXT", {"ABC"}, "L"},
      {"*.txt abc /N", "*.TXT", {"ABC"}, "NS"},
      {"*.txt abc /O", "*.TXT", {"ABC"}, "O"},
      {"*.txt \"\" /Q", "*.TXT", {"\"\""}, "Q"},
      {"*.txt \"abc\" /Q", "*.TXT", {"ABC"}, "Q"},
      {"*.txt \"abc\"", "*.TXT", {"\"ABC\""}, ""},
      {"*.txt a b  c /S", "*.TXT", {"A B  C"}, "S"},
      {"*.txt abc /W", "*.TXT", {"ABC"}, "W"},
      {"*.txt abc /1", "*.TXT", {"ABC"}, "1"},
      // Several options, any order, with or without blanks between them.
      {"*.txt abc /D/O/1", "*.TXT", {"ABC"}, "DO1"},
      {"*.txt abc /w /c /l", "*.txt", {"abc"}, "CLW"},
      {"*.txt ab/c", "*.txt", {"ab"}, "C"},
      {"*.txt abc/d", "*.TXT", {"ABC"}, "D"},
      // /E and /P anywhere after the file specification, their values as typed.
      {"*.txt /E,; abc /D", "*.TXT", {"ABC"}, "DNS", ',', ';'},
      {"*.txt abc /Exy /D", "*.TXT", {"ABC"}, "DNS", 'x', 'y'},
      {"*.txt abc /E xyz", "*.TXT", {"ABC"}, "NS", 'x', 'y'},
      {"*.txt abc /E", "*.TXT", {"ABC"}, "NS"},
      {"*.txt abc /E-/D", "*.TXT", {"ABC"}, "DNS", '-'},
      {"*.txt /P10 abc", "*.TXT", {"ABC"}, "", 0, 0, 10},
      {"*.txt abc /P 5 /D", "*.TXT", {"ABC"}, "D", 0, 0, 5},
      {"*.txt abc /P", "*.TXT", {"ABC"}, "", 0, 0, 0},
      {"*.txt abc /Pxy", "*.TXT", {"ABC"}, "", 0, 0, 0},
      {"*.txt abc /p0/d", "*.TXT", {"ABC"}, "D", 0, 0, 0},
      {"*.txt /E. abc /P20 /O", "*.TXT", {"ABC"}, "NOS", '.', 0, 20},
      // Texts: up to ten words, "//" stands for "/", double quotes keep blanks.
      {"*.txt one two three", "*.TXT", {"ONE", "TWO", "THREE"}, ""},
      {"*.txt a//b", "*.TXT", {"A/B"}, ""},
      {"*.txt a//b /S", "*.TXT", {"A//B"}, "S"},
      {"*.txt http://x", "*.TXT", {"HTTP:/X"}, ""},
      {"*.txt a//E b", "*.TXT", {"A/E", "B"}, ""},
      {"*.txt \"two words\" x", "*.TXT", {"\"TWO WORDS\"", "X"}, ""},
      {"*.txt \"two words\" x /Q", "*.TXT", {"TWO WORDS", "X"}, "Q"},
      {"*.txt 1 2 3 4 5 6 7 8 9 10", "*.TXT", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, ""},
      {"c:\\data\\*.* abc   ", "C:\\DATA\\*.*", {"ABC"}, ""},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.line);
    // A new command for each row keeps options and texts of the row before from leaking into this
    // one.
    SearchCommand cmd;
    // A failed ASSERT leaves the whole test, so the rows after it are not run; the EXPECT checks
    // below let the loop go on.
    ASSERT_EQ(ParseSearchCommand(c.line, cmd), CommandStatus::Ok);
    EXPECT_EQ(cmd.fileSpec, c.fileSpec);
    EXPECT_EQ(cmd.texts, c.texts);
    EXPECT_EQ(FlagsOf(cmd.options), c.flags);
    EXPECT_EQ(cmd.options.engine.skipChar1, c.skip1);
    EXPECT_EQ(cmd.options.engine.skipChar2, c.skip2);
    EXPECT_EQ(cmd.options.contextLead, c.lead);
  }
}

// Only the status is compared here, so nothing is fixed about what a refused line leaves in the
// command. A line of blanks counts as empty, while a file specification with nothing but options
// after it is an error. Eleven texts are the first count refused; the table above holds the
// accepted row with ten.
TEST(SearchCommand, RefusesLinesWithoutTextsOrWithTooMany) {
  const struct {
    std::string line;
    CommandStatus status;
  } cases[] = {
      {"", CommandStatus::Empty},
      {"   ", CommandStatus::Empty},
      {"*.txt", CommandStatus::InvalidParameters},
      {"*.txt /D", CommandStatus::InvalidParameters},
      {"*.txt   /C /W", CommandStatus::InvalidParameters},
      {"*.txt /", CommandStatus::InvalidParameters},
      {"*.txt 1 2 3 4 5 6 7 8 9 10 11", CommandStatus::InvalidParameters},
      {"*.txt 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", CommandStatus::InvalidParameters},
  };
  for (const auto& c : cases) {
    // Names the failing row's line in the report, since the status alone would not tell the rows
    // apart.
    SCOPED_TRACE(c.line);
    SearchCommand cmd;
    EXPECT_EQ(ParseSearchCommand(c.line, cmd), c.status);
  }
}

}  // namespace
