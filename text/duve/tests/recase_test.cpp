// The re-casing walk over a column, by a table of lines.
#include <gtest/gtest.h>

#include "text/duve/recase.h"

namespace {

TEST(RecaseColumn, GivesEachWordACapitalFirstLetter) {
  const std::size_t all = std::string::npos;
  struct Case {
    std::string line;
    std::size_t offset, length;
    std::string expected;
    int capitals, smalls;
  } cases[] = {
      {"JOHN o'BRIEN\\SMITH", 0, all, "John O'brien\\Smith", 14, 1},
      {"IBM CORP", 0, all, "Ibm Corp", 7, 0},
      {"ibm corp", 0, all, "Ibm Corp", 0, 7},
      // A word that begins with a digit or a sign keeps its other letters small.
      {"3RD (ANNEX)", 0, all, "3rd (annex)", 7, 0},
      // Only the column changes; its start is a word start.
      {"xx SMITH JONES yy", 5, 7, "xx SMIth JonES yy", 6, 0},
      {"name: MCDONALD", 6, all, "name: Mcdonald", 8, 0},
      // Trailing blanks end the walk and stay; a column past the text changes nothing.
      {"ANN   ", 0, all, "Ann   ", 3, 0},
      {"ANN", 10, 5, "ANN", 0, 0},
      {"", 0, all, "", 0, 0},
      // Bytes above 127 are no letters.
      {"\xC9MILE ZOLA", 0, all, "\xC9mile Zola", 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    const RecaseCount count = RecaseColumn(line, LineColumn{c.offset, c.length});
    EXPECT_EQ(line, c.expected);
    EXPECT_EQ(count.capitals, c.capitals);
    EXPECT_EQ(count.smalls, c.smalls);
  }
}

}  // namespace
