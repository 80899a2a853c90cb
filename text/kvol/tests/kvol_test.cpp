// KVOL end to end: run through the interpreter in a scratch directory; check the result
// files, the work files, the screen's row 5 and the command log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::Lf;
using suite_testing::RightTrimmed;
using suite_testing::RunResult;

// A scratch directory whose outside viewer is a program that does nothing.
class Sandbox : public suite_testing::Sandbox {
 public:
  // With `true` as the viewer nothing is drawn over the screen, so a test can read KVOL's own text
  // on row 5 after a binary sort, while the command log still shows the viewer's command line.
  Sandbox() { SetEnv("DOS_VIEW", "true"); }
};

// The message a stopped run leaves, with a bell or without.
void ExpectMessage(const RunResult& r, const std::string& text, bool bell) {
  suite_testing::ExpectMessage(r, text);
  EXPECT_EQ(r.screen.bells, bell ? 1 : 0);
}

bool Ran(const RunResult& r, const std::string& line) {
  return r.commandLog.find(line) != std::string::npos;
}

// Both apples and both bananas share their first letters but differ in case, and "banana split"
// stands before "Banana bread". A key of two characters therefore leaves ties that show the file
// order, and /C moves the capitals to the front.
const std::vector<std::string> kFruit = {"banana split", "Apple pie", "cherry", "apple tart", "Banana bread"};

TEST(Kvol, UsageScreen) {
  Sandbox box;
  RunResult r = box.Run("kvol");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 0);
  const std::string head = "    Usage:  KVOL  filename ";
  const std::vector<std::string> rows = {
      head,
      head + "[offset  seglen .....]",
      head + "/Bnn(binary sort)",
      head + "/Exx(exclude chars xx)",
      head + "/C(ase sensitive)",
      head + "/J(ustify left)",
      head + "/N(o spaces)",
      head + "/R(everse sort)",
      "",
      "    If 'offset' and 'seglen' specified, sort begins after offset",
      "    column for 'seglen' no. of bytes.  Up to 5 segments allowed.",
      "",
      "    If '/Bnn' specified, perform a binary sort where 'nn' is the",
      "                         fixed record length of the binary file.",
      "    If '/Exx' specified, exclude char(s) 'xx' from the 'N' sort.",
      "    If '/C'   specified, do not ignore case in sort comparisons.",
      "    If '/J'   specified, sort begins at 1st non-blank/tab column.",
      "    If '/N'   specified, ignore spaces when comparing sort data.",
      "    If '/R'   specified, sort data in reverse (descending) order.",
  };
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(RightTrimmed(r.screen.RowText(static_cast<int>(i) + 3)), RightTrimmed(rows[i])) << "row " << i + 3;
  EXPECT_EQ(RightTrimmed(r.screen.RowText(2)), "");
  EXPECT_TRUE(r.screen.cursorVisible);
}

// With "0 2" the keys are AP, AP, BA, BA and CH: ascending, "banana split" stays before "Banana
// bread" as in the file, and /R turns the whole order round, ties included. With /C the bytes
// count as they are, so "A" (65) and "B" (66) come before "a" (97). For "2 2 0 2" the line "c-aa"
// has the key "AAC-", below "ZZA-" and "ZZB-".
TEST(Kvol, SortsTextLinesByTheirSegments) {
  struct Case {
    const char* args;
    std::vector<std::string> input;
    std::vector<std::string> expected;
  } cases[] = {
      // The first 40 characters, without regard to case; equal keys keep the file order.
      {"", kFruit, {"Apple pie", "apple tart", "Banana bread", "banana split", "cherry"}},
      {"0 2", kFruit, {"Apple pie", "apple tart", "banana split", "Banana bread", "cherry"}},
      {"0 2 /R", kFruit, {"cherry", "Banana bread", "banana split", "apple tart", "Apple pie"}},
      {"0 3 /C", kFruit, {"Apple pie", "Banana bread", "apple tart", "banana split", "cherry"}},
      {"0 10 /R /C", kFruit, {"cherry", "banana split", "apple tart", "Banana bread", "Apple pie"}},
      // The default key ends after character 40: what follows does not order the lines.
      {"", {std::string(40, 'k') + "z", std::string(39, 'k') + "z", std::string(40, 'k') + "a"},
       {std::string(40, 'k') + "z", std::string(40, 'k') + "a", std::string(39, 'k') + "z"}},
      // A missing length is 40: from the sixth character on.
      {"5", {"xxxxxb", "yyyyya", "zzzzzc"}, {"yyyyya", "xxxxxb", "zzzzzc"}},
      // Two segments: characters 3 and 4, then 1 to 2.
      {"2 2 0 2", {"b-zz", "a-zz", "c-aa"}, {"c-aa", "a-zz", "b-zz"}},
      // A short line sorts as if padded with blanks: TAB < blank < "!".
      {"0 3", {"ab!", "ab", "ab\t"}, {"ab\t", "ab", "ab!"}},
      // /J counts from the first character that is neither a blank nor a TAB.
      {"0 2 /J", {"   c", "\tb", "a"}, {"a", "\tb", "   c"}},
      // /N: blanks left out of the key, the scan running past the segment's end.
      {"0 3 /N", {"A B D", "ABC", "  A B B"}, {"  A B B", "ABC", "A B D"}},
      // /E-. leaves "-" and "." out as blanks are.
      {"0 4 /E-.", {"1.2-4", "12-3", "1-2-2"}, {"1-2-2", "12-3", "1.2-4"}},
      // /E before other switches: its text ends at the next "/".
      {"0 4 /E./R", {"1.2", "13", "1.1"}, {"13", "1.2", "1.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Sandbox box;
    box.Write("data.txt", Crlf(c.input));
    RunResult r = box.Run(std::string("kvol data.txt ") + c.args + " /NO");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), Crlf(c.expected));
    EXPECT_EQ(box.Read("data.txt"), Crlf(c.input));
    EXPECT_FALSE(box.Exists("sortdata.sdx"));
    EXPECT_FALSE(box.Exists("sortdata.ndx"));
  }
}

TEST(Kvol, ReadsEveryLineEndAndWritesCrLf) {
  struct Case {
    const char* name;
    // In the Ctrl-Z case "\x1a" and "c" are separate literals because a hex escape takes every hex
    // digit that follows, and "c" is one. Ctrl-Z (0x1A) ends the text, so the "c" line after it
    // must not reach the result.
    std::string input;
    std::string expected;
  } cases[] = {
      {"crlf", "pear\r\nfig\r\napple\r\n", "apple\r\nfig\r\npear\r\n"},
      // Positions follow the real line ends, so each line is re-read whole.
      {"lfOnly", "pear\nfig\napple\nkiwi fruit\nbanana\n", "apple\r\nbanana\r\nfig\r\nkiwi fruit\r\npear\r\n"},
      {"crAlone", "pear\rfig\rapple\r", "apple\r\nfig\r\npear\r\n"},
      {"mixed", "pear\r\nfig\napple\rdate\n", "apple\r\ndate\r\nfig\r\npear\r\n"},
      {"lastLineWithoutLineEnd", "pear\nfig\napple", "apple\r\nfig\r\npear\r\n"},
      {"onlyLineWithoutLineEnd", "solo", "solo\r\n"},
      {"emptyLinesDropped", "b\n\n\r\n\na\n\n", "a\r\nb\r\n"},
      {"onlyEmptyLines", "\r\n\r\n\n", ""},
      {"ctrlZEndsTheInput", "b\r\na\r\n\x1a" "c\r\n", "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("kvol data.txt /NO");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(box.Exists("data.out"));
    EXPECT_EQ(box.Read("data.out"), c.expected);
  }
}

TEST(Kvol, LongLines) {
  Sandbox box;
  // A line of 1535 characters comes out whole, while those of 1601 and 2201 characters come out as
  // their first 255.
  const std::string whole = "b" + std::string(1534, 'w');  // 1535 characters
  const std::string cut = "a" + std::string(1600, 'c');
  const std::string key = std::string(200, 'k') + "z" + std::string(2000, 'k');  // keyed past 1536
  box.Write("data.txt", Lf({whole, cut, key, "c"}));
  // Character 201 is missing in "c" and counts as a blank; in the others it is "c", "w" and "z",
  // so the first segment alone settles the order. The second brings the key to two characters, the
  // shortest total KVOL takes.
  RunResult r = box.Run("kvol data.txt 200 1 0 1 /NO");
  EXPECT_EQ(r.status, 0);
  // Character 201 first (blank, C, W, Z), then character 1.
  EXPECT_EQ(box.Read("data.out"), Crlf({"c", cut.substr(0, 255), whole, key.substr(0, 255)}));
}

// The result goes to the current folder under the input's base name with .out: "sub\deep.txt"
// gives deep.out, not sub/deep.out. An input that already ends in .out gives .tmp, so the result
// does not take the input's own name.
TEST(Kvol, ResultNamesFollowTheOutputRule) {
  struct Case {
    const char* input;
    const char* command;
    const char* result;
  } cases[] = {
      {"data.txt", "kvol data.txt /NO", "data.out"},
      {"list.out", "kvol LIST.OUT /NO", "list.tmp"},
      {"noext", "kvol noext /NO", "noext.out"},
      {"sub/deep.txt", "kvol sub\\deep.txt /NO", "deep.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Sandbox box;
    box.Write(c.input, "b\r\na\r\n");
    RunResult r = box.Run(c.command);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read(c.result), "a\r\nb\r\n");
  }
}

// Many runs merged: the free memory gives ten keys of 43 bytes a run.
TEST(Kvol, MergesManyRunsLikeAStableSort) {
  std::mt19937 random(11);
  std::vector<std::string> lines;
  for (int i = 0; i < 2345; ++i) {
    // Lengths run from 2 characters to 65, on both sides of the 40 that make up the key, so keys
    // are both padded and cut. No line may be empty, since KVOL drops empty lines and the expected
    // list would not.
    std::string line = std::to_string(random() % 50) + " ";
    for (int c = 0, n = static_cast<int>(random() % 60); c < n; ++c) line += static_cast<char>('a' + random() % 26);
    lines.push_back(i % 3 ? line : "Key" + line);
  }
  // Rebuilds the default key for std::stable_sort: the first 40 characters, a to z raised by
  // subtracting 32 ("k" 107 becomes "K" 75), then blanks up to 40. substr gives at most 40
  // characters, so the padding count cannot go below zero.
  auto keyOf = [](const std::string& l) {
    std::string k = l.substr(0, 40);
    for (char& ch : k) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return k + std::string(40 - k.size(), ' ');
  };
  for (const char* options : {"/NO", "/R/NO"}) {
    SCOPED_TRACE(options);
    std::vector<std::string> expected = lines;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& a, const std::string& b) { return keyOf(a) < keyOf(b); });
    // Reversing the sorted list also reverses lines with equal keys, which is the order /R gives;
    // a stable sort with the opposite comparison would keep them in file order.
    if (std::string(options) == "/R/NO") std::reverse(expected.begin(), expected.end());
    Sandbox box;
    // A key takes 43 bytes plus 6 in the engine's budget, and 4096 bytes stay in reserve: 4586 -
    // 4096 = 490 = 10 * 49. The 2345 lines thus fill 234 runs and leave 5 keys for a 235th, within
    // the 701 runs the merge table holds.
    box.SetEnv("DOS_FREEMEM", std::to_string(4096 + 10 * 49));
    box.Write("data.txt", Lf(lines));
    RunResult r = box.Run(std::string("kvol data.txt ") + options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), Crlf(expected));
  }
}

TEST(Kvol, SortsBinaryRecords) {
  Sandbox box;
  box.Write("data.bin", std::string("dddd" "bbbb" "aaaa" "cccc", 16));
  RunResult r = box.Run("kvol data.bin /B4");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(box.Read("data.out"), "aaaabbbbccccdddd");
  EXPECT_TRUE(Ran(r, "view data.out  4"));
  EXPECT_FALSE(Ran(r, "pelk"));
  // The progress texts stay on row 5 when no viewer draws over them.
  EXPECT_EQ(RightTrimmed(r.screen.RowText(5)), "    Retrieving 4 of 4 lines");
  EXPECT_EQ(r.screen.bells, 0);
}

TEST(Kvol, BinaryRecordsKeepBytesAndTail) {
  struct Case {
    const char* name;
    std::string input;
    const char* options;
    // "switchAfterBIgnored" would stay "B1A2" if /R were obeyed. In "segmentInRecord" the segment
    // starts at the second byte and reaches past the two-byte record; the keys begin with z, y and
    // x, which gives 3x, 2y, 1z.
    std::string expected;
  } cases[] = {
      // 250 bytes with /B100: two sorted records, then the last 50 bytes unchanged.
      {"tail", std::string(100, 'z') + std::string(100, 'm') + std::string(50, 'a'), "/B100",
       std::string(100, 'm') + std::string(100, 'z') + std::string(50, 'a')},
      // Bytes of any value, CR and LF included, are part of a record.
      {"bytes", std::string("b\r\n\0a\n\r\x1a", 8), "/B4", std::string("a\n\r\x1a" "b\r\n\0", 8)},
      // Switches after /Bnn are ignored; /E before it is taken.
      {"switchAfterBIgnored", "B1A2", "/B2/R", "A2B1"},
      {"segmentInRecord", "1z2y3x", "1 2 /B2", "3x2y1z"},
      {"caseFolded", "bAaB", "/B2", "aBbA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.bin", c.input);
    // At most 250 bytes are expected, so old bytes left behind the new result would make the
    // comparison fail.
    box.Write("data.out", std::string(1000, '#'));  // an older, longer result
    RunResult r = box.Run(std::string("kvol data.bin ") + c.options + " /NO");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), c.expected);
  }
}

TEST(Kvol, ViewerWidthFollowsTheRecordLength) {
  // The width is the record length divided by the smallest of 1 to 4 that brings the whole-number
  // quotient to 260 or less: 521 / 2 = 260, but 522 / 2 = 261, so 522 / 3 = 174. At 1044 even a
  // quarter is 261, and the width falls back to 80. The lengths sit on both sides of these limits;
  // 9999 is the longest record KVOL takes.
  const std::pair<int, int> widths[] = {{1, 1},     {260, 260},  {261, 130}, {521, 260}, {522, 174},
                                        {782, 260}, {783, 195},  {1043, 260}, {1044, 80}, {9999, 80}};
  for (const auto& [length, width] : widths) {
    SCOPED_TRACE(length);
    Sandbox box;
    box.Write("rec.bin", std::string(static_cast<std::size_t>(length), 'r'));
    RunResult r = box.Run("kvol rec.bin /B" + std::to_string(length));
    EXPECT_TRUE(Ran(r, "view rec.out  " + std::to_string(width))) << r.commandLog;
  }
}

TEST(Kvol, StartsTheBrowserUnlessQuiet) {
  Sandbox box;
  box.Write("data.txt", "b\r\na\r\n");
  RunResult r = box.Run("kvol data.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Ran(r, "pelk data.out"));
  EXPECT_EQ(r.screen.bells, 0);

  RunResult quiet = box.Run("kvol data.txt /no");
  EXPECT_FALSE(Ran(quiet, "pelk"));
  EXPECT_EQ(RightTrimmed(quiet.screen.RowText(5)), "");  // no progress either
  EXPECT_EQ(box.Read("data.out"), "a\r\nb\r\n");
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores. `message` shows a file name with its first letter raised, as in
// "Missing.txt".
struct MessageCase {
  const char* name;
  const char* command;
  const char* message;
  bool bell;
};

class KvolMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(KvolMessages, EndTheRunWithoutAResult) {
  const MessageCase& c = GetParam();
  Sandbox box;
  box.Write("data.txt", Crlf(kFruit));
  box.Write("empty.txt", "");
  RunResult r = box.Run(c.command);
  ExpectMessage(r, c.message, c.bell);
  EXPECT_FALSE(box.Exists("data.out"));
  EXPECT_EQ(box.Read("data.txt"), Crlf(kFruit));
  EXPECT_FALSE(Ran(r, "pelk"));
}

// Some cases hold two mistakes and fix which one is reported: /B0 before the wildcard in "*.txt",
// the missing file before its zero length, and the first pair's length before the second pair's
// offset. In "switchBeforeWords" the words are R, 0 and 10, so R and 0 form the first pair and the
// length 0 is refused. Eleven numbers are one more than five pairs use, and 200 + 56 = 256 is one
// over the total allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, KvolMessages,
    ::testing::Values(
        MessageCase{"recordLengthZero", "kvol data.txt /B0", "Invalid binary record length", true},
        MessageCase{"recordLengthTooLong", "kvol data.txt /B10000", "Invalid binary record length", true},
        MessageCase{"recordLengthBeforeName", "kvol *.txt /B0", "Invalid binary record length", true},
        MessageCase{"noName", "kvol /R", "Invalid filename", true},
        MessageCase{"wildcardStar", "kvol d*.txt", "Invalid filename", true},
        MessageCase{"wildcardQuestion", "kvol data.tx?", "Invalid filename", true},
        MessageCase{"elevenWords", "kvol data.txt 0 1 2 3 4 5 6 7 8 9 10", "Invalid number of parameters", true},
        MessageCase{"missing", "kvol missing.txt", "Missing.txt not found", true},
        MessageCase{"empty", "kvol empty.txt", "Empty.txt not found", true},
        MessageCase{"fileBeforePairs", "kvol missing.txt 0 0", "Missing.txt not found", true},
        MessageCase{"negativeOffset", "kvol data.txt -1 5", "Invalid offset parameter", true},
        MessageCase{"offsetTooLarge", "kvol data.txt 10000 5", "Invalid offset parameter", true},
        MessageCase{"lengthZero", "kvol data.txt 0 0", "Invalid segment-length parameter", true},
        MessageCase{"lengthTooLong", "kvol data.txt 0 256", "Invalid segment-length parameter", true},
        // A switch followed by words is not at the end: it becomes the word R.
        MessageCase{"switchBeforeWords", "kvol data.txt /R 0 10", "Invalid segment-length parameter", true},
        MessageCase{"pairsInTurn", "kvol data.txt 0 0 -1 5", "Invalid segment-length parameter", true},
        MessageCase{"totalTooShort", "kvol data.txt 0 1", "Total sort length invalid", true},
        MessageCase{"totalTooLong", "kvol data.txt 0 200 0 56", "Total sort length invalid", true}),
    [](const auto& p) { return std::string(p.param.name); });

// The last list uses all five segments: 100 + 100 + 50 + 4 + 1 = 255. Its segment of length 1
// shows that the lower limit of 2 applies to the total, not to each segment.
TEST(Kvol, TotalSortLengthLimitsAreInclusive) {
  for (const char* segments : {"0 2", "0 255", "0 100 0 100 0 50 0 4 0 1"}) {
    SCOPED_TRACE(segments);
    Sandbox box;
    box.Write("data.txt", "b\r\na\r\n");
    RunResult r = box.Run(std::string("kvol data.txt ") + segments + " /NO");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), "a\r\nb\r\n");
  }
}

// A sort deletes old work files before it starts, so an input named sortdata.sdx would be lost;
// KVOL must refuse it and leave its bytes as they are.
TEST(Kvol, WorkFileInputIsKept) {
  Sandbox box;
  box.Write("sortdata.sdx", "b\r\na\r\n");
  RunResult r = box.Run("kvol sortdata.sdx /NO");
  ExpectMessage(r, "Sortdata.sdx is a work file of the sort", true);
  EXPECT_FALSE(box.Exists("sortdata.out"));
  EXPECT_EQ(box.Read("sortdata.sdx"), "b\r\na\r\n");
}

TEST(Kvol, RefusesAFileTooLargeForThePositionBytes) {
  Sandbox box;
  box.Write("big.txt", "x\n");
  // 16777216 is 2^24, one more than the highest number three bytes can hold. Resizing sets the
  // size without the test having to write the contents.
  std::filesystem::resize_file(box.Dir() / "big.txt", 16777216);
  RunResult r = box.Run("kvol big.txt /NO");
  ExpectMessage(r, "Big.txt too large to sort (over 16777215 bytes)", true);
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(box.Exists("big.out"));
}

TEST(Kvol, TooManyRunsStopsWithoutAResult) {
  Sandbox box;
  // 4145 - 4096 = 49 bytes hold a single 43-byte key and its 6 bytes of overhead, so 702 lines
  // need 702 runs, one more than kMaxRuns. Taking one line away later gives exactly 701, which
  // must still merge.
  box.SetEnv("DOS_FREEMEM", std::to_string(4096 + 49));  // one key a run
  std::vector<std::string> lines;
  for (int i = 0; i < 702; ++i) lines.push_back("line " + std::to_string(1000 - i));
  box.Write("data.txt", Lf(lines));
  box.Write("data.out", "an older result\r\n");
  RunResult r = box.Run("kvol data.txt /NO");
  ExpectMessage(r, "Subscript out of range", true);
  EXPECT_FALSE(box.Exists("data.out"));
  // No work file outlives the run.
  EXPECT_FALSE(box.Exists("sortdata.sdx"));
  EXPECT_FALSE(box.Exists("sortdata.ndx"));
  lines.pop_back();
  box.Write("data.txt", Lf(lines));
  RunResult ok = box.Run("kvol data.txt /NO");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(box.Read("data.out").substr(0, 11), "line 1000\r\n");
  EXPECT_FALSE(box.Exists("sortdata.sdx"));
}

TEST(Kvol, TooLittleMemoryStopsWithOutOfMemory) {
  Sandbox box;
  // 4100 - 4096 leaves 4 bytes, less than the 49 that one default key needs, so not even a run of
  // one key fits.
  box.SetEnv("DOS_FREEMEM", "4100");
  box.Write("data.txt", "b\r\na\r\n");
  RunResult r = box.Run("kvol data.txt /NO");
  ExpectMessage(r, "Out of memory", true);
  EXPECT_FALSE(box.Exists("data.out"));
}

// Esc is polled after every 100 keys while sorting and after every 100 lines written.
TEST(Kvol, EscAbortsTheRun) {
  std::vector<std::string> lines;
  // With 250 lines the first two polls come after 100 and 200 keys, so an Esc at poll 1 or 2 falls
  // in the sort and one at poll 3 in the writing.
  for (int i = 0; i < 250; ++i) lines.push_back("line " + std::to_string(999 - i));
  struct Case {
    const char* name;
    const char* command;
    const char* keys;
  } cases[] = {
      {"whileSorting", "kvol data.txt", "@1:Esc"},
      {"whileSortingQuiet", "kvol data.txt /NO", "@2:Esc"},
      {"whileWriting", "kvol data.txt", "@3:Esc"},
      {"atTheLastBatch", "kvol data.txt /NO", "@5:Esc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", Lf(lines));
    box.Write("data.out", "an older result\r\n");
    RunResult r = box.Run(c.command, c.keys);
    ExpectMessage(r, "Abort selected - Program terminated", false);
    EXPECT_NE(r.status, 0);
    // The result of an earlier sort goes too, even when Esc comes before a line is written, so a
    // caller cannot take it for the new one.
    EXPECT_FALSE(box.Exists("data.out"));
    // However the run ends, its work files go with it.
    EXPECT_FALSE(box.Exists("sortdata.sdx"));
    EXPECT_FALSE(box.Exists("sortdata.ndx"));
    EXPECT_FALSE(Ran(r, "pelk"));
  }
}

TEST(Kvol, ShowsTheCountOfLinesWritten) {
  Sandbox box;
  // 2500 bytes make 250 records of 10, not a multiple of 100, so the final text shows that the
  // count is also brought up to date at the end and not just at each hundred.
  box.Write("data.bin", std::string(2500, 'x'));
  RunResult binary = box.Run("kvol data.bin /B10");
  EXPECT_EQ(RightTrimmed(binary.screen.RowText(5)), "    Retrieving 250 of 250 lines");
  EXPECT_FALSE(binary.screen.cursorVisible);
}

// The command lines that other tools of the suite pass.
TEST(Kvol, CommandLinesOfOtherTools) {
  {
    SCOPED_TRACE("duplicate-record extractor: count, then key, descending");
    Sandbox box;
    box.Write("dtmp1.lol", Crlf({"    2 apple", "    3 pear", "    2 Apple", "   10 fig", "    2 kiwi"}));
    // The first segment takes the count in columns 1 to 5, the second ten columns from column 7.
    // The counts are padded on the left, and a blank is below any digit, so "   10" ranks above "
    // 3" as text. "Apple" and "apple" tie once case is folded, and /r puts the later one first.
    RunResult r = box.Run("kvol dtmp1.lol 0 5  6 10/no/r");
    EXPECT_EQ(box.Read("dtmp1.out"), Crlf({"   10 fig", "    3 pear", "    2 kiwi", "    2 Apple", "    2 apple"}));
    EXPECT_EQ(RightTrimmed(r.screen.RowText(5)), "");
    EXPECT_FALSE(Ran(r, "pelk"));
  }
  {
    SCOPED_TRACE("procedure-list builder: file-name list by two segments, descending");
    Sandbox box;
    // Twelve columns of name ending at column 20, then sixteen of date and time from 44:
    // names descending, the newest of each name first.
    auto row = [](const std::string& name, const std::string& stamp) {
      std::string line = std::string(8, ' ') + name;
      line.resize(43, ' ');
      return line + stamp;
    };
    const std::string a = row("   ALPHA.BAS", "2001-01-02 10:00"), b = row("    BETA.BAS", "2001-01-02 09:00"),
                      c = row("    BETA.BAS", "2002-05-06 11:30"), d = row("   ALPHA.BAS", "1999-12-31 23:59");
    box.Write("x1.tx2", Crlf({a, b, c, d}));
    box.Run("kvol x1.tx2 8 12 43 16 /R/NO");
    // The names are right-aligned: in the fourth name column ALPHA.BAS has "A" and BETA.BAS a
    // blank, so ALPHA ranks higher and comes first in descending order. Stamps written year first
    // sort as text in time order.
    EXPECT_EQ(box.Read("x1.out"), Crlf({a, d, c, b}));
  }
  {
    SCOPED_TRACE("procedure-list builder: procedure list by 124 bytes");
    Sandbox box;
    box.Write("Ferwick1.txt", Crlf({"Sub Zeta", "Function alpha", "Sub Beta"}));
    // The lines are far shorter than 124 characters, so blanks fill up their keys; 40 is merely
    // the default length, not a limit.
    box.Run("kvol Ferwick1.txt 0 124 /NO");
    EXPECT_EQ(box.Read("ferwick1.out"), Crlf({"Function alpha", "Sub Beta", "Sub Zeta"}));
  }
  {
    SCOPED_TRACE("hidden-file restorer: level listing, default segment, output to nul");
    Sandbox box;
    box.Write("dsrc01.dir", Crlf({"ZED      TXT        10 2001-01-01 10:00", "ABC      DAT        20 2001-01-01 10:00"}));
    RunResult r = box.Run("kvol dsrc01.dir/NO > nul");
    EXPECT_EQ(box.Read("dsrc01.out"),
              Crlf({"ABC      DAT        20 2001-01-01 10:00", "ZED      TXT        10 2001-01-01 10:00"}));
    EXPECT_FALSE(Ran(r, "pelk"));
  }
  {
    SCOPED_TRACE("an empty work file: reported, no result");
    Sandbox box;
    box.Write("dtmp1.lol", "");
    RunResult r = box.Run("kvol dtmp1.lol 0 5  6 10/no/r");
    ExpectMessage(r, "Dtmp1.lol not found", true);
    EXPECT_FALSE(box.Exists("dtmp1.out"));
  }
}

// Runs kvol in the sandbox from a shell whose file-size limit stands for a full disk (the
// signal that the limit raises is ignored, so writes past it fail). Returns the exit status;
// `output` receives what the run wrote, the final screen rows among it.
int RunWithFileSizeLimit(const Sandbox& box, const std::string& args, int limitKiB, std::string& output) {
  const std::string dir = box.Dir().string();
  // An ignored signal stays ignored across exec, so KVOL inherits the trap and a write past the
  // limit returns an error instead of ending the process. exec puts KVOL in place of the shell, so
  // its exit status comes straight back. bash counts ulimit -f in blocks of 1024 bytes: 200 means
  // 204800 bytes for each file written.
  const std::string command = "cd '" + dir + "' && env -u CMDLINE -u COMSPEC DOS_SCREEN='" + dir +
                              "/.limit.screen' DOS_KEYS= TERM=dumb bash -c \"trap '' XFSZ; ulimit -f " +
                              std::to_string(limitKiB) + "; exec '" + suite_testing::ProgramPath("kvol") + "' " +
                              args + "\" > .limit.out 2>&1";
  const int rc = std::system(command.c_str());
  output = box.Read(".limit.out");
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The cases hit the limit at different stages. The keys of the first come to 100000 * 43 = 4300000
// bytes, so its work files fail; the second has 8-byte keys but a result of about 300000 bytes,
// past 204800, so its result fails.
TEST(Kvol, AFullDiskEndsWithDiskFullAndNoResult) {
  struct Case {
    const char* name;
    std::string input;
    const char* args;
  } cases[] = {
      // 100 000 keys of 43 bytes: the work files pass the limit.
      {"workFiles", [] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "line " + std::to_string(100000 - i) + "\n";
         return s;
       }(), "data.txt /NO"},
      // 300 lines of 1000 characters: small work files, a result past the limit.
      {"result", [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += std::to_string(1000 - i) + std::string(996, 'r') + "\n";
         return s;
       }(), "data.txt 0 5 /NO"},
      {"binaryResult", std::string(300000, 'b'), "data.txt /B1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    // Written by the test itself, outside the limited shell, so the input may be larger than the
    // limit.
    box.Write("data.txt", c.input);
    std::string output;
    EXPECT_NE(RunWithFileSizeLimit(box, c.args, 200, output), 0);
    EXPECT_NE(output.find("    Disk full"), std::string::npos) << output;
    EXPECT_FALSE(box.Exists("data.out"));
    EXPECT_EQ(box.Read("data.txt"), c.input);
  }
}

TEST(Kvol, AResultThatCannotBeCreatedIsReported) {
  Sandbox box;
  box.Write("data.txt", "b\r\na\r\n");
  // A folder under the result's name can be neither opened for writing nor replaced by a plain
  // file, whichever user runs the test.
  std::filesystem::create_directory(box.Dir() / "data.out");
  RunResult r = box.Run("kvol data.txt /NO");
  ExpectMessage(r, "Path/File access error", true);
  EXPECT_TRUE(std::filesystem::is_directory(box.Dir() / "data.out"));
  EXPECT_FALSE(Ran(r, "pelk"));
}

TEST(Kvol, AReadOnlyResultIsKept) {
  Sandbox box;
  box.Write("data.txt", "b\r\na\r\n");
  box.Write("data.out", "kept\r\n");
  // Unlike an ordinary older result, which goes when a sort is stopped, a write-protected one must
  // stay with its contents. perm_options::remove clears just the owner's write bit and leaves the
  // others.
  std::filesystem::permissions(box.Dir() / "data.out", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  RunResult r = box.Run("kvol data.txt /NO");
  ExpectMessage(r, "Path/File access error", true);
  EXPECT_EQ(box.Read("data.out"), "kept\r\n");
}

TEST(Kvol, WorkFilesThatCannotBeCreatedAreReported) {
  Sandbox box;
  box.Write("data.txt", "b\r\na\r\n");
  // Just the index file's name is taken; the name of the key file is free, so this one obstacle
  // must be enough to stop the sort.
  std::filesystem::create_directory(box.Dir() / "sortdata.ndx");
  RunResult r = box.Run("kvol data.txt /NO");
  ExpectMessage(r, "Path/File access error", true);
  EXPECT_FALSE(box.Exists("data.out"));
}

// A caller that starts KVOL with /NO learns of a failure from the exit status.
TEST(Kvol, FailuresEndWithNonZeroStatus) {
  Sandbox box;
  box.Write("data.txt", "b\r\na\r\n");
  box.Write("empty.txt", "");
  EXPECT_EQ(box.RunDirect("kvol", {"data.txt", "/NO"}).status, 0);
  EXPECT_NE(box.RunDirect("kvol", {"empty.txt", "/NO"}).status, 0);
  EXPECT_NE(box.RunDirect("kvol", {"data.txt", "0", "0", "/NO"}).status, 0);
  // Two lines are well below a hundred, so this Esc must be seen without a full batch.
  EXPECT_NE(box.RunDirect("kvol", {"data.txt", "/NO"}, "@1:Esc").status, 0);
  EXPECT_EQ(box.RunDirect("kvol", {}).status, 0);  // the usage text
}

}  // namespace
