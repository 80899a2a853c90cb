// GRUL end to end: listings by the helper "hulm", copies, moves and deletions by the helper
// "tewk" from one command file per command, source and target split at the first ",".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dir/tavo/tests/held_keys.h"
#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

class Grul : public ::testing::Test {
 protected:
  Sandbox box;
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    box.Write("Work/Alpha.txt", "alpha");
    box.Write("Work/My File.txt", "mine");
    box.Write("Work/A,b.txt", "comma");
    box.Write("Work/A", "a alone");
    box.Write("Work/Old.bak", "bak");
    box.Write("Work/Empty.txt", "");
    fs::create_directories(box.Dir() / "Back up");
  }
  RunResult Run(const std::string& args, const std::string& keys) {
    return box.Run("grul " + args, Held(keys + " F9 Esc"));
  }
  int TewkRuns(const RunResult& r) const {
    int n = 0;
    for (std::size_t at = r.commandLog.find("tewk dsrc.dir > nul"); at != std::string::npos;
         at = r.commandLog.find("tewk dsrc.dir > nul", at + 1))
      ++n;
    return n;
  }
  std::vector<std::string> Report() const {
    std::vector<std::string> rows;
    std::istringstream in(box.Read("tavo.prt"));
    std::string line;
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
  }
  std::string Row(int i) const {
    const std::vector<std::string> rows = Report();
    if (i + 2 >= static_cast<int>(rows.size())) return "";
    const std::string& line = rows[static_cast<std::size_t>(i + 2)];
    auto name = [&](std::size_t from) {
      std::string n = line.substr(from, 37);
      n.erase(n.find_last_not_of(' ') + 1);
      return n;
    };
    return name(1) + "|" + name(65);
  }
};

TEST_F(Grul, ListsLongNamesThroughTheHelperAndSplitsAtTheComma) {
  RunResult r = Run("C:\\WORK,C:\\Back up", "");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> rows = Report();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 20), " Source: C:\\Work\\.  ");
  EXPECT_EQ(rows[0].substr(64, 24), " Target: C:\\Back up\\.   ");
  EXPECT_EQ(Row(0), "A|");
  EXPECT_EQ(Row(1), "A,b.txt|");
  EXPECT_EQ(Row(2), "Alpha.txt|");
  EXPECT_EQ(Row(3), "My File.txt|");
  EXPECT_EQ(Row(4), "Old.bak|");
  EXPECT_EQ(Row(5), "");
  EXPECT_FALSE(box.Exists("dsrc.dir"));

  r = Run("C:\\WORK\\*.TXT,C:\\Back up /E*.BAK", "");
  EXPECT_EQ(Report()[0].substr(0, 24), " Source: C:\\Work\\*.txt  ");
  r = Run("C:\\WORK /E*.BAK", "");
  EXPECT_EQ(Row(3), "My File.txt|My File.txt");
  EXPECT_EQ(Row(4), "");
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(box.Exists("dexc.dx" + std::to_string(i)));
  EXPECT_FALSE(box.Exists("dsrc.dir"));

  // The DOS frame: only "-" and "|".
  r = box.Run("grul C:\\WORK,C:\\Back up", Held("Esc"));
  EXPECT_EQ(r.status, 0);
  // A missing directory is an empty pane; a missing drive names no directory.
  r = Run("C:\\NOPE\\X,C:\\Back up", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Row(0), "|");
  r = box.Run("grul Q:\\X,C:\\Back up", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen.RowText(5).substr(0, 33), "    Invalid directory/path: Q:\\X ");
}

// Two runs at once in one folder list through one listing name, never one listing: the
// first run's panes show its own folder although its helper takes a while and a second
// run lists another folder meanwhile.
TEST_F(Grul, TwoRunsAtOnceInOneFolderEachListTheirOwnFolder) {
  box.Write("Other/Zulu.txt", "z");
  suite_testing::UseStandInInterpreter(
      box, "#!/bin/sh\n\"$REAL_COMSPEC\" \"$@\"; s=$?\ncase \"$2\" in hulm*WORK*) sleep 1;; esac\nexit $s\n");
  const pid_t first = box.Start("grul C:\\WORK,C:\\Back up", Held("F9 Esc"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const pid_t second = box.Start("grul C:\\OTHER,C:\\Back up", Held("Esc"));
  EXPECT_EQ(box.Finish(first).status, 0);
  EXPECT_EQ(box.Finish(second).status, 0);
  EXPECT_EQ(Row(2), "Alpha.txt|");
  EXPECT_EQ(box.Read("tavo.prt").find("Zulu"), std::string::npos) << box.Read("tavo.prt");
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

// A command file that cannot be written whole (a full disk) is never handed to the
// helper: nothing is copied, moved or deleted.
TEST_F(Grul, ACommandFileThatCannotBeWrittenIsNotCarriedOut) {
  // The listings come whole (the helper runs without the failing disk); GRUL's own
  // writes fail.
  suite_testing::UseStandInInterpreter(
      box, "#!/bin/sh\ncase \"$2\" in hulm*) unset LD_PRELOAD;; esac\nexec \"$REAL_COMSPEC\" \"$@\"\n");
  if (!box.FailWrites(0)) GTEST_SKIP() << "failwrite is not built";
  RunResult r = Run("C:\\WORK,C:\\Back up", "m F5 y");
  box.StopFailingWrites();
  EXPECT_EQ(TewkRuns(r), 0) << r.commandLog;
  EXPECT_EQ(box.Read("Work/My File.txt"), "mine");
  EXPECT_FALSE(box.Exists("Back up/My File.txt"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));
  // The same keys with the disk whole move the file.
  r = Run("C:\\WORK,C:\\Back up", "m F5 y");
  EXPECT_EQ(TewkRuns(r), 1);
  EXPECT_EQ(box.Read("Back up/My File.txt"), "mine");
}

TEST_F(Grul, CopiesMovesAndDeletesThroughOneCommandFileEach) {
  RunResult r = Run("C:\\WORK,C:\\Back up", "a a F3 y m F5 y");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(TewkRuns(r), 2);
  EXPECT_EQ(box.Read("Back up/Alpha.txt"), "alpha");
  EXPECT_EQ(box.Read("Back up/My File.txt"), "mine");
  EXPECT_FALSE(box.Exists("Work/My File.txt"));
  EXPECT_EQ(Row(2), "Alpha.txt|Alpha.txt");
  EXPECT_EQ(Row(3), "|My File.txt");
  EXPECT_FALSE(box.Exists("dsrc.dir"));

  // A source holding "," goes by its 8.3 form: "A" beside it is never touched.
  r = Run("C:\\WORK,C:\\Back up", "Down F8 y");
  EXPECT_EQ(TewkRuns(r), 1);
  EXPECT_FALSE(box.Exists("Work/A,b.txt"));
  EXPECT_EQ(box.Read("Work/A"), "a alone");

  // Marked files, one helper run; Esc at the fourth poll (a poll after every row) stops
  // after the first two marked rows.
  box.Write("Work/M1.txt", "1");
  box.Write("Work/M2.txt", "2");
  box.Write("Work/M3.txt", "3");
  r = box.Run("grul C:\\WORK,C:\\Back up", Held("m + + + Alt-F3 y") + Held("F9 Esc"));
  EXPECT_EQ(TewkRuns(r), 1);
  for (const char* n : {"M1.txt", "M2.txt", "M3.txt"}) EXPECT_TRUE(box.Exists(std::string("Back up/") + n)) << n;
  fs::remove_all(box.Dir() / "Back up");
  fs::create_directories(box.Dir() / "Back up");
  r = box.Run("grul C:\\WORK,C:\\Back up", Held("m + + + Alt-F3 y") + "@4:Esc " + Held("F9 Esc"));
  EXPECT_EQ(TewkRuns(r), 1);
  EXPECT_TRUE(box.Exists("Back up/M1.txt"));
  EXPECT_TRUE(box.Exists("Back up/M2.txt"));
  EXPECT_FALSE(box.Exists("Back up/M3.txt"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

TEST_F(Grul, RenamesANameWithBlanksInQuotes) {
  RunResult r = Run("C:\\WORK,C:\\Back up", "m F7 \"your\" Space \"file.txt\" Enter");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.commandLog.find("ren \"C:\\Work\\My File.txt\"    \"Your File.txt\" > nul"), std::string::npos)
      << r.commandLog;
  EXPECT_EQ(box.Read("Work/Your File.txt"), "mine");
  EXPECT_FALSE(box.Exists("Work/My File.txt"));
  EXPECT_EQ(Row(4), "Your File.txt|");
}

}  // namespace
