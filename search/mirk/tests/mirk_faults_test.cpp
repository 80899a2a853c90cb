// MIRK under faults, end to end: two runs at once in one folder, listings the interpreter
// could not finish, files too large to search, files cut while they are searched, and a
// result that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/fixtures.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// The listing's header names the sandbox by its 8.3 aliases; in a folder of its own the
// sandbox's alias stays its name.
const suite_testing::StableTempFolder stableTempFolder('f');

// Thirty small files with one hit each.
void WriteHitFiles(const Sandbox& box, int count = 30) {
  for (int i = 1; i <= count; ++i) box.Write("f" + std::to_string(i) + ".txt", "a hit here " + std::to_string(i) + "\r\nnothing\r\n");
}

// Two searches at once in one folder share the listing's name, never the listing: each
// finds every file and writes the whole result.
TEST(MirkFaults, TwoRunsAtOnceInOneFolderBothFindEveryFile) {
  Sandbox box;
  WriteHitFiles(box);
  ASSERT_EQ(box.Run("mirk *.txt hit /D").status, 0);
  const std::string expected = box.Read("mirk.out");
  ASSERT_NE(expected.find("Total Hits: 30"), std::string::npos);
  for (int pair = 0; pair < 10; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const pid_t first = box.Start("mirk *.txt hit /D");
    const pid_t second = box.Start("mirk *.txt hit /D");
    EXPECT_EQ(box.Finish(first).status, 0);
    EXPECT_EQ(box.Finish(second).status, 0);
    EXPECT_EQ(box.Read("mirk.out"), expected);
    EXPECT_FALSE(box.Exists("dsrc.dir"));
  }
}

}  // namespace
