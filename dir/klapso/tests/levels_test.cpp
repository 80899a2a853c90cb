// The walk's rows on the headless screen: the levels above, the new directory, blank rows
// below, all in the walk's colour, and where the cursor is left.
#include <gtest/gtest.h>

#include <string>

#include "dir/klapso/levels.h"
#include "platform/screen.h"
#include "testing/headless.h"

namespace {

using LevelRows = suite_testing::HeadlessTest;

TEST_F(LevelRows, ShowTheLevelsAboveAndTheNewDirectory) {
  LevelTable levels;
  levels[0].header = "C:\\";
  levels[1].header = "C:\\Work\\";
  levels[2].header = "C:\\Work\\" + std::string(90, 'L') + "\\";
  DrawLevels(levels, 3, "C:\\Work\\Sub\\New");
  plat::ScreenSnapshot s = plat::CurrentScreen();
  // The closing backslash of each level above is blanked; a path wider than the screen
  // is cut at its last column and never runs into the next row.
  EXPECT_EQ(s.RowText(1), "C:" + std::string(78, ' '));
  EXPECT_EQ(s.RowText(2), "C:\\Work" + std::string(73, ' '));
  EXPECT_EQ(s.RowText(3), ("C:\\Work\\" + std::string(90, 'L')).substr(0, 80));
  EXPECT_EQ(s.RowText(4), "C:\\Work\\Sub\\New" + std::string(65, ' '));
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
  for (int row = 1; row <= 25; ++row)
    for (int column : {1, 40, 80}) EXPECT_EQ(s.At(row, column).attr, 112) << row << "," << column;
  EXPECT_EQ(s.cursorRow, 6);
  EXPECT_EQ(s.cursorColumn, 1);
  EXPECT_FALSE(s.cursorVisible);
}

TEST_F(LevelRows, FromLevelTwentyThreeOnTheCursorStaysWhereItWas) {
  LevelTable levels;
  for (auto& level : levels) level.header = "C:\\D\\";
  plat::SetCursor(2, 7);
  plat::ShowCursor(true);
  DrawLevels(levels, 23, "C:\\New");
  plat::ScreenSnapshot s = plat::CurrentScreen();
  EXPECT_EQ(s.RowText(24), "C:\\New" + std::string(74, ' '));
  EXPECT_EQ(s.cursorRow, 2);
  EXPECT_EQ(s.cursorColumn, 7);
  DrawLevels(levels, 22, "C:\\New");
  EXPECT_EQ(plat::CurrentScreen().cursorRow, 25);
}

}  // namespace
