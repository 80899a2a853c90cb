/*
 * Runs tables of lines through the two tab expanders and the comment stripper, all of which change
 * the line in place. The expanders differ in one point: ExpandTabs drops a tab that ends the line,
 * while ExpandTabsSimple turns it into blanks.
 */
#include <gtest/gtest.h>

#include "shared/basic_comment.h"
#include "shared/tabs.h"

namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A tab adds width minus (length so far modulo width) blanks: "abc" at width 8 gets 8 - 3 = 5, and
// "abcdefgh" gets a full 8. In "\t\t" the first tab gives 8 blanks and the last is dropped. Width
// 0 gives a single blank.
TEST(ExpandTabs, TurnsTabsIntoBlanksToTheNextStop) {
  struct Case {
    std::string line;
    int16_t width;
    std::string expected;
  } cases[] = {
      {"\tX", 8, Blanks(8) + "X"},
      {"abc\tX", 8, "abc" + Blanks(5) + "X"},
      // On a tab stop between two words the tab moves a whole stop on: the words stay apart.
      {"abcdefgh\tX", 8, "abcdefgh" + Blanks(8) + "X"},
      {"abcdefgh\t Y", 8, "abcdefgh" + Blanks(8) + " Y"},
      {"abcdefg \tY", 8, "abcdefg " + Blanks(8) + "Y"},
      {"abcd\tefgh\tX", 4, "abcd" + Blanks(4) + "efgh" + Blanks(4) + "X"},
      // Later tabs count the blanks already put in.
      {"a\tb\tc", 8, "a" + Blanks(7) + "b" + Blanks(7) + "c"},
      {"a\t\tb", 4, "a" + Blanks(7) + "b"},
      // A tab that ends the line goes.
      {"ab\t", 8, "ab"},
      {"\t\t", 8, Blanks(8)},
      {"\t", 8, ""},
      {"a\tb", 1, "a b"},
      {"a\tb", 0, "a b"},
      {"no tabs", 8, "no tabs"},
      {"", 8, ""},
  };
  for (auto& c : cases) {
    // The message is built before the call, so a failure shows the line as it was before
    // expansion.
    SCOPED_TRACE(testing::Message() << '"' << c.line << "\" width " << c.width);
    ExpandTabs(c.line, c.width);
    EXPECT_EQ(c.line, c.expected);
  }
}

// A width below 1 also gives one blank here, as the -2 case shows.
TEST(ExpandTabsSimple, KeepsATabAtTheEndAsBlanks) {
  struct Case {
    std::string line;
    int16_t width;
    std::string expected;
  } cases[] = {
      {"\tX", 8, Blanks(8) + "X"},
      {"abc\tX", 8, "abc" + Blanks(5) + "X"},
      {"abcdefgh\tX", 8, "abcdefgh" + Blanks(8) + "X"},
      {"ab\t", 8, "ab" + Blanks(6)},
      {"a\t\tb", 4, "a" + Blanks(7) + "b"},
      {"a\tb", -2, "a b"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.line << "\" width " << c.width);
    ExpandTabsSimple(c.line, c.width);
    EXPECT_EQ(c.line, c.expected);
  }
}

// The comment is overwritten with blanks, not cut, so the line keeps its length and columns. An
// apostrophe inside quotes stays, also when the closing quote is missing. REM is not treated as a
// comment.
TEST(StripBasicComment, BlanksTheCommentOutsideStrings) {
  struct Case {
    std::string line, expected;
  } cases[] = {
      {"x = 1 ' note", "x = 1       "},
      {"' whole line", "            "},
      {"PRINT \"it's\"", "PRINT \"it's\""},
      {"PRINT \"a\" ' c \"q\"", "PRINT \"a\"        "},
      {"PRINT \"a'b\" ' c", "PRINT \"a'b\"    "},
      {"PRINT \"x'\" ; \"y\" ' z", "PRINT \"x'\" ; \"y\"    "},
      {"PRINT \"x'\" ; \"y'\" + z", "PRINT \"x'\" ; \"y'\" + z"},
      {"PRINT \"abc 'def", "PRINT \"abc 'def"},
      {"PRINT \"a\" ; \"b 'c", "PRINT \"a\" ; \"b 'c"},
      {"REM not a comment here", "REM not a comment here"},
      {"a = b", "a = b"},
      {"a = \"b\"", "a = \"b\""},
      {"", ""},
      {"'", " "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    StripBasicComment(c.line);
    EXPECT_EQ(c.line, c.expected);
  }
}

}  // namespace
