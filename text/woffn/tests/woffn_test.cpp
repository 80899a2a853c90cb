// WOFFN end to end: the counted groups sorted by kvol through the interpreter, the
// result bytes, the work files, a failing sort and every message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::Crlf;
using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;
using namespace std::string_literals;

const char* const kWorkFiles[] = {"dtmp1.lol", "dtmp2.lol", "dtmp1.out", "sortdata.sdx", "sortdata.ndx"};

void ExpectNoWorkFile(const Sandbox& box) {
  for (const char* name : kWorkFiles) EXPECT_FALSE(box.Exists(name)) << name;
}

TEST(Woffn, CountsSortsAndWritesTheGroups) {
  struct Case {
    std::string name, input, args, expected;
  } cases[] = {
      // The largest group first; inside a group the lines come in reverse file order.
      {"keys in mixed case", Crlf({"a1", "A2", "b1", "c1", "C2", "c3", "d1"}), "0 1",
       Crlf({"3 c3", "3 C2", "3 c1", "----", "2 A2", "2 a1"})},
      // Two groups of one size: the higher key first.
      {"two groups of one size", Crlf({"m1", "m2", "x1", "y1", "y2", "q"}), "0 1",
       Crlf({"2 y2", "2 y1", "----", "2 m2", "2 m1"})},
      // Two runs of one key that lie apart meet after the sort and are one group, each
      // line with its own run's count.
      {"two runs of one key apart", Crlf({"k1", "k2", "z", "k3", "k4", "k5"}), "0 1",
       Crlf({"3 k5", "3 k4", "3 k3", "2 k2", "2 k1"})},
      {"keys A, B, A", Crlf({"A", "B", "A"}), "0", ""},
      // Lines too short for the key have the empty key; the dash line is as long as the
      // widest count, a blank and the longest line without trailing blanks.
      {"lines shorter than the offset", Crlf({"ab", "", "x", "abcdefgh", "abcdefgh   ", "zz"}), "5 1",
       Crlf({"3 x", "3 ", "3 ab", "----------", "2 abcdefgh   ", "2 abcdefgh"})},
      // Without comparelen the key is the whole line (the sort uses 250 characters).
      {"whole line", Crlf({"same", "SAME", "other"}), "0", Crlf({"2 SAME", "2 same"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    RunResult r = box.Run("woffn data.txt " + c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(box.Read("data.out"), c.expected);
    EXPECT_EQ(box.Read("data.txt"), c.input);
    ExpectNoWorkFile(box);
    EXPECT_NE(r.commandLog.find("\npelk data.out\n"), std::string::npos) << r.commandLog;
  }
}

TEST(Woffn, RunsTheSorterWithItsCommandLine) {
  Sandbox box;
  box.Write("data.txt", Crlf({"xxA", "yyA"}));
  RunResult r = box.Run("woffn data.txt 2 1");
  EXPECT_EQ(r.commandLog.rfind("woffn data.txt 2 1\nkvol dtmp1.lol 0 5  8 1/no/r\npelk data.out\n", 0), 0u)
      << r.commandLog;
  EXPECT_EQ(box.Read("data.out"), Crlf({"2 yyA", "2 xxA"}));
  // The sort length is at most 250.
  box.Write("data.txt", Crlf({"xxA", "XXa"}));
  r = box.Run("woffn data.txt 0 999");
  EXPECT_NE(r.commandLog.find("kvol dtmp1.lol 0 5  6 250/no/r\n"), std::string::npos) << r.commandLog;
}

TEST(Woffn, WithoutAnyGroupShowsTheEmptyResultWithoutSorting) {
  Sandbox box;
  box.Write("data.txt", Crlf({"a", "b", "a"}));
  box.Write("dtmp1.out", Crlf({"    9 stale"}));  // an old sort's result is not read
  RunResult r = box.Run("woffn data.txt 0");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(box.Exists("data.out"));
  EXPECT_EQ(box.Read("data.out"), "");
  EXPECT_EQ(r.commandLog.find("kvol"), std::string::npos) << r.commandLog;
  EXPECT_NE(r.commandLog.find("pelk data.out"), std::string::npos) << r.commandLog;
  ExpectNoWorkFile(box);
}

TEST(Woffn, CountsAGroupOf40000Lines) {
  Sandbox box;
  std::string input = "first\r\n";
  for (int i = 0; i < 40000; ++i) input += "same\r\n";
  box.Write("big.txt", input);
  EXPECT_EQ(box.Run("woffn big.txt 0").status, 0);
  std::string expected;
  for (int i = 0; i < 40000; ++i) expected += "40000 same\r\n";
  const std::string result = box.Read("big.out");
  EXPECT_EQ(result.size(), expected.size());
  EXPECT_TRUE(result == expected);
  ExpectNoWorkFile(box);
}

TEST(Woffn, KeepsTheLongestLineTheSorterWritesWhole) {
  Sandbox box;
  const std::string longest(1529, 'w');
  box.Write("data.txt", Crlf({longest, longest}));
  EXPECT_EQ(box.Run("woffn data.txt 0 5").status, 0);
  const std::string result = box.Read("data.out");
  EXPECT_TRUE(result == Crlf({"2 " + longest, "2 " + longest})) << result.size();
}

// Runs that must stop before a result is written: the message, exit 1, the input as it
// was, no result and no work file.
TEST(Woffn, StopsCleanlyWhenTheSortCannotGiveACompleteResult) {
  struct Case {
    std::string name, input, args, message;
  } cases[] = {
      {"a group line the sorter would cut", Crlf({"k" + std::string(1529, 'x'), "k" + std::string(1529, 'y')}), "0 1",
       "Line too long to sort (over 1529 characters)"},
      {"a line of 12000 characters", Crlf({"k", std::string(12000, 'k')}), "0 1",
       "Line too long to sort (over 1529 characters)"},
      // The sorter refuses a column past 9999 and writes nothing.
      {"a key column past 9999", Crlf({"a", "a"}), "9995 1", "Sort of dtmp1.lol failed: no result written"},
      // Too many keys of 258 bytes for the sorter's runs: it stops half way.
      {"a sort that stops half way", [] {
         std::string many;
         for (int i = 0; i < 99999; ++i) many += "x\r\n";
         return many;
       }(), "0", "Sort of dtmp1.lol failed: no result written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("data.txt", c.input);
    box.Write("dtmp1.out", Crlf({"    2 stale", "    2 stale"}));
    RunResult r = box.Run("woffn data.txt " + c.args);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(box.Read("data.txt") == c.input);
    EXPECT_FALSE(box.Exists("data.out"));
    ExpectNoWorkFile(box);
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
  }
}

TEST(Woffn, StopsOnAGroupTooLargeToCount) {
  Sandbox box;
  std::string input;
  for (int i = 0; i < 100000; ++i) input += "x\r\n";
  box.Write("data.txt", input);
  RunResult r = box.Run("woffn data.txt 0 1");
  ExpectMessage(r, "Group too large to count (over 99999 lines)");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(box.Exists("data.out"));
  EXPECT_EQ(r.commandLog.find("kvol"), std::string::npos);
  ExpectNoWorkFile(box);
  // One line fewer fills the five-character field.
  input.resize(input.size() - 3);
  box.Write("data.txt", input);
  EXPECT_EQ(box.Run("woffn data.txt 0 1").status, 0);
  EXPECT_EQ(box.Read("data.out").substr(0, 10), "99999 x\r\n9");
  ExpectNoWorkFile(box);
}

TEST(Woffn, StopsWhenTheSorterFailsOnAWorkFileOver16MB) {
  Sandbox box;
  // Groups of two lines of 1000 characters: a counted work file of about 17 MB.
  std::string input;
  for (int i = 0; i < 8400; ++i) {
    const std::string line = std::to_string(100000 + i) + std::string(994, 'v');
    input += line + "\r\n" + line + "\r\n";
  }
  box.Write("data.txt", input);
  box.Write("dtmp1.out", Crlf({"    2 stale", "    2 stale"}));
  RunResult r = box.Run("woffn data.txt 0 6");
  ExpectMessage(r, "Sort of dtmp1.lol failed: no result written");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(box.Exists("data.out"));
  ExpectNoWorkFile(box);
}

TEST(Woffn, RefusesAWorkFileAsInputOrResult) {
  for (const std::string name : {"dtmp1.lol", "dtmp2.lol", "dtmp1.out", "sortdata.sdx", "sortdata.ndx", "dtmp1.txt"}) {
    SCOPED_TRACE(name);
    Sandbox box;
    box.Write(name, Crlf({"a", "a"}));
    RunResult r = box.Run("woffn " + name + " 0");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.bells, 1);
    EXPECT_NE(r.screen.RowText(5).find("is a work file of WOFFN"), std::string::npos) << r.screen.RowText(5);
    EXPECT_EQ(box.Read(name), Crlf({"a", "a"}));
    EXPECT_EQ(r.commandLog.find("kvol"), std::string::npos);
  }
}

TEST(Woffn, EveryFailureShowsItsMessageAndWritesNothing) {
  struct Case {
    std::string line, message;
    int status;
  } cases[] = {
      {"woffn", "Usage:  WOFFN  filename  offset  comparelen", 0},
      {"woffn data.txt", "Invalid number of parameters", 1},
      {"woffn data.txt 1 2 3", "Invalid number of parameters", 1},
      {"woffn ... 1", "Invalid filename", 1},
      {"woffn *.txt 1", "Invalid filename", 1},
      {"woffn data.txt -1", "Invalid compare offset", 1},
      {"woffn data.txt 0 0", "Invalid comparelen", 1},
      {"woffn missing.txt 1", "Missing.txt not found", 1},
      {"woffn empty.txt 1", "Empty.txt not found", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("data.txt", Crlf({"a", "a"}));
    box.Write("empty.txt", "");
    RunResult r = box.Run(c.line);
    ExpectMessage(r, c.message);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.screen.bells, c.status == 0 ? 0 : 1);
    EXPECT_FALSE(box.Exists("data.out"));
    EXPECT_FALSE(box.Exists("missing.txt"));
    EXPECT_EQ(box.Read("data.txt"), Crlf({"a", "a"}));
    EXPECT_EQ(r.commandLog.find("pelk"), std::string::npos);
    ExpectNoWorkFile(box);
  }
}

// Four runs at once in one folder share the work files' names, never the files: each
// result is the one a run alone writes.
TEST(Woffn, RunsAtOnceInOneFolderEachWriteTheirOwnResult) {
  Sandbox box;
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) {
    std::string input;
    for (int n = 0; n < 3000; ++n) input += "file" + std::to_string(i) + " key" + std::to_string(n / 3 % 700) + "\r\n";
    const std::string name = "in" + std::to_string(i);
    box.Write(name + ".txt", input);
    ASSERT_EQ(box.Run("woffn " + name + ".txt 0").status, 0);
    expected.push_back(box.Read(name + ".out"));
    ASSERT_FALSE(expected.back().empty());
    std::filesystem::remove(box.Dir() / (name + ".out"));
  }
  std::vector<pid_t> runs;
  for (int i = 0; i < 4; ++i) runs.push_back(box.Start("woffn in" + std::to_string(i) + ".txt 0"));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(box.Finish(runs[static_cast<std::size_t>(i)]).status, 0);
    EXPECT_TRUE(box.Read("in" + std::to_string(i) + ".out") == expected[static_cast<std::size_t>(i)]);
  }
  ExpectNoWorkFile(box);
}

// A run through with its work files, the sorter's too, lets another one in the folder have
// their names while it shows its result: here the first run's result browser takes a while
// (a stand-in for the interpreter holds "pelk" up), and the second run ends meanwhile.
TEST(Woffn, ASecondRunNeedNotWaitWhileTheFirstShowsItsResult) {
  Sandbox box;
  box.Write("a.txt", Crlf({"a1", "a2"}));
  box.Write("b.txt", Crlf({"b1", "b2"}));
  suite_testing::UseStandInInterpreter(box, "#!/bin/sh\ncase \"$2\" in pelk*) sleep 3;; esac\nexec \"$REAL_COMSPEC\" \"$@\"\n");
  const pid_t first = box.Start("woffn a.txt 0 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  box.SetEnv("COMSPEC", suite_testing::ProgramPath("comspec"));  // its own browser ends at once
  const pid_t second = box.Start("woffn b.txt 0 1");
  EXPECT_EQ(suite_testing::FirstRunToEnd(), second) << "the second run waited for the first one's end";
  EXPECT_EQ(box.Finish(second).status, 0);
  EXPECT_EQ(box.Read("b.out"), Crlf({"2 b2", "2 b1"}));
  RunResult r = box.Finish(first);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.commandLog.find("pelk a.out"), std::string::npos);
  EXPECT_EQ(box.Read("a.out"), Crlf({"2 a2", "2 a1"}));
  ExpectNoWorkFile(box);
}

}  // namespace
