/*
 * The tests open, read and delete real files in a sandbox, then check the message line and the key
 * poll against a scripted screen and keyboard. The openers answer through their reference
 * arguments: the size tells wildcard, missing or empty, and OpenNamedFile also turns mode "B" into
 * a status. The message and key tests work on shared session state, so the order of the calls
 * inside them matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/session.h"
#include "shared/fileopen.h"
#include "shared/keypoll.h"
#include "shared/message.h"
#include "testing/folder.h"
#include "testing/sandbox.h"

namespace {

using OpenNamedFileTest = suite_testing::InSandboxTest;

TEST_F(OpenNamedFileTest, ReportsWildcardsMissingAndEmptyFilesThroughTheSize) {
  int16_t no = 0;
  std::string mode = "s";
  // 99 is a value no case expects, so a size that was not written would show.
  int32_t size = 99;
  OpenNamedFile(no, "list?.txt", mode, size);
  // -1 stands for a wildcard, while a missing and an empty file both give 0.
  EXPECT_EQ(size, -1);
  EXPECT_EQ(mode, "s");

  OpenNamedFile(no, "missing.txt", mode, size);
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(box_.Exists("missing.txt"));

  box_.Write("empty.txt", "");
  mode = "B";
  OpenNamedFile(no, "empty.txt", mode, size);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(mode, "R");
}

TEST_F(OpenNamedFileTest, BlockModeGivesTheStatusAndLineModeReadsLines) {
  box_.Write("data.txt", "one\r\ntwo\n");
  int16_t no = 0;
  std::string mode = "b";
  int32_t size = 0;
  OpenNamedFile(no, "data.txt", mode, size);
  EXPECT_GT(no, 0);
  // "one" with CR LF is 5 bytes and "two" with LF is 4.
  EXPECT_EQ(size, 9);
  EXPECT_EQ(mode, "W");

  // A file that cannot be written reports "R", so a tool that changes files in place can
  // refuse it before it starts.
  box_.Write("locked.txt", "x");
  chmod((box_.Dir() / "locked.txt").c_str(), 0444);
  int16_t lockedNo = 0;
  mode = "B";
  OpenNamedFile(lockedNo, "locked.txt", mode, size);
  // Root can write in spite of the file's permission bits, so the "R" is expected only for other
  // users.
  if (geteuid() != 0) {
    EXPECT_EQ(mode, "R");
  }
  EXPECT_EQ(size, 1);

  int16_t lineNo = 5;
  mode = "S";
  OpenNamedFile(lineNo, "DATA.TXT", mode, size);
  // A number passed in is kept, whereas 0 in the block case above was replaced by a positive one.
  EXPECT_EQ(lineNo, 5);
  std::string line;
  ASSERT_TRUE(plat::LineInput(5, line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(plat::LineInput(5, line));
  EXPECT_EQ(line, "two");
  EXPECT_TRUE(plat::AtEnd(5));
}

TEST_F(OpenNamedFileTest, WithoutStatusTheModeStaysAsPassedAndLinesAreRead) {
  box_.Write("data.txt", "one\r\ntwo\n");
  int16_t no = 0;
  int32_t size = 0;
  const std::string lineMode = "s";  // compared in upper case, left as passed
  OpenNamedFileNoStatus(no, "DATA.TXT", lineMode, size);
  EXPECT_GT(no, 0);
  EXPECT_EQ(size, 9);
  std::string line;
  ASSERT_TRUE(plat::LineInput(no, line));
  EXPECT_EQ(line, "one");

  int16_t blockNo = 0;
  OpenNamedFileNoStatus(blockNo, "data.txt", "B", size);
  EXPECT_EQ(size, 9);
  // The position counts from 1: bytes 1 to 5 are the first line, so 6 is the "t".
  EXPECT_EQ(plat::ReadBlock(blockNo, 6, 3), "two");

  int16_t missingNo = 0;
  OpenNamedFileNoStatus(missingNo, "missing.txt", "S", size);
  EXPECT_EQ(size, 0);
  EXPECT_FALSE(box_.Exists("missing.txt"));  // a missing input is not created

  box_.Write("empty.txt", "");
  OpenNamedFileNoStatus(missingNo, "empty.txt", "S", size);
  EXPECT_EQ(size, 0);
}

TEST_F(OpenNamedFileTest, DeleteIfExistsNeverDeletesByWildcard) {
  box_.Write("a.txt", "a");
  DeleteIfExists(1, "*.txt");
  DeleteIfExists(1, "?.txt");
  EXPECT_TRUE(box_.Exists("a.txt"));
  DeleteIfExists(1, "missing.txt");
  int16_t no = 3;
  std::string mode = "B";
  int32_t size = 0;
  OpenNamedFile(no, "a.txt", mode, size);
  // File 3 is still open on a.txt here; the call has to close it as well as delete it.
  DeleteIfExists(3, "a.txt");
  EXPECT_FALSE(box_.Exists("a.txt"));
  EXPECT_FALSE(plat::IsOpen(3));
}

TEST(ShowMessageTest, WithoutTheEndFlagParksAHiddenCursor) {
  // Old text on the row makes any part the message fails to clear visible.
  plat::PutText(5, 1, "old text on row five", 7);
  ShowMessage("Please standby", 5, 24, 79, false, false);
  plat::ScreenSnapshot s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(5).substr(0, 18), "    Please standby");
  EXPECT_EQ(s.RowText(5).find("old"), std::string::npos);
  EXPECT_EQ(s.cursorRow, 24);
  EXPECT_EQ(s.cursorColumn, 79);
  EXPECT_FALSE(s.cursorVisible);

  // The bell count runs on through the process, so the test compares with its value just before
  // the call.
  int bells = plat::BellCount();
  // -22 puts the text at column 22 of row 5 and leaves the earlier message standing, so this step
  // depends on the one above.
  ShowMessageOptionalClear("50%", -22, 25, 80, true, false);
  s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(5).substr(0, 24), "    Please standby   50%");
  EXPECT_EQ(plat::BellCount(), bells + 1);
}

TEST(PollKeyCodeTest, GivesTheWaitingKeyOrZero) {
  setenv("DOS_KEYS", "F1 a", 1);
  // The script must be restarted after DOS_KEYS changes; the same call at the end keeps these keys
  // from later tests.
  plat::detail::RestartKeyScript();
  int code = -1;
  EXPECT_EQ(PollKeyCode(code), 187);
  EXPECT_EQ(code, 187);
  // The blank in the script only separates keys, and a poll without an argument uses up its key
  // too.
  EXPECT_EQ(PollKeyCode(), 'a');
  // A spent script and no terminal: nothing waits.
  EXPECT_EQ(PollKeyCode(code), 0);
  EXPECT_EQ(code, 0);
  unsetenv("DOS_KEYS");
  plat::detail::RestartKeyScript();
}

}  // namespace
