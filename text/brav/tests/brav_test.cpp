// BRAV end to end: the line count, the longest line and the page report on the screen,
// Esc during the count, and every message.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using namespace std::string_literals;

// The report's rows 3 to 21 without trailing blanks.
std::vector<std::string> Report(const RunResult& r) {
  std::vector<std::string> rows;
  for (int row = 3; row <= 21; ++row) {
    std::string text = r.screen.RowText(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// The whole report in screen order. v holds the figures alone: 0 to 3 for portrait 11", 4 to 7 for
// portrait 14", 8 to 12 for landscape, whose page figures appear once but whose characters per
// inch appear for both paper lengths.
std::vector<std::string> Expected(const std::string& lines, const std::string& maxLen,
                                  const std::string (&v)[14]) {
  return {"    Total lines in file: " + lines, "", "    Maximum line length: " + maxLen, "",
          "    Page size portrait 11\" : " + v[0], "    Total no. of pages 11\" : " + v[1],
          "    Lines per inch     11\" : " + v[2], "    Characters per inch    : " + v[3], "",
          "    Page size portrait 14\" : " + v[4], "    Total no. of pages 14\" : " + v[5],
          "    Lines per inch     14\" : " + v[6], "    Characters per inch    : " + v[7], "",
          "    Page size landscape    : " + v[8], "    Total no. of pages     : " + v[9],
          "    Lines per inch         : " + v[10], "    Characters per inch 11\": " + v[11],
          "    Characters per inch 14\": " + v[12]};
}

// n lines of `width` letters, each closed by `end`, so the last line has a break too.
std::string Lines(int n, std::size_t width, const std::string& end) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(width, 'x') + end;
  return out;
}

// The 1000-line case takes the middle density. On portrait 11" the capacities 56, 80 and 100 need
// 18, 13 and 10 pages, which balance to 56, 77 and 100 lines; 77 is chosen and gives 13 pages. In
// landscape 59 lines over 7.5 inches give 7.87. Characters per inch are held between 12.0 and
// 29.9: a line of 200 gives 200 / 0.8 = 250, shown as 25.0, while 300 / 0.8 = 375 is cut to 29.9.
TEST(Brav, ReportsLinesPagesAndDensities) {
  struct Case {
    std::string name, input, lines, maxLen;
    std::string values[14];
  } cases[] = {
      // Ten lines: one page everywhere, each orientation at its smallest capacity.
      {"10 lines", Lines(10, 5, "\r\n"), "10", "5",
       {"56", "1", "5.60", "12.0", "73", "1", "5.62", "12.0", "42", "1", "5.60", "12.0", "12.0", ""}},
      // 57 lines: portrait 11" balances to 29, 57, 57 and shows 57 on one page.
      {"57 lines", Lines(57, 80, "\r\n"), "57", "80",
       {"57", "1", "5.70", "12.0", "73", "1", "5.62", "12.0", "57", "1", "7.60", "12.0", "12.0", ""}},
      {"a longest line of 200", Lines(3, 200, "\r\n"), "3", "200",
       {"56", "1", "5.60", "25.0", "73", "1", "5.62", "25.0", "42", "1", "5.60", "18.9", "14.7", ""}},
      {"many pages", Lines(1000, 300, "\r\n"), "1000", "300",
       {"77", "13", "7.70", "29.9", "100", "10", "7.70", "29.9", "59", "17", "7.87", "28.3", "22.1", ""}},
      // No line at all: the smallest capacities and no page.
      {"no line", "   \t ", "0", "0",
       {"56", "0", "5.60", "12.0", "73", "0", "5.62", "12.0", "42", "0", "5.60", "12.0", "12.0", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("brav data.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    EXPECT_EQ(Report(r), Expected(c.lines, c.maxLen, c.values));
    // The count must leave its input as it was.
    EXPECT_EQ(box.Read("data.txt"), c.input);
  }
}

// CR LF is one break, but LF followed by CR is two, which is how the empty-lines case reaches 5.
// An unbroken last line counts only with a character above the blank, so trailing blanks or a
// Ctrl-Z add no line, and "xy   " measures 2.
TEST(Brav, CountsEveryLineEndAndAnUnbrokenLastLine) {
  struct Case {
    std::string name, input, lines, maxLen;
  } cases[] = {
      {"CR LF", "ab\r\ncdef\r\ng\r\n", "3", "4"},
      {"LF", "ab\ncdef\ng\n", "3", "4"},
      {"CR", "ab\rcdef\rg\r", "3", "4"},
      {"a last line without a break", "ab\r\ncdef\r\nlast line", "3", "9"},
      {"a last line of blanks", "ab\r\ncdef\r\n   ", "2", "4"},
      {"a last line measured to its last character", "ab\r\nxy   ", "2", "2"},
      {"a Ctrl-Z at the end", "ab\r\ncdef\r\n\x1A", "2", "4"},
      {"empty lines count", "\r\n\r\n\n\rx\r\n", "5", "1"},
      // The text the count runs on does not end it.
      {"qqzqqzqq inside", "a\r\nqqzqqzqq\r\nqqzqqzqqqqzqqzqq\r\nlast\r\n", "4", "16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("brav data.txt");
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> rows = Report(r);
    // Index 0 is screen row 3 and index 2 is row 5; the row between them is blank.
    EXPECT_EQ(rows[0], "    Total lines in file: " + c.lines);
    EXPECT_EQ(rows[2], "    Maximum line length: " + c.maxLen);
  }
}

TEST(Brav, MeasuresLongLinesAcrossBuffersAndAtTheEnd) {
  Sandbox box;
  // A small memory budget makes the search buffer smaller than the lines.
  box.SetEnv("DOS_FREEMEM", "20000");
  // The unbroken tail is measured backwards in pieces of 5000. The break is character 30001 of
  // 42001, so it turns up in the third piece and the tail measures 42001 - 30001 = 12000. That is
  // the starting maximum, which the first line's 30000 must then replace.
  const std::string input = std::string(30000, 'a') + "\n" + std::string(12000, 'b');
  box.Write("data.txt", input);
  RunResult r = box.Run("brav data.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Report(r)[0], "    Total lines in file: 2");
  EXPECT_EQ(Report(r)[2], "    Maximum line length: 30000");
  // An unbroken last line longer than 5000 characters is measured whole.
  box.Write("data.txt", "x\r\n" + std::string(40000, 'c'));
  // The same sandbox runs again with the small budget still set. Here the tail is the longest
  // line: 40003 characters less the break at 3 leave 40000.
  r = box.Run("brav data.txt");
  EXPECT_EQ(Report(r)[2], "    Maximum line length: 40000");
}

TEST(Brav, EscDuringTheCountEndsTheRun) {
  Sandbox box;
  box.SetEnv("DOS_FREEMEM", "20000");
  // Each line is 32 characters with its CR LF, so the file holds 640000, far more than one small
  // search buffer, and the count is still going when the key is looked for.
  box.Write("data.txt", Lines(20000, 30, "\r\n"));
  RunResult r = box.Run("brav data.txt", "Esc");
  ExpectMessage(r, "Esc pressed - Program aborted");
  // The abort ends with status 1 but without a bell, unlike the errors in the next test.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.bells, 0);
}

// data.txt exists, so in the second case only the extra word can cause the failure. An empty file
// is reported just as a missing one is.
TEST(Brav, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"brav", "Usage:  BRAV  filename", 0},
      {"brav data.txt extra", "Invalid filename", 1},
      {"brav ...", "Invalid filename", 1},
      {"brav *.txt", "Invalid filename", 1},
      {"brav missing.txt", "Missing.txt not found", 1},
      {"brav empty.txt", "Empty.txt not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.txt", Crlf({"abc"}));
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    // The status serves as the bell count too: an error rings once and ends with 1, the usage text
    // does neither.
    EXPECT_EQ(r.screen.bells, c.status);
    // A failed open must not leave a new file behind.
    EXPECT_FALSE(box.Exists("missing.txt"));
  }
}

}  // namespace
