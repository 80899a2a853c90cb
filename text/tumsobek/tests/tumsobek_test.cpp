// TUMSOBEK end to end: leading blanks and TABs removed in place through the copy in orty.asc, the
// refusals that leave the file as it was, and every message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using namespace std::string_literals;

TEST(Tumsobek, RemovesLeadingBlanksAndTabs) {
  struct Case {
    std::string name, input, expected;
  } cases[] = {
      {"a TAB, two blanks and x", "\t  x\r\n", Crlf({"x"})},
      {"trailing blanks stay", "  a b  \r\nc\r\n", Crlf({"a b  ", "c"})},
      {"blank and empty lines", " \t \r\n\r\n  y", Crlf({"", "", "y"})},
      {"LF and CR ends", "  a\n b\r c", Crlf({"a", "b", "c"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("tumsobek data.txt");
    EXPECT_EQ(r.status, 0);
    ExpectMessage(r, "Left-justify complete for data.txt");
    EXPECT_EQ(box.Read("data.txt"), c.expected);
    EXPECT_FALSE(box.Exists("orty.asc"));
  }
}

TEST(Tumsobek, TakesANameWithABlankAndRefusesWhatItCannotRewrite) {
  Sandbox box;
  box.Write("a b.txt", "  x\r\n");
  EXPECT_EQ(box.Run("tumsobek a b.txt").status, 0);
  EXPECT_EQ(box.Read("a b.txt"), Crlf({"x"}));
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"tumsobek", "Usage:  TUMSOBEK  filename", 0},
      {"tumsobek missing.txt", "missing.txt not found", 1},
      {"tumsobek orty.asc", "orty.asc is the work file orty.asc", 1},
      {"tumsobek ctrlz.txt", "ctrlz.txt holds a Ctrl-Z before its end", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    box.Write("orty.asc", "  o\r\n");
    box.Write("ctrlz.txt", "  a\x1A  b");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(box.Read("orty.asc"), "  o\r\n");
    EXPECT_EQ(box.Read("ctrlz.txt"), "  a\x1A  b");
    EXPECT_FALSE(box.Exists("missing.txt"));
  }
}

// Two justifiers at once in one folder share the name of the copy, never the copy: here a
// stand-in for the interpreter holds each run up for a second after its copy, so that the
// second run starts while the first one's copy waits to be read. Each file ends with its
// own text.
TEST(Tumsobek, TwoRunsAtOnceInOneFolderEachRewriteTheirOwnFile) {
  Sandbox box;
  box.Write("a.txt", "  alpha1");
  box.Write("b.txt", "bravo2  ");  // as long as a.txt
  suite_testing::UseStandInInterpreter(
      box, "#!/bin/sh\n\"$REAL_COMSPEC\" \"$@\"\nstatus=$?\ncase \"$2\" in copy*) sleep 1;; esac\nexit $status\n");
  const pid_t first = box.Start("tumsobek a.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const pid_t second = box.Start("valorbek b.txt");
  RunResult r = box.Finish(first);
  EXPECT_EQ(r.status, 0);
  ExpectMessage(r, "Left-justify complete for a.txt");
  r = box.Finish(second);
  EXPECT_EQ(r.status, 0);
  ExpectMessage(r, "Right-justify complete for b.txt");
  EXPECT_EQ(box.Read("a.txt"), Crlf({"alpha1"}));
  EXPECT_EQ(box.Read("b.txt"), Crlf({"bravo2"}));
  EXPECT_FALSE(box.Exists("orty.asc"));
}

}  // namespace
