// Keys built from records, lines re-read at their positions, and the positions of text lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/folder.h"
#include "testing/sandbox.h"
#include "text/kvol/records.h"

namespace fs = std::filesystem;

namespace {

std::string Position(int32_t p) {
  return {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p & 0xFF)};
}

struct KeyCase {
  const char* name;
  std::string record;
  kvol::KeyRules rules;
  std::string field;  // the key without its position bytes
};

kvol::KeyRules Rules(std::vector<kvol::Segment> segments, bool caseSensitive = false, bool justify = false,
                     bool noBlanks = false, unsigned char x1 = 0, unsigned char x2 = 0) {
  return {std::move(segments), caseSensitive, justify, noBlanks, x1, x2};
}

TEST(BuildKey, FieldsFollowTheRules) {
  const KeyCase cases[] = {
      {"segment", "hello world", Rules({{0, 3}}), "HEL"},
      {"shortLinePaddedWithBlanks", "ab", Rules({{0, 5}}), "AB   "},
      {"offsetBeyondTheLine", "ab", Rules({{5, 3}}), "   "},
      {"segmentsInOrder", "abcdefghij", Rules({{2, 2}, {0, 3}}), "CDABC"},
      {"caseKept", "abC", Rules({{0, 3}}, true), "abC"},
      {"onlyAtoZUpperCased", "\xe4z{", Rules({{0, 3}}), "\xe4Z{"},
      {"justifyFromFirstNonBlank", "  \t abc", Rules({{0, 3}}, false, true), "ABC"},
      {"justifyOffsetCountsFromThere", "   abcdef", Rules({{2, 2}}, false, true), "CD"},
      {"justifyPadsToTheRecordLength", "    ab", Rules({{0, 4}}, false, true), "AB  "},
      {"noBlanksSkipsBlanks", "A B C", Rules({{0, 3}}, false, false, true), "ABC"},
      {"noBlanksRunsPastTheSegmentEnd", "A  B  C  D", Rules({{0, 2}, {0, 2}}, false, false, true), "ABAB"},
      {"noBlanksSkipsControlCharacters", "\tA\x01" "B", Rules({{0, 2}}, false, false, true), "AB"},
      {"noBlanksFieldNotFull", "  A", Rules({{0, 3}}, false, false, true), "A  "},
      {"excludedCharacters", "1-2.3-4", Rules({{0, 4}}, false, false, true, '-', '.'), "1234"},
      {"oneExcludedCharacter", "a-b.c", Rules({{0, 4}}, false, false, true, '-'), "AB.C"},
      {"noBlanksFromTheOffset", "xx y z", Rules({{2, 2}}, false, false, true), "YZ"},
      // The exclusion characters come from the upper-cased command line: they match the
      // data after its case is changed, and only the upper-case letter under /C.
      {"excludedAfterUpperCasing", "a-xa", Rules({{0, 4}}, false, false, true, 'A'), "-X  "},
      {"excludedWithCaseKept", "aAb", Rules({{0, 3}}, true, false, true, 'A'), "ab "},
      {"justifyThenNoBlanks", "  a b", Rules({{1, 2}}, false, true, true), "B "},
  };
  for (const KeyCase& c : cases) {
    std::string key;
    kvol::BuildKey(c.record, c.rules, 1, key);
    EXPECT_EQ(key, c.field + Position(1)) << c.name;
    EXPECT_EQ(static_cast<int>(key.size()), kvol::KeyLength(c.rules)) << c.name;
  }
}

TEST(BuildKey, EndsWithThePositionMostSignificantByteFirst) {
  for (int32_t position : {1, 255, 256, 0x123456, 16777215}) {
    std::string key;
    kvol::BuildKey("x", Rules({{0, 2}}), position, key);
    EXPECT_EQ(key, "X " + Position(position));
  }
}

TEST(LineFromBuffer, CutsAtTheLineEnd) {
  const std::string nuls(kvol::kLineBufferBytes, '\0');
  const std::string longLine(kvol::kLineBufferBytes, 'x');
  struct Case {
    const char* name;
    std::string buffer;
    int32_t available;
    std::string line;
  } cases[] = {
      {"crlf", "abc\r\ndef", 8, "abc"},
      {"lfOnly", "abc\ndef", 7, "abc"},
      {"crAlone", "abc\rdef", 7, "abc"},
      {"ctrlZ", "ab\x1a" "cd", 5, "ab"},
      {"lastLineWithoutLineEnd", "abc" + nuls.substr(3), 3, "abc"},
      {"nulInsideTheLine", std::string("a\0b\n", 4), 4, std::string("a\0b", 3)},
      {"longerThanTheBuffer", longLine, 5000, longLine.substr(0, 255)},
      {"lastLineFillsTheBuffer", longLine, kvol::kLineBufferBytes, longLine.substr(0, 255)},
      {"lineOf1535", longLine.substr(0, 1535) + "\n", 2000, longLine.substr(0, 1535)},
  };
  for (const Case& c : cases) {
    std::string buffer = c.buffer;
    buffer.resize(kvol::kLineBufferBytes, '\0');
    EXPECT_EQ(std::string(kvol::LineFromBuffer(buffer, c.available)), c.line) << c.name;
  }
}

class TextLineReaderTest : public suite_testing::InSandboxTest {
 protected:
  // The lines and positions of a file holding `bytes`.
  std::vector<std::pair<std::string, int32_t>> LinesOf(const std::string& bytes) {
    std::ofstream(box_.Dir() / "lines.txt", std::ios::binary) << bytes;
    EXPECT_TRUE(plat::Open(5, "lines.txt", plat::OpenMode::BinaryReadOnly));
    kvol::TextLineReader reader(5, plat::FileLength(5));
    std::vector<std::pair<std::string, int32_t>> lines;
    std::string_view line;
    int32_t position = 0;
    while (reader.Next(line, position)) lines.emplace_back(std::string(line), position);
    plat::Close(5);
    return lines;
  }
};

using LineList = std::vector<std::pair<std::string, int32_t>>;

TEST_F(TextLineReaderTest, PositionsCountTheRealLineEnds) {
  EXPECT_EQ(LinesOf("a\r\nbb\nccc\rdddd"), (LineList{{"a", 1}, {"bb", 4}, {"ccc", 7}, {"dddd", 11}}));
  EXPECT_EQ(LinesOf("one\ntwo\n"), (LineList{{"one", 1}, {"two", 5}}));
  EXPECT_EQ(LinesOf("\n\r\n\nx"), (LineList{{"", 1}, {"", 2}, {"", 4}, {"x", 5}}));
  EXPECT_EQ(LinesOf("\n\r"), (LineList{{"", 1}, {"", 2}}));
  EXPECT_EQ(LinesOf(""), LineList{});
}

TEST_F(TextLineReaderTest, CtrlZEndsTheFile) {
  EXPECT_EQ(LinesOf("ab\ncd\x1a" "ef\ngh\n"), (LineList{{"ab", 1}, {"cd", 4}}));
  EXPECT_EQ(LinesOf("ab\n\x1axyz"), (LineList{{"ab", 1}}));
}

TEST_F(TextLineReaderTest, LinesAcrossReadChunks) {
  // A CR LF split by the reader's 64 KiB chunks is one line end, not two.
  const std::string first(65535, 'x');
  EXPECT_EQ(LinesOf(first + "\r\nnext"), (LineList{{first, 1}, {"next", 65538}}));
  const std::string huge(200000, 'y');
  EXPECT_EQ(LinesOf("a\n" + huge + "\nq"), (LineList{{"a", 1}, {huge, 3}, {"q", 200004}}));
}

}  // namespace
