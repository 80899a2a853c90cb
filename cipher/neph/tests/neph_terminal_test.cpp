// The cipher tools in a real terminal of 80 x 24: the progress text and the end message
// on row 5, the key's number behind it, and the shell's prompt back on row 6.
#include <gtest/gtest.h>

#include "cipher/tests/end_to_end.h"
#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

TEST(CipherTerminal, EndMessagesStandOnRow5AndThePromptComesBackBelow) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("DATA.BIN", cipher_test::Pattern(9000));
  suite_testing::TmuxSession term(box.Dir().string(), 80, 24);
  term.Type(suite_testing::ProgramPath("neph") + " data.bin /e 31 32; clear");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitForRow("$"));
  term.Type(suite_testing::ProgramPath("yamp") + " data.bin /d 31 32");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Translation complete"));
  ASSERT_TRUE(term.WaitForRow("$"));
  auto rows = term.Screen();
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[4], "    Translation complete");
  EXPECT_EQ(rows[5].substr(0, 1), "$");
  EXPECT_TRUE(box.Read("DATA.BIN") == cipher_test::Pattern(9000));

  // Without a viewer ZOLV's last screen stays: the key number and the last block's
  // percentage (8192 \ 90) behind its text, the shell's prompt below.
  term.Type("clear; DOS_VIEW=" + box.Dir().string() + "/none " + suite_testing::ProgramPath("zolv") + " data.bin 31 32");
  term.Keys({"Enter"});
  ASSERT_TRUE(term.WaitFor("Applying bitmask 2"));
  ASSERT_TRUE(term.WaitForRow("$"));
  rows = term.Screen();
  EXPECT_EQ(rows[4], "    Applying bitmask 2  91%");
  EXPECT_EQ(rows[5].substr(0, 1), "$");
}

}  // namespace
