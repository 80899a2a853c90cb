// DUVE end to end: the column re-cased, with and without /a, its log, the browser
// starts and every message.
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

// Offset 5 is the first character after the number and its blank. The lines cover a word after a
// backslash, a column of capitals only, a line shorter than the offset, a mixed column and
// trailing blanks.
const std::string kNames = Crlf({"0001 JOHN o'BRIEN\\SMITH", "0002 IBM CORP", "", "0003 IBM Corp", "0004 mary ann  "});

// An apostrophe does not start a word, so o'BRIEN becomes O'brien, while the backslash does and
// SMITH becomes Smith. Without /a, IBM is re-cased like any other word.
TEST(Duve, RecasesTheColumnAndLeavesAnEmptyLog) {
  Sandbox box;
  box.Write("names.txt", kNames);
  RunResult r = box.Run("duve names.txt 5");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("names.out"),
            Crlf({"0001 John O'brien\\Smith", "0002 Ibm Corp", "", "0003 Ibm Corp", "0004 Mary Ann  "}));
  // The log stays even when it lists no line, and is not shown then.
  EXPECT_TRUE(box.Exists("names.log"));
  EXPECT_EQ(box.Read("names.log"), "");
  EXPECT_EQ(r.commandLog.find("pelk names.log"), std::string::npos) << r.commandLog;
  // The command log opens with the run itself, followed directly by the browser on the result.
  EXPECT_EQ(r.commandLog.rfind("duve names.txt 5\npelk names.out\n", 0), 0u) << r.commandLog;
  EXPECT_EQ(box.Read("names.txt"), kNames);
}

// The switch is taken in either case and at any place among the words, and a length of 99 past the
// line's end acts like none. Only 0002 is kept: the small o in 0001 and the small letters in 0003
// rule those columns out, and the empty line has no capitals.
TEST(Duve, WithSlashALeavesAcronymsAndLogsThem) {
  for (const std::string line : {"duve names.txt 5 /a", "duve /A names.txt 5", "duve names.txt /a 5 99"}) {
    SCOPED_TRACE(line);
    Sandbox box;
    box.Write("names.txt", kNames);
    RunResult r = box.Run(line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("names.out"),
              Crlf({"0001 John O'brien\\Smith", "0002 IBM CORP", "", "0003 Ibm Corp", "0004 Mary Ann  "}));
    EXPECT_EQ(box.Read("names.log"), Crlf({"Lines NOT re-cased", "------------------", "", "0002 IBM CORP"}));
    // The result is shown first, then the log.
    const std::size_t result = r.commandLog.find("pelk names.out\n"), log = r.commandLog.find("pelk names.log\n");
    EXPECT_NE(result, std::string::npos) << r.commandLog;
    EXPECT_NE(log, std::string::npos) << r.commandLog;
    EXPECT_LT(result, log);
  }
}

// 2000 words of six characters make a column of 12000. Offset 2 leaves the leading XX alone, and
// the line's last blank must survive.
TEST(Duve, AColumnWithoutLengthRunsToTheEndOfALongLine) {
  Sandbox box;
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "ABCDE ";
  box.Write("long.txt", "XX" + words + "\r\n");
  EXPECT_EQ(box.Run("duve long.txt 2").status, 0);
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "Abcde ";
  EXPECT_EQ(box.Read("long.out"), "XX" + expected + "\r\n");
}

// The four usage lines fill rows 5 to 8, the second of them blank, and row 4 above must stay
// empty.
TEST(Duve, ShowsItsUsageScreenFromRowFive) {
  Sandbox box;
  RunResult r = box.Run("duve");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  EXPECT_EQ(r.screen.RowText(4).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 48), "    Usage:  DUVE  filename  offset  length  [/a]");
  EXPECT_EQ(r.screen.RowText(6).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(r.screen.RowText(7).substr(0, 50), "    If '/a' specified, do not redo substring cases");
  EXPECT_EQ(r.screen.RowText(8).substr(0, 51), "    if the entire substring is uppercase (acronyms)");
}

// /a is taken out before the words are counted, so it cannot stand in for the missing offset.
TEST(Duve, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
  } cases[] = {
      {"duve names.txt", "Invalid number of parameters"},
      {"duve names.txt /a", "Invalid number of parameters"},
      {"duve names.txt 1 2 3", "Invalid number of parameters"},
      {"duve ... 1", "Invalid filename"},
      {"duve *.txt 1", "Invalid filename"},
      {"duve names.txt -1", "Invalid offset"},
      {"duve names.txt 0 -1", "Invalid length"},
      {"duve names.txt 0 40000", "Invalid length"},
      {"duve missing.txt 1", "Missing.txt not found"},
      {"duve empty.txt 1", "Empty.txt not found"},
      // The log is emptied first, so it must not be the input.
      {"duve names.log 0", "Names.log is the log file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("names.txt", kNames);
    // The log has content beforehand, so a run that emptied it before failing would show in the
    // comparison below. For names.log as input, the log's name comes out as the input itself.
    box.Write("names.log", kNames);
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_FALSE(box.Exists("names.out"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_FALSE(box.Exists("missing.log"));
    EXPECT_EQ(box.Read("names.txt"), kNames);
    EXPECT_EQ(box.Read("names.log"), kNames);
    // No failure may start the browser.
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

}  // namespace
