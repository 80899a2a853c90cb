// PELK end to end: run through the interpreter in a scratch directory with scripted keys.
// What a screen shows is read back through the print file: F9, D, Enter and a key print
// the lines from the top row to the bottom row exactly as shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/faults.h"
#include "testing/fixtures.h"
#include "testing/sandbox.h"

namespace {

using suite_testing::ExpectMessage;
using suite_testing::RunResult;
using suite_testing::Sandbox;

// Prints the screen shown at this point, then ends the browser. The keys are held back
// from the key polls that searching (between loads) and printing (after every line) make.
const std::string kPrintScreen = " @99999:F9 D Enter Space @99999:Esc";

std::string Joined(const std::vector<std::string>& lines, const std::string& brk, bool endBreak = true) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() || endBreak ? brk : "");
  return out;
}

std::vector<std::string> Numbered(int count, int width = 0) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string line = "line " + std::to_string(i);
    if (width > 0) line += " " + std::string(static_cast<std::size_t>(width), static_cast<char>('a' + i % 26));
    lines.push_back(line);
  }
  return lines;
}

// The print file as lines, each of which must end with CR LF.
std::vector<std::string> Printed(const Sandbox& box) {
  std::string bytes = box.Read("pelk.prt");
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a printed line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::vector<std::string> Slice(const std::vector<std::string>& lines, int from, int count) {
  return {lines.begin() + from, lines.begin() + std::min<int>(from + count, static_cast<int>(lines.size()))};
}

TEST(Pelk, EveryLineEndShowsTheSameLines) {
  const std::vector<std::string> lines = {"first", "", "third\tafter a tab", "fourth", "last"};
  const std::vector<std::string> shown = {"first", "", "third   after a tab", "fourth", "last"};
  struct Case {
    std::string name, bytes;
  } cases[] = {
      {"CR LF", Joined(lines, "\r\n")},
      {"LF", Joined(lines, "\n")},
      {"CR", Joined(lines, "\r")},
      {"LF CR", Joined(lines, "\n\r")},
      {"no break at the end", Joined(lines, "\r\n", false)},
      {"end-of-file mark and blanks after the text", Joined(lines, "\r\n") + "   \x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("list.txt", c.bytes);
    RunResult r = box.Run("pelk list.txt", "Home" + kPrintScreen);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Printed(box), shown);
    EXPECT_EQ(box.Read("list.txt"), c.bytes);
    EXPECT_FALSE(box.Exists("mode.nol"));
  }
}

TEST(Pelk, WalksDownAndBackUpThroughAFileThreeWindowsLong) {
  // 25 rows: a window of 12,500 bytes; 900 lines of about 50 bytes.
  const auto lines = Numbered(900, 40);
  Sandbox box;
  box.Write("big.txt", Joined(lines, "\r\n"));
  struct Case {
    std::string keys;
    int top;
  } cases[] = {
      {"Down Down Down", 3},
      {"PgDn PgDn Down Up Up", 49},
      {"End", 875},
      {"End Up", 874},
      {"End PgUp PgUp Down", 826},
      {"End Down", 875},
      {"Home Up", 0},
      {"PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn "
       "PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn PgDn",
       875},
      {"End PgUp Home PgDn", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    RunResult r = box.Run("pelk big.txt", c.keys + kPrintScreen);
    EXPECT_EQ(Printed(box), Slice(lines, c.top, 25));
  }
  // Down one line at a time over the whole file, and back up again.
  std::string keys;
  for (int i = 0; i < 875 + 10; ++i) keys += "Down ";
  for (int i = 0; i < 700; ++i) keys += "Up ";
  box.Run("pelk big.txt", keys + kPrintScreen);
  EXPECT_EQ(Printed(box), Slice(lines, 175, 25));
}

TEST(Pelk, LongLinesDoNotStopTheWalk) {
  // A screen of lines over 500 bytes each, a line longer than the window, and a CR in the
  // window's last byte: Down and PgDn still reach the end of the file.
  std::vector<std::string> lines = Numbered(60, 600);
  lines.insert(lines.begin() + 30, "huge " + std::string(20000, 'h'));
  Sandbox box;
  box.Write("long.txt", Joined(lines, "\r\n"));
  auto cut = [](std::vector<std::string> v) {
    for (auto& l : v)
      if (l.size() > 1500) l.resize(1500);
    return v;
  };
  std::string downs;
  for (int i = 0; i < 80; ++i) downs += "Down ";
  box.Run("pelk long.txt", downs + kPrintScreen);
  EXPECT_EQ(Printed(box), cut(Slice(lines, 36, 25)));
  box.Run("pelk long.txt", "PgDn PgDn PgDn PgDn" + kPrintScreen);
  EXPECT_EQ(Printed(box), cut(Slice(lines, 36, 25)));
  box.Run("pelk long.txt", "End PgUp Up" + kPrintScreen);
  EXPECT_EQ(Printed(box), cut(Slice(lines, 10, 25)));

  // The CR of a CR LF on the last byte of the window (12,500 bytes for 25 rows).
  std::vector<std::string> edge = {std::string(12499, 'e')};
  for (int i = 0; i < 40; ++i) edge.push_back("after " + std::to_string(i));
  box.Write("edge.txt", Joined(edge, "\r\n"));
  box.Run("pelk edge.txt", "Down Down" + kPrintScreen);
  EXPECT_EQ(Printed(box), Slice(edge, 2, 25));
}

TEST(Pelk, PrintsALineLongerThanTheWindowWhole) {
  std::vector<std::string> lines = {"before", std::string(30000, 'w') + "end", "after", "last"};
  Sandbox box;
  box.Write("wide.txt", Joined(lines, "\n"));
  box.Run("pelk wide.txt", "Home" + kPrintScreen);
  EXPECT_EQ(Printed(box), (std::vector<std::string>{"before", std::string(1500, 'w'), "after", "last"}));
}

TEST(Pelk, PrintFileBytesAndTheSelection) {
  const auto lines = Numbered(100);
  Sandbox box;
  box.Write("list.txt", Joined(lines, "\n"));
  // A selection from the top of one screen to the bottom of a later one; tabs and the
  // horizontal scroll as shown, lines ended by CR LF.
  box.Run("pelk list.txt", "Down F9 D PgDn Enter Space @99999:Esc");
  EXPECT_EQ(Printed(box), Slice(lines, 1, 50));
  box.Run("pelk list.txt", "Right Right F9 P Enter Space @99999:Esc");
  std::vector<std::string> cut;
  for (const auto& l : Slice(lines, 0, 25)) cut.push_back(l.substr(2));
  EXPECT_EQ(Printed(box), cut);
  // A selection that ends before it starts is refused with a beep and stays open.
  RunResult r = box.Run("pelk list.txt", "PgDn F9 D PgUp Enter PgDn Enter Space @99999:Esc");
  EXPECT_EQ(Printed(box), Slice(lines, 25, 25));
  EXPECT_GE(r.screen.bells, 1);
  // A second selection in the same pass adds to the file without asking again.
  box.Run("pelk list.txt", "F9 D Enter Space @99999:Down F9 Enter Space @99999:Esc");
  auto both = Slice(lines, 0, 25);
  auto second = Slice(lines, 1, 25);
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(Printed(box), both);
  // Esc at "Press any key to begin printing." writes nothing; the new pass replaced the file.
  box.Run("pelk list.txt", "F9 D Enter Esc Esc");
  EXPECT_EQ(box.Read("pelk.prt"), "");
  // Esc at the printer question opens nothing.
  box.Write("pelk.prt", "kept");
  box.Run("pelk list.txt", "F9 Esc Esc");
  EXPECT_EQ(box.Read("pelk.prt"), "kept");
  // Other keys at the question beep.
  r = box.Run("pelk list.txt", "F9 x y d Enter Space @99999:Esc");
  EXPECT_EQ(Printed(box), Slice(lines, 0, 25));
  EXPECT_GE(r.screen.bells, 2);
}

// A print to a full disk, small or larger than the print buffer: the error box with its
// beep, and no print file that looks complete (the one from before stays).
TEST(Pelk, APrintToAFullDiskIsReportedAndLeavesNoPartialFile) {
  std::vector<std::string> wide;
  for (int i = 0; i < 4000; ++i) wide.push_back("row " + std::to_string(i) + " " + std::string(70, 'x'));
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* keys;
  } cases[] = {
      {"1 KB", Numbered(30), "F9 D Enter Space @99999:Space @99999:Esc"},
      {"300 KB", wide, "F9 D End Enter Space @99999:Space @99999:Esc"},
  };
  for (const Case& c : cases) {
    for (long after : {0L, 100L}) {
      SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(after));
      Sandbox box;
      box.Write("list.txt", Joined(c.lines, "\r\n"));
      box.Write("pelk.prt", "older");
      ASSERT_TRUE(box.FailWrites(after));
      RunResult r = box.Run("pelk list.txt", c.keys);
      EXPECT_GE(r.screen.bells, 1);
      EXPECT_EQ(box.Read("pelk.prt"), "older");
      EXPECT_EQ(box.Entries(), (std::vector<std::string>{"list.txt", "pelk.prt"}));
    }
  }
}

// A print file marked read-only is kept, whoever runs the browser.
TEST(Pelk, AReadOnlyPrintFileIsKept) {
  for (bool unprivileged : {false, true}) {
    SCOPED_TRACE(unprivileged ? "unprivileged" : "as the tests run");
    Sandbox box;
    box.Write("list.txt", Joined(Numbered(30), "\r\n"));
    box.Write("pelk.prt", "kept");
    std::filesystem::permissions(box.Dir() / "pelk.prt", std::filesystem::perms::owner_read);
    if (unprivileged) {
      if (!box.RunUnprivileged()) GTEST_SKIP() << "no unprivileged user can reach the programs";
    }
    RunResult r = box.Run("pelk list.txt", "F9 D Enter Space Esc");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.screen.RowText(5).substr(0, 26), "    Path/File access error");
    std::filesystem::permissions(box.Dir() / "pelk.prt", std::filesystem::perms::owner_all);
    EXPECT_EQ(box.Read("pelk.prt"), "kept");
  }
}

TEST(Pelk, APrintFileThatCannotBeWrittenIsReported) {
  Sandbox box;
  box.Write("list.txt", Joined(Numbered(30), "\r\n"));
  box.Write("pelk.prt/in-the-way", "");  // a directory where the print file would go
  RunResult r = box.Run("pelk list.txt", "F9 D Space Enter Space Esc");
  EXPECT_EQ(r.status, 0);
  EXPECT_GE(r.screen.bells, 1);
  EXPECT_TRUE(std::filesystem::is_directory(box.Dir() / "pelk.prt"));
}

TEST(Pelk, Search) {
  std::vector<std::string> lines = Numbered(400);
  lines[300] = "the Needle is here";
  lines[350] = "another needle";
  lines[10] = "first needle";
  Sandbox box;
  box.Write("hay.txt", Joined(lines, "\r\n"));
  struct Case {
    std::string name, keys;
    int top;
    int bellsAtLeast;
  } cases[] = {
      {"found, off the screen: its line comes to the top", "PgDn F5 \"needle\" Enter", 300, 0},
      {"found on the screen: the screen stays", "F5 \"needle\" Enter", 0, 0},
      {"F3 finds the next one", "PgDn F5 \"needle\" Enter F3", 350, 0},
      {"wraps around to the file's start with a beep", "End F5 \"needle\" Enter", 10, 1},
      {"not found: the screen comes back", "PgDn F5 \"nowhere\" Enter @99999:Space", 25, 1},
      {"case-sensitive with /c", "PgDn F5 \"Needle/c\" Enter", 300, 0},
      {"case-sensitive misses", "PgDn F5 \"NEEDLE /C\" Enter @99999:Space", 25, 1},
      {"F3 without a text opens the entry", "PgDn F3 \"another\" Enter", 350, 0},
      {"Esc in the entry searches nothing", "PgDn F5 \"another\" Esc", 25, 0},
      {"F3 after scrolling the hit off the top searches from the new top", "PgDn F5 \"needle\" Enter Down F3", 350, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = box.Run("pelk hay.txt", c.keys + kPrintScreen);
    EXPECT_EQ(Printed(box), Slice(lines, c.top, 25));
    EXPECT_GE(r.screen.bells, c.bellsAtLeast);
  }
}

TEST(Pelk, AHitBeyondTheScreensWidthScrollsItIntoView) {
  // The hit at column 151 of its line, 6 characters long, on an 80-column screen: the
  // rows are cut by 6 + 151 - 80 - 1 = 76 columns, which printing keeps.
  std::vector<std::string> lines = Numbered(100, 200);
  lines[60] = std::string(150, '.') + "target" + std::string(20, '.');
  Sandbox box;
  box.Write("wide.txt", Joined(lines, "\r\n"));
  box.Run("pelk wide.txt", "F5 \"target\" Enter" + kPrintScreen);
  std::vector<std::string> want;
  for (const auto& l : Slice(lines, 60, 25)) want.push_back(l.size() > 76 ? l.substr(76) : "");
  EXPECT_EQ(Printed(box), want);
}

TEST(Pelk, SearchOptionsAndTheCommandLine) {
  std::vector<std::string> lines = Numbered(300);
  lines[100] = "abc without blanks";
  lines[200] = "xabc  two blanks follow";
  lines[250] = "spread a b\tc over blanks";
  lines[280] = "x y and <angle> \"quoted\"";
  std::vector<std::string> shown = lines;
  shown[250] = "spread a b      c over blanks";
  Sandbox box;
  box.Write("opts.txt", Joined(lines, "\r\n"));
  struct Case {
    std::string command, keys;
    int top;
  } cases[] = {
      {"pelk opts.txt", "F5 \"abc  /S\" Enter", 200},
      {"pelk opts.txt", "F5 \"abc /N\" Enter F3 F3", 250},
      // After a hit that passed over blanks the next search still looks for the text.
      {"pelk opts.txt", "F5 \"abc /N\" Enter F3 F3 F3", 100},
      {"pelk opts.txt /~Tabc  t/~T", "", 200},
      {"pelk opts.txt /~Tabc/~T /~L1500/~L", "", 200},
      {"pelk opts.txt /~Tabc/~T /~L99999/~L", "", 100},
      {"pelk opts.txt /~Tx\xBDy/~T", "", 280},
      {"pelk opts.txt /~T\xBC" "angle\xBE/~T", "", 280},
      {"pelk opts.txt /~T\xBFquoted\xBF/~T", "", 280},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " / " + c.keys);
    box.Run(c.command, c.keys + kPrintScreen);
    EXPECT_EQ(Printed(box), Slice(shown, c.top, 25));
  }
}

TEST(Pelk, ASearchLocationOutsideAFileLargerThanTheWindowStartsWithinIt) {
  // Larger than the window's buffer, so that the search loads its own from the location.
  std::vector<std::string> lines = Numbered(2000);
  lines[100] = "abc once";
  Sandbox box;
  box.Write("big.txt", Joined(lines, "\r\n"));
  ASSERT_GT(box.Read("big.txt").size(), 12500u);
  for (const char* location : {"2147483647", "99999999", "-2147483647", "0"}) {
    SCOPED_TRACE(location);
    box.Run(std::string("pelk big.txt /~Tabc/~T /~L") + location + "/~L", kPrintScreen);
    EXPECT_EQ(Printed(box), Slice(lines, 100, 25));
  }
}

TEST(Pelk, BinaryPassesAndF1) {
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>('A' + i % 26);
  bytes += "\r\nend";
  Sandbox box;
  box.Write("bin.dat", bytes);
  auto chunks = [&](int width, int from, int count) {
    std::vector<std::string> out;
    for (int i = from; i < from + count && static_cast<std::size_t>(i * width) < bytes.size(); ++i)
      out.push_back(bytes.substr(static_cast<std::size_t>(i * width), static_cast<std::size_t>(width)));
    return out;
  };
  box.Run("pelk bin.dat /b", "Home" + kPrintScreen);
  EXPECT_EQ(Printed(box), chunks(80, 0, 25));
  box.Run("pelk bin.dat /B50", "Down Down PgDn" + kPrintScreen);
  EXPECT_EQ(Printed(box), chunks(50, 27, 25));
  // The last line holds the file's CR LF as it stands.
  box.Run("pelk bin.dat /b40", "End" + kPrintScreen);
  std::string want;
  for (const auto& chunk : chunks(40, 51, 25)) want += chunk + "\r\n";
  EXPECT_EQ(box.Read("pelk.prt"), want);
  // A hit in a binary pass brings its line to the top.
  box.Run("pelk bin.dat /b", "F5 \"end\" Enter" + kPrintScreen);
  EXPECT_EQ(box.Read("pelk.prt"), bytes.substr(37 * 80) + "\r\n");
  // F1 ends the text pass; the next one is binary, and F1 again comes back to text.
  box.Run("pelk bin.dat", "F1" + kPrintScreen);
  EXPECT_EQ(Printed(box), chunks(80, 0, 25));
  box.Run("pelk bin.dat /b", "F1 End" + kPrintScreen);
  EXPECT_EQ(Printed(box), (std::vector<std::string>{bytes.substr(0, 1500), "end"}));
  // With /B, a search text of the command line is dropped after the binary pass.
  box.Run("pelk bin.dat /b /~Tend/~T", "F1" + kPrintScreen);
  EXPECT_EQ(Printed(box), (std::vector<std::string>{bytes.substr(0, 1500), "end"}));
}

TEST(Pelk, ScreenProbeSetsTheSize) {
  const auto lines = Numbered(200);
  Sandbox box;
  box.Write("list.txt", Joined(lines, "\r\n"));
  box.SetEnv("DOS_SCREEN_SIZE", "100x40");
  RunResult r = box.Run("pelk list.txt", "PgDn" + kPrintScreen);
  EXPECT_EQ(Printed(box), Slice(lines, 40, 40));
  EXPECT_NE(r.commandLog.find("mode con > mode.nol"), std::string::npos);
  EXPECT_FALSE(box.Exists("mode.nol"));
  // The end screen: cleared, the cursor at row 6, column 1.
  EXPECT_EQ(r.screen.columns, 100);
  for (int row = 1; row <= r.screen.rows; ++row) EXPECT_EQ(r.screen.RowText(row), std::string(100, ' '));
  EXPECT_EQ(r.screen.cursorRow, 6);
  EXPECT_EQ(r.screen.cursorColumn, 1);
}

TEST(Pelk, ScreenProbeReportsAreClampedAndMayBeMissing) {
  // An interpreter of our own writes the report that "mode con > mode.nol" asks for.
  const auto lines = Numbered(300);
  struct Case {
    std::string report;
    int rows;
    std::string screen = "80x25";
  } cases[] = {
      {"Status for device CON:\r\n----------------------\r\nColumns=132\r\nLines=60\r\n", 50},
      {"COLUMNS: 90\r\nLINES: 30\r\n", 30},
      {"Columns=100\r\nLines=10\r\n", 25},
      {"", 25},
      // Without a report, or without its lines, the screen's own size stands in.
      {"", 40, "100x40"},
      {"Columns=100\r\n", 35, "100x35"},
      {"Lines=30\r\n", 30, "100x35"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report + " on " + c.screen);
    Sandbox box;
    box.SetEnv("DOS_SCREEN_SIZE", c.screen);
    box.Write("list.txt", Joined(lines, "\r\n"));
    box.Write("report.txt", c.report);
    box.Write("probe.sh", "#!/bin/sh\ncase \"$*\" in *mode.nol*) cat report.txt > mode.nol ;; esac\n");
    std::filesystem::permissions(box.Dir() / "probe.sh", std::filesystem::perms::owner_all);
    box.SetEnv("COMSPEC", (box.Dir() / "probe.sh").string());
    box.Run("pelk list.txt", "PgDn" + kPrintScreen);
    EXPECT_EQ(Printed(box), Slice(lines, c.rows, c.rows));
    EXPECT_FALSE(box.Exists("mode.nol"));
  }
}

// A termination signal while the screen is probed ends the browser and takes the probe's
// report away.
TEST(Pelk, ASignalDuringTheScreenProbeLeavesNoReport) {
  Sandbox box;
  box.Write("list.txt", Joined(Numbered(30), "\r\n"));
  box.Write("probe.sh",
            "#!/bin/sh\ncase \"$*\" in *mode.nol*) printf 'Columns=80\\r\\nLines=25\\r\\n' > mode.nol;"
            " kill -TERM $PPID; sleep 0.2 ;; esac\n");
  std::filesystem::permissions(box.Dir() / "probe.sh", std::filesystem::perms::owner_all);
  box.SetEnv("COMSPEC", (box.Dir() / "probe.sh").string());
  RunResult r = box.Run("pelk list.txt", "Esc");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(box.Exists("mode.nol"));
}

TEST(Pelk, TheInteractiveInterpreterOnF6) {
  Sandbox box;
  box.Write("list.txt", Joined(Numbered(30), "\r\n"));
  RunResult r = box.Run("pelk list.txt", "F6 \"echo inside\" Enter \"exit\" Enter Down" + kPrintScreen);
  EXPECT_NE(r.commandLog.find("echo inside"), std::string::npos);
  EXPECT_EQ(Printed(box), Slice(Numbered(30), 1, 25));
}

TEST(Pelk, CommandLineAndFileErrors) {
  Sandbox box;
  box.Write("list.txt", "some text\r\n");
  box.Write("blank.txt", "text first" + std::string(6000, ' ') + "\r\n");
  box.Write("empty.txt", "");
  struct Case {
    std::string command, message;
  } cases[] = {
      {"pelk list.txt /~Tabc", "Search text end position not specified"},
      {"pelk list.txt /~Tabc/~T /~L5", "Search location end position not specified"},
      {"pelk list.txt extra", "Invalid filename: List.txt"},
      {"pelk toolongname.txt", "Toolon~1.txt not found"},
      
      {"pelk list.txt /b123456", "Invalid filename: List.txt"},
      {"pelk list.txt /b2", "Line width must be from 4 to (12,500 / screensize) bytes"},
      {"pelk list.txt /b600", "Line width must be from 4 to (12,500 / screensize) bytes"},
      {"pelk *.txt", "Invalid filename: *.txt"},
      {"pelk missing.txt", "Missing.txt not found"},
      {"pelk empty.txt", "Empty.txt not found"},
      {"pelk blank.txt", "Blank.txt not a valid ASCII file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    RunResult r = box.Run(c.command, "Esc");
    ExpectMessage(r, c.message);
    EXPECT_GE(r.screen.bells, 1);
  }
  EXPECT_FALSE(box.Exists("missing.txt"));
  EXPECT_EQ(box.Read("empty.txt"), "");
}

// A named pipe would wait for its other end and a device name would start the printer:
// neither is a file to browse.
TEST(Pelk, APipeOrADeviceIsNoFileToBrowse) {
  const struct {
    std::string name, message;
  } cases[] = {
      {"pipe.txt", "Pipe.txt not found"},
      {"lpt1", "Lpt1 not found"},
      {"prn", "Prn not found"},
      {"lpt1.txt", "Lpt1.txt not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.SetEnv("DOS_PRINTER", (box.Dir() / "printed").string());
    suite_testing::NamedPipe pipe(box.Dir() / "pipe.txt");
    RunResult r = box.Run("pelk " + c.name, "Esc");
    EXPECT_EQ(r.status, 1);
    ExpectMessage(r, c.message);
    EXPECT_TRUE(pipe.StillThere());
    EXPECT_EQ(box.Entries(), std::vector<std::string>{"pipe.txt"});
  }
}

TEST(Pelk, UsageScreen) {
  Sandbox box;
  RunResult r = box.Run("pelk", "");
  const std::vector<std::string> want = {
      "    Usage:  PELK  filename  [/Bnnn]",
      "    Usage:  PELK  filename  [/~Tsearchtext/~T]",
      "    Usage:  PELK  filename  [/~Lsearchloc./~L]",
      "",
      "    If '/B' specified, browse 'filename' in binary mode",
      "    If '/B' specified, default line width=80 characters",
      "                       ('nnn' = optional line width)",
      "    If '/~T.../~T' specified, find 'searchtext' in file",
      "    If '/~L.../~L' specified, begin search at 'searchloc'",
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    std::string row = r.screen.RowText(static_cast<int>(5 + i));
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, want[i]) << "row " << 5 + i;
  }
}

TEST(Pelk, TooLittleMemoryForTheWindow) {
  Sandbox box;
  box.Write("list.txt", "short file\r\n");
  box.SetEnv("DOS_FREEMEM", "14000");
  RunResult r = box.Run("pelk list.txt", "Esc");
  ExpectMessage(r, "Not enough memory to load data");
}

TEST(Pelk, FlobsResultOpensInTheBrowser) {
  Sandbox box;
  box.Write("list.txt", "apple\r\nAPPLE\r\nbanana\r\ncherry\r\n");
  box.Run("flob list.txt 0", "F9 D Enter Space @99999:Esc");
  EXPECT_EQ(Printed(box), (std::vector<std::string>{"apple", "banana", "cherry"}));
}

}  // namespace
