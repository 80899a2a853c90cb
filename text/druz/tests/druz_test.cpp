// DRUZ end to end: the word count shown on the screen for the edge cases and against a
// plain count on random text, and every message.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

TEST(Druz, CountsBlankSeparatedWords) {
  struct Case {
    std::string bytes;
    int words;
  } cases[] = {
      {"a  b\r\n", 2},
      {"     \r\n", 0},
      {"a\tb\r\n", 1},
      {"one two\r\nthree", 3},                 // the last line without a line end
      {"one\ntwo\rthree\r\n", 3},              // LF and CR alone end lines
      {"one two\r\n\x1athree four\r\n", 2},    // a Ctrl-Z ends the input
      {std::string("a\0b c\x01", 6), 2},       // control characters are part of words
      {"word\r\n\r\n\r\n  lead and trail  \r\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    Sandbox box;
    box.Write("f.txt", c.bytes);
    RunResult r = box.Run("druz f.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 0);
    ExpectMessage(r, "Total words in F.txt: " + std::to_string(c.words));
  }
}

TEST(Druz, NamesTheFileAsTheSplitterGaveIt) {
  Sandbox box;
  box.Write("sub/longfilename.text", "a b c");
  RunResult r = box.Run("druz sub\\longfilename.text");
  ExpectMessage(r, "Total words in Sub\\Longfi~1.tex: 3");
}

// The reference: whitespace-separated words where the only whitespace is the blank and the
// line ends, as `wc -w` counts text without tabs.
TEST(Druz, AgreesWithAPlainCountOnRandomText) {
  std::mt19937 rng(5);
  const std::string alphabet = "ab  \r\n.";
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    std::string text(1 + rng() % 300000, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    int words = 0;
    bool inWord = false;
    for (char c : text) {
      const bool sep = c == ' ' || c == '\r' || c == '\n';
      if (!sep && !inWord) ++words;
      inWord = !sep;
    }
    Sandbox box;
    box.Write("f.txt", text);
    RunResult r = box.Run("druz f.txt");
    ExpectMessage(r, "Total words in F.txt: " + std::to_string(words));
  }
}

TEST(Druz, EveryFailureShowsItsMessage) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"druz", "Usage:  DRUZ  filename", 0},
      {"druz f.txt x", "Invalid filename", 1},
      {"druz *.txt", "Invalid filename", 1},
      {"druz missing.txt", "Missing.txt not found", 1},
      {"druz empty.txt", "Empty.txt not found", 1},
      {"druz sub", "Sub not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("f.txt", "abc");
    box.Write("empty.txt", "");
    box.Write("sub/x", "x");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status);
    EXPECT_FALSE(box.Exists("missing.txt"));
  }
}

}  // namespace
