// The block line reader on a table of files: every line end, Ctrl-Z, NUL, a long line cut
// at a blank of its last third, an empty file, a last line without a line end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "search/ferwick/readline.h"
#include "testing/sandbox.h"

namespace {

struct Read {
  std::string line;
  int32_t position;  // after the line
  bool atEnd;
};

std::vector<Read> ReadAll(const std::string& bytes, std::size_t bufferSize, bool keepEmpty) {
  suite_testing::Sandbox box;
  box.Write("f.txt", bytes);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(box.Dir());
  std::vector<Read> out;
  EXPECT_TRUE(plat::Open(3, "f.txt", plat::OpenMode::BinaryReadOnly) || bytes.empty());
  std::string buffer(bufferSize, '\0'), line;
  int32_t position = 1;
  bool atEnd = false;
  while (!atEnd && out.size() < 50) {
    ReadTextLine(buffer, line, position, 3, keepEmpty, atEnd);
    out.push_back({line, position, atEnd});
  }
  plat::CloseAll();
  std::filesystem::current_path(previous);
  return out;
}

void ExpectReads(const std::vector<Read>& got, const std::vector<Read>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].line, expected[i].line);
    EXPECT_EQ(got[i].position, expected[i].position);
    EXPECT_EQ(got[i].atEnd, expected[i].atEnd);
  }
}

TEST(ReadTextLine, EveryLineEnd) {
  ExpectReads(ReadAll("ab\r\ncd\n\ref\rgh\nij", 600, false),
              {{"ab", 5, false}, {"cd", 9, false}, {"ef", 12, false}, {"gh", 15, false}, {"ij", 17, true}});
  // Empty lines are read past unless asked for; CR CR is two line ends.
  ExpectReads(ReadAll("a\r\n\r\n\r\rb\r\n", 600, false), {{"a", 4, false}, {"b", 11, true}});
  ExpectReads(ReadAll("a\r\n\r\n\r\rb\r\n", 600, true),
              {{"a", 4, false}, {"", 6, false}, {"", 7, false}, {"", 8, false}, {"b", 11, true}});
}

TEST(ReadTextLine, CtrlZAndNulEndTheFile) {
  // At the start of a line; within a line only where no CR or LF follows in the buffer.
  ExpectReads(ReadAll("one\r\n\x1Atwo\r\n", 600, false), {{"one", 6, true}});
  ExpectReads(ReadAll("one\r\nab\x1A" "cd", 600, false), {{"one", 6, false}, {"ab", 8, true}});
  ExpectReads(ReadAll("one\r\ntwo\x1Athree\r\n", 600, false), {{"one", 6, false}, {"two\x1Athree", 17, true}});
  ExpectReads(ReadAll(std::string("one\r\n\0two", 9), 600, false), {{"one", 6, true}});
}

TEST(ReadTextLine, ALongLineIsCutAtABlankOfItsLastThird) {
  // A buffer of 30: the blank at or after its 20th byte ends the line, and is consumed.
  const std::string text = std::string(12, 'a') + " " + std::string(9, 'b') + " " + std::string(20, 'c');
  ExpectReads(ReadAll(text, 30, false), {{std::string(12, 'a') + " " + std::string(9, 'b'), 24, false},
                                         {std::string(20, 'c'), 44, true}});
  // Without a blank there, the whole buffer is the line.
  ExpectReads(ReadAll(std::string(45, 'x'), 30, false), {{std::string(30, 'x'), 31, false}, {std::string(15, 'x'), 46, true}});
}

TEST(ReadTextLine, AnEmptyFileEndsAtOnce) {
  ExpectReads(ReadAll("", 600, false), {{"", 1, true}});
}

TEST(ReadTextLine, TheLastLineWithoutALineEndEndsPastTheFile) {
  ExpectReads(ReadAll("x\r\nSub A()", 600, false), {{"x", 4, false}, {"Sub A()", 11, true}});
}

}  // namespace
