// The directory manager's file commands end to end: run through the interpreter in a
// sandbox whose C:\ is the sandbox, with scripted keys, the interpreter's log of every
// command line, and stub outside programs that record their words. The panes are read
// back through the report F9 writes.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dir/tavo/tests/held_keys.h"
#include "testing/sandbox.h"

namespace {

namespace fs = std::filesystem;
using suite_testing::RunResult;
using suite_testing::Sandbox;

class TavoFiles : public ::testing::Test {
 protected:
  Sandbox box;
  void SetUp() override {
    box.SetEnv("DOS_C", box.Dir().string());
    const std::string stub = (box.Dir() / ".stub").string();
    box.Write(".stub", "#!/bin/sh\necho \"$*\" >> " + (box.Dir() / ".outside.log").string() + "\n");
    fs::permissions(stub, fs::perms::owner_all);
    for (const char* program : {"view", "diff", "zorb", "hasklet", "drimo", "fenwip"}) {
      std::string setting = "DOS_" + std::string(program);
      for (char& c : setting) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      box.SetEnv(setting, stub + " " + program);
    }
  }
  void File(const std::string& name, const std::string& bytes, int day = 1, int hour = 10) {
    box.Write(name, bytes);
    std::tm tm{};
    tm.tm_year = 124;
    tm.tm_mon = 4;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    utimbuf times{};
    times.actime = times.modtime = std::mktime(&tm);
    utime((box.Dir() / name).c_str(), &times);
  }
  RunResult Tavo(const std::string& args, const std::string& keys) {
    return box.Run("tavo9x " + args, Held(keys + " F9 Esc"));
  }
  // The command lines the run gave the interpreter, without the screen probe and listings.
  static std::vector<std::string> Commands(const RunResult& r) {
    std::vector<std::string> out;
    std::istringstream in(r.commandLog);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("tavo", 0) == 0 || line == "mode con > mode.nol" || line.rfind("dir C:\\", 0) == 0) continue;
      out.push_back(line);
    }
    return out;
  }
  std::string Outside() const { return box.Read(".outside.log"); }
  // The rows of the report: "source|target" names, with "*" before the newer side.
  std::vector<std::string> Panes() const {
    std::vector<std::string> rows;
    std::istringstream in(box.Read("tavo.prt"));
    std::string line;
    for (int n = 0; std::getline(in, line); ++n) {
      if (n < 2 || line.size() < 127) continue;
      auto side = [&](std::size_t mark, std::size_t from) {
        std::string name = line.substr(from, 37);
        name.erase(name.find_last_not_of(' ') + 1);
        return (line[mark] == static_cast<char>(254) ? "*" : "") + name;
      };
      rows.push_back(side(0, 1) + "|" + side(64, 65));
    }
    return rows;
  }
};

TEST_F(TavoFiles, EveryCommandLineByteForByte) {
  File("A/Newer.txt", "new");
  File("B/Newer.txt", "old", 1, 9);
  File("A/Long file name.txt", "long");
  File("A/Photo.jpg", "jpg");
  File("A/Notes.txt", "notes");
  File("A/X.p", "p");
  File("A/X.jp", "jp");
  const std::string ab = "C:\\A C:\\B";
  struct Case {
    std::string keys;
    std::vector<std::string> commands;
    std::string outside;
  } cases[] = {
      {"F3 y", {"copy \"C:\\A\\Long file name.txt\"     \"C:\\B\\Long file name.txt\" > nul"}, ""},
      {"Down F5 y", {"move \"C:\\A\\Newer.txt\"     \"C:\\B\\Newer.txt\" > nul"}, ""},
      {"F8 y", {"del \"C:\\A\\Long file name.txt\" > nul"}, ""},
      {"Alt-F4", {"view C:\\A\\Longfi~1.txt"}, "view " + (box.Dir() / "A/Long file name.txt").string() + "\n"},
      {"Down F10", {"diff C:\\A\\Newer.txt C:\\B\\Newer.txt"}, ""},
      {"Down Ctrl-T", {"zorb C:\\A\\Newer.txt C:\\B\\Newer.txt > tavo.prt", "hasklet tavo.prt"}, ""},
      {"p F4", {"fenwip C:\\A\\Photo.jpg", "mode co80,25"}, "fenwip " + (box.Dir() / "A/Photo.jpg").string() + "\n"},
      {"n n F4 Esc", {"pelk C:\\A\\Notes.txt"}, ""},
      {"x F4 Esc", {"pelk C:\\A\\X.jp"}, ""},
      {"x Down F4 Esc", {"pelk C:\\A\\X.p"}, ""},
      {"Alt-F9", {"drimo tavo.prt > nul"}, ""},
      {"Alt-F10", {"diff C:\\A\\Longfi~1.txt C:\\B\\Longfi~1.txt", "diff C:\\A\\Newer.txt C:\\B\\Newer.txt",
                   "diff C:\\A\\Notes.txt C:\\B\\Notes.txt", "diff C:\\A\\Photo.jpg C:\\B\\Photo.jpg",
                   "diff C:\\A\\X.jp C:\\B\\X.jp", "diff C:\\A\\X.p C:\\B\\X.p"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Sandbox& b = box;
    fs::remove(b.Dir() / ".outside.log");
    File("A/Newer.txt", "new");
    File("B/Newer.txt", "old", 1, 9);
    File("A/Long file name.txt", "long");
    fs::remove(b.Dir() / "B/Long file name.txt");
    RunResult r = Tavo(ab, c.keys);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> commands = Commands(r);
    // Every pelk run probes the screen itself.
    std::erase(commands, "mode con > mode.nol");
    EXPECT_EQ(commands, c.commands);
    if (!c.outside.empty()) {
      EXPECT_EQ(Outside().substr(0, c.outside.size()), c.outside);
    }
  }
  // The rename asks the interpreter first whether the name is free.
  RunResult r = Tavo(ab, "n n F7 \"my\" Space \"notes.txt\" Enter");
  std::vector<std::string> commands = Commands(r);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], "dir \"C:\\A\\My Notes.txt\" > dsrc.dir");
  EXPECT_EQ(commands[1], "ren \"C:\\A\\Notes.txt\"    \"My Notes.txt\" > nul");
  EXPECT_TRUE(box.Exists("A/My Notes.txt"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

TEST_F(TavoFiles, CopyMoveAndDeleteOneFileAsking) {
  struct Case {
    std::string args, keys;
    std::vector<std::string> panes;
    bool inA, inB;
  } cases[] = {
      {"C:\\A C:\\B", "F3 y", {"One.txt|One.txt"}, true, true},
      {"C:\\A C:\\B", "F3 Y", {"One.txt|One.txt"}, true, true},
      {"C:\\A C:\\B", "F3 n", {"One.txt|"}, true, false},
      {"C:\\A C:\\B", "F3 Esc", {"One.txt|"}, true, false},
      {"C:\\A C:\\B", "F3 x N", {"One.txt|"}, true, false},
      {"C:\\A C:\\B /P", "F3", {"One.txt|One.txt"}, true, true},
      {"C:\\A C:\\B", "F5 y", {"|One.txt"}, false, true},
      {"C:\\A C:\\B /P", "F5", {"|One.txt"}, false, true},
      {"C:\\A C:\\B", "F8 y", {"|"}, false, false},
      {"C:\\A C:\\B", "F8 n", {"One.txt|"}, true, false},
      {"C:\\A C:\\B /P", "F8", {"|"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " " + c.keys);
    fs::remove_all(box.Dir() / "A");
    fs::remove_all(box.Dir() / "B");
    File("A/One.txt", "one");
    fs::create_directories(box.Dir() / "B");
    RunResult r = Tavo(c.args, c.keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Panes(), c.panes);
    EXPECT_EQ(box.Exists("A/One.txt"), c.inA);
    EXPECT_EQ(box.Exists("B/One.txt"), c.inB);
    if (c.inB) {
      EXPECT_EQ(box.Read("B/One.txt"), "one");
    }
  }
}

TEST_F(TavoFiles, SeveralFilesNewerMarkedAndStoppedByEsc) {
  auto fixture = [&] {
    fs::remove_all(box.Dir() / "A");
    fs::remove_all(box.Dir() / "B");
    File("A/A1.txt", "a1", 2, 10);  // newer
    File("B/A1.txt", "b1", 1, 10);
    File("A/A2.txt", "a2", 1, 9);  // an hour older
    File("B/A2.txt", "b2", 1, 10);
    File("A/A3.txt", "a3", 1, 11);  // an hour newer
    File("B/A3.txt", "b3", 1, 10);
    File("A/A4.txt", "a4", 1, 10);  // on the source only
    File("A/A5.txt", "a5", 1, 10);  // the same stamp and size
    File("B/A5.txt", "b5", 1, 10);
  };
  struct Case {
    std::string keys;
    std::vector<std::string> copied;
  } cases[] = {
      {"Alt-F3 y", {"A1.txt", "A3.txt", "A4.txt"}},
      {"Alt-F3 n", {}},
      {"Ctrl-F1 Alt-F3 y", {"A1.txt", "A4.txt"}},
      // While rows are marked F3 copies the marked ones.
      {"Down + + F3 y", {"A2.txt", "A3.txt"}},
      {"Down + Alt-F3 y", {"A2.txt"}},
      // Esc at the second poll: the first two rows are done.
      {"Alt-F3 y @2:Esc", {"A1.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fixture();
    std::string keys = Held(c.keys);
    if (c.keys.find("@2:") != std::string::npos) keys = Held("Alt-F3 y") + "@2:Esc ";
    RunResult r = box.Run("tavo9x C:\\A C:\\B", keys + Held("F9 Esc"));
    EXPECT_EQ(r.status, 0);
    for (const char* name : {"A1.txt", "A2.txt", "A3.txt", "A4.txt", "A5.txt"}) {
      const bool copied = std::find(c.copied.begin(), c.copied.end(), name) != c.copied.end();
      const std::string in = box.Read("B/" + std::string(name));
      EXPECT_EQ(in == "a" + std::string(1, name[1]), copied) << name << " holds " << in;
    }
  }

  // Moving every newer file: the moved files show on the target side only.
  fixture();
  Tavo("C:\\A C:\\B", "Alt-F5 y");
  EXPECT_EQ(Panes(), (std::vector<std::string>{"|A1.txt", "A2.txt|*A2.txt", "|A3.txt", "|A4.txt", "A5.txt|A5.txt"}));
  // Deleting with three rows marked asks with the count and deletes only those.
  fixture();
  RunResult r = Tavo("C:\\A C:\\B", "+ + + F8 y");
  EXPECT_EQ(Panes(), (std::vector<std::string>{"|A1.txt", "|A2.txt", "|A3.txt", "A4.txt|", "A5.txt|A5.txt"}));
  // Deleting all files of the view under /N leaves the paired ones.
  fixture();
  Tavo("C:\\A C:\\B /N", "Alt-F8 y F1 F1");
  EXPECT_FALSE(box.Exists("A/A4.txt"));
  EXPECT_TRUE(box.Exists("A/A1.txt"));
  EXPECT_TRUE(box.Exists("A/A5.txt"));
}

TEST_F(TavoFiles, RenameChecksTheNewName) {
  // The field holds the old name; Del clears what the typed name leaves of it.
  const std::string clear = " Del Del Del Del Del Del Del Del Del Del Del Del";
  struct Case {
    std::string keys;
    std::string shown;  // the first row's source name afterwards
    std::vector<std::string> files;
  } cases[] = {
      {"F7 \"my\" Space \"notes.txt\" Enter", "My Notes.txt", {"My Notes.txt", "Other.txt"}},
      {"F7 \"ALPHA.TXT\" Enter", "Alpha.txt", {"Alpha.txt", "Other.txt"}},
      {"F7 \"name.\"" + clear + " Enter", "Name", {"Name", "Other.txt"}},
      {"F7 \"(big)-deal.TXT\"" + clear + " Enter", "(Big)-Deal.txt", {"(Big)-Deal.txt", "Other.txt"}},
      {"F7 \"a*b.txt\" Enter Esc", "Alpha.txt", {"Alpha.txt", "Other.txt"}},
      {"F7 \"other.txt\" Enter Esc", "Alpha.txt", {"Alpha.txt", "Other.txt"}},
      {"F7 \"x.t\\\" >notes \\\"\\\"\" Enter Esc", "Alpha.txt", {"Alpha.txt", "Other.txt"}},
      {"F7" + clear + " Enter Esc", "Alpha.txt", {"Alpha.txt", "Other.txt"}},
      {"F7 Esc", "Alpha.txt", {"Alpha.txt", "Other.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fs::remove_all(box.Dir() / "A");
    File("A/Alpha.txt", "alpha");
    File("A/Other.txt", "other");
    RunResult r = Tavo("C:\\A", c.keys);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(box.Dir() / "A")) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
    std::vector<std::string> panes = Panes();
    ASSERT_FALSE(panes.empty());
    // The directory is compared with itself: both sides show the new name.
    EXPECT_EQ(panes[0], c.shown + "|" + c.shown);
    EXPECT_FALSE(box.Exists("notes"));
    EXPECT_FALSE(box.Exists("dsrc.dir"));
  }
}

// The name of an empty file is taken too: the rename is refused with the beep before any
// "ren" is run, and both files stay as they were.
TEST_F(TavoFiles, RenameRefusesTheNameOfAnEmptyFile) {
  File("A/Alpha.txt", "alpha");
  File("A/Empty.txt", "");
  RunResult r = Tavo("C:\\A", "F7 \"empty.txt\" Enter Esc");
  EXPECT_EQ(r.status, 0);
  for (const std::string& line : Commands(r)) EXPECT_NE(line.rfind("ren ", 0), 0u) << line;
  EXPECT_GE(r.screen.bells, 1);
  EXPECT_EQ(box.Read("A/Alpha.txt"), "alpha");
  EXPECT_TRUE(box.Exists("A/Empty.txt"));
  EXPECT_FALSE(box.Exists("dsrc.dir"));
}

TEST_F(TavoFiles, TheReportShowsTheViewSideBySide) {
  File("A/Pair.txt", "newer", 2, 14);
  File("B/Pair.txt", "older", 1, 9);
  File("A/Big.iso", std::string(10, 'x'));
  File("B/Only.txt", "x");
  fs::create_directories(box.Dir() / "A/Sub");
  Tavo("C:\\A C:\\B", "");
  const std::string bytes = box.Read("tavo.prt");
  auto line = [](const std::string& left, const std::string& right) {
    std::string l = left, r = right;
    l.resize(64, ' ');
    r.resize(63, ' ');
    return l + r + "\r\n";
  };
  auto file = [](const std::string& name, const std::string& size, const std::string& date, const std::string& time) {
    std::string n = name;
    n.resize(37, ' ');
    return n + std::string(10 - size.size(), ' ') + size + " " + date + " " + time;
  };
  const std::string expected =
      line(" Source: C:\\A", " Target: C:\\B") +
      line(" " + std::string(62, '-'), " " + std::string(62, '-')) +
      line(" " + file("Big.iso", "10", "05/01/24", "10:00"), "") +
      line("", " " + file("Only.txt", "1", "05/01/24", "10:00")) +
      line(std::string(1, static_cast<char>(254)) + file("Pair.txt", "5", "05/02/24", "14:00"),
           " " + file("Pair.txt", "5", "05/01/24", " 9:00")) +
      line(" Sub          <DIR>", "");
  EXPECT_EQ(bytes, expected);
}

TEST_F(TavoFiles, ACommandThatTookNoEffectKeepsItsRow) {
  // Names long enough that a copy's line passes what the interpreter takes.
  const std::string far1 = "Abcdefgh", far2 = "Ijklmnop", name43 = "Forty-three characters" + std::string(17, 'x') + ".txt";
  File(far1 + "/" + name43, "deep");
  fs::create_directories(box.Dir() / far2);
  File("A/Protected.txt", "new", 2);
  File("B/Protected.txt", "old", 1);
  fs::permissions(box.Dir() / "B/Protected.txt", fs::perms::owner_read);
  File("A/" + std::string(50, 'n') + ".txt", "fifty");
  struct Case {
    std::string args, keys, row;
  } cases[] = {
      {"C:\\A C:\\B", "p F3 y Space", "*Protected.txt|Protected.txt"},
      {"C:\\A C:\\B", "n F3 y Space", "Nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn|"},
      {"C:\\" + far1 + " C:\\" + far2, "F3 y Space", "Forty-Three Characters" + std::string(15, 'x') + "|"},
      {"C:\\A", "p F3 y Space", "Protected.txt|Protected.txt"},
      {"C:\\A C:\\B", "p F5 y Space", "*Protected.txt|Protected.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " " + c.keys);
    RunResult r = Tavo(c.args, c.keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.screen.bells, 1);
    std::vector<std::string> panes = Panes();
    EXPECT_NE(std::find(panes.begin(), panes.end(), c.row), panes.end()) << (panes.empty() ? "" : panes[0]);
  }
  EXPECT_EQ(box.Read("B/Protected.txt"), "old");
  EXPECT_TRUE(box.Exists("A/Protected.txt"));

  // Alt-F3 then Alt-F8: the refused copy is reported and shown without a copy beside it.
  File("C/Protected.txt", "new", 2);
  File("C/Fine.txt", "fine", 2);
  File("D/Protected.txt", "old", 1);
  fs::permissions(box.Dir() / "D/Protected.txt", fs::perms::owner_read);
  // A cut name starts no outside program: its 8.3 form could name another file.
  fs::remove(box.Dir() / ".outside.log");
  RunResult r = Tavo("C:\\A C:\\B", "n Alt-F4");
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(Outside(), "");
  r = Tavo("C:\\C C:\\D", "Alt-F3 y Space");
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(Panes(), (std::vector<std::string>{"Fine.txt|Fine.txt", "*Protected.txt|Protected.txt"}));
  // A directory compared with itself: deleting a file empties both sides of its row.
  Tavo("C:\\C", "F8 y");
  EXPECT_EQ(Panes(), (std::vector<std::string>{"Protected.txt|Protected.txt"}));
  EXPECT_FALSE(box.Exists("C/Fine.txt"));
}

TEST_F(TavoFiles, CommandsNameTheFileItself) {
  File("A/README.md", "readme");
  File("A/longfilename1.txt", "first");
  File("A/longfilename2.txt", "second");
  fs::create_directories(box.Dir() / "E");
  // The copy keeps the file's own name, not the one the pane shows.
  Tavo("C:\\A C:\\E", "r F3 y");
  EXPECT_EQ(box.Read("E/README.md"), "readme");
  EXPECT_FALSE(fs::exists(box.Dir() / "E/Readme.md"));
  // Two long names sharing six characters: the one under the cursor is shown.
  Tavo("C:\\A C:\\E", "Down Alt-F4");
  EXPECT_EQ(Outside(), "view " + (box.Dir() / "A/longfilename2.txt").string() + "\n");

  // A report that cannot be written is reported, and nothing is printed.
  fs::remove(box.Dir() / "tavo.prt");
  fs::create_directories(box.Dir() / "tavo.prt");
  fs::remove(box.Dir() / ".outside.log");
  RunResult r = box.Run("tavo9x C:\\A C:\\E", Held("Alt-F9 Space Esc"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.screen.bells, 1);
  EXPECT_EQ(Outside(), "");
}

TEST_F(TavoFiles, TheDosEditionQuotesNothingAndShowsNoPictures) {
  File("A/X.txt", "x");
  File("A/My File.txt", "mine");
  File("A/My", "my");
  File("A/Photo.jpg", "jpg");
  fs::create_directories(box.Dir() / "B");
  RunResult r = box.Run("tavo5x C:\\A C:\\B", Held("x F3 y p F4 m Down F8 y Space F7 \"a\" Space \"b\" Enter Esc F9 Esc"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Commands(r), (std::vector<std::string>{"copy C:\\A\\X.txt     C:\\B\\X.txt > nul"}));
  EXPECT_EQ(Outside(), "");
  // A path with a blank gets no command: the interpreter would take its words apart.
  EXPECT_EQ(r.screen.bells, 2);
  EXPECT_EQ(box.Read("A/My"), "my");
  EXPECT_EQ(box.Read("A/My File.txt"), "mine");
  EXPECT_EQ(box.Read("B/X.txt"), "x");
  EXPECT_EQ(Panes()[0], "My|");

  // Its usage screen has the length of the other edition's.
  r = box.Run("tavo5x");
  EXPECT_EQ(r.screen.RowText(4).substr(0, 60), "    Usage:  TAVO5X  source  dest  [/Espec]  [/Espec...]     ");
  EXPECT_EQ(r.screen.RowText(9).substr(0, 60), "    Usage:  TAVO5X  source  dest  [/Espec]  [/Espec...] /N  ");
}

}  // namespace
