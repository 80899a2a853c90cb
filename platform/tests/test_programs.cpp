// Program start and end: the command tail, starting the interpreter, the session shared
// by a program and the one it starts, the headless print; the clock and the settings.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/process.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "testing/headless.h"

namespace fs = std::filesystem;

namespace {

using suite_testing::HeadlessTest;

// A fresh directory, removed with the object.
class TempDir {
 public:
  // mkdtemp fills in the six X's inside the buffer it is given, so the pattern is a string of its
  // own and is passed through data(). The path is copied into path_ before that string goes out of
  // scope.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "platprog-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The overload taking an error code reports a failed removal instead of throwing; an exception
    // leaving a destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Two copies would name one directory, and the first to be destroyed would delete it under the
  // other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, because the iterator of a failed stream
// equals the end iterator. The polling loop for the killed maker relies on this while its file is
// not there yet.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An interpreter stand-in that writes its arguments and CMDLINE to a file.
fs::path FakeInterpreter(const TempDir& dir) {
  fs::path script = dir / "fakecom";
  // Each call appends one line: the argument count, the first two arguments and CMDLINE. The form
  // ${CMDLINE-unset} prints "unset" only for a missing variable, so a blank one can be told apart.
  // The stream is a temporary that closes at the end of the statement, so the script is complete
  // before anyone runs it.
  std::ofstream(script) << "#!/bin/sh\n"
                           "printf '%s|%s|%s|%s\\n' \"$#\" \"$1\" \"$2\" \"${CMDLINE-unset}\" >> \""
                        << (dir / "calls").string() << "\"\n";
  chmod(script.c_str(), 0755);
  return script;
}

struct Environment {
  // Sets or (with nullptr) removes a variable, restoring it when the object goes.
  Environment(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv or unsetenv runs, since either may invalidate the
    // pointer getenv returned. had_ records that the variable existed, which a blank old_ alone
    // could not tell.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // Objects for the same variable nest: locals are destroyed in reverse order, so the inner one
  // puts back what the outer one had set, and the outer one then restores the value from before
  // the test.
  ~Environment() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
  }
  std::string name_, old_;
  bool had_ = false;
};

class Programs : public HeadlessTest {};

// StartProgram on `args` as a Linux shell hands them over.
std::string StartWith(const std::vector<std::string>& args) {
  std::vector<std::string> storage{"prog"};
  // The vector must be complete before pointers into it are taken; a later insertion could move
  // the strings and leave argv pointing at freed memory.
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  // The closing null pointer follows the argv convention and is not counted in the argc passed
  // below.
  argv.push_back(nullptr);
  return plat::StartProgram(static_cast<int>(storage.size()), argv.data());
}

TEST_F(Programs, ArgumentsAreJoinedWithBlanksAndThoseHoldingOneStayOneWordWithoutQuotes) {
  const struct {
    std::vector<std::string> args;
    std::string tail;
    // The words GivenWords should list afterwards: those that held a blank, kept exactly as
    // passed. For " spaced" the tail loses its leading blank while the given word keeps it. A tab
    // does not count as a blank here, so "tab\there" is not listed.
    std::vector<std::string> given;
  } cases[] = {
      {{}, "", {}},
      {{"list.txt", "0"}, "list.txt 0", {}},
      {{"*.txt", "two words", "x"}, "*.txt two words x", {"two words"}},
      {{"lines.txt", "/~Tline 0150/~T"}, "lines.txt /~Tline 0150/~T", {"/~Tline 0150/~T"}},
      {{"", "lead"}, "lead", {}},
      {{" spaced"}, "spaced", {" spaced"}},
      {{"tab\there"}, "tab\there", {}},
      {{"say \"this\"", "a b"}, "say \"this\" a b", {"say \"this\"", "a b"}},
  };
  // A CMDLINE inherited from the surroundings would take precedence over the arguments, so it is
  // removed for the whole loop.
  Environment noCmdline("CMDLINE", nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(StartWith(c.args), c.tail);
    EXPECT_EQ(plat::GivenWords(), c.given) << c.tail;
  }
}

TEST_F(Programs, AnArgumentNamingAFileOrFolderWithBlanksGoesByItsAliases) {
  TempDir dir;
  // The names are picked so that each part shows its alias: the blank is dropped, the rest is put
  // in capitals and cut to six characters before "~1". So "my notes" becomes MYNOTE~1 and "week
  // one.txt" becomes WEEKON~1.TXT.
  fs::create_directories(dir / "my notes" / "old");
  std::ofstream(dir / "my notes" / "week one.txt") << "x";
  std::ofstream(dir / "plain.txt") << "x";
  const fs::path before = fs::current_path();
  // The arguments are relative paths, so they are looked up from the current directory. It is
  // process-wide state and has to be set back at the end. The checks in between are EXPECTs, which
  // do not leave the function early and skip that.
  fs::current_path(dir.Path());
  Environment noCmdline("CMDLINE", nullptr);
  const struct {
    // A path whose folder exists but whose last part is a pattern without a blank has only the
    // folder shortened: "my notes\\*.txt" gives "MYNOTE~1\\*.txt".
    std::string arg, tail;
    bool given;
  } cases[] = {
      {"my notes", "MYNOTE~1", false},
      {"my notes\\week one.txt", "MYNOTE~1\\WEEKON~1.TXT", false},
      {"MY NOTES\\Week One.TXT", "MYNOTE~1\\WEEKON~1.TXT", false},
      {"my notes\\*.txt", "MYNOTE~1\\*.txt", false},
      {"my notes\\old\\..\\week one.txt", "MYNOTE~1\\OLD\\..\\WEEKON~1.TXT", false},
      {".\\my notes\\week one.txt", ".\\MYNOTE~1\\WEEKON~1.TXT", false},
      // "/" separates as "\\" does: the word leads into the folder, never to a file beside it.
      {"my notes/week one.txt", "MYNOTE~1\\WEEKON~1.TXT", false},
      {"my notes//old/../week one.txt", "MYNOTE~1\\\\OLD\\..\\WEEKON~1.TXT", false},
      // A name that does not exist (yet) is no path to shorten: it is a given word.
      {"my notes\\new file.txt", "my notes\\new file.txt", true},
      {"my notes\\a b*.txt", "my notes\\a b*.txt", true},
      {"no such\\*.txt", "no such\\*.txt", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartWith({c.arg, "0"}), c.tail + " 0") << c.arg;
    // The second argument "0" holds no blank, so the list has one entry exactly when the path
    // itself could not be replaced by aliases.
    EXPECT_EQ(plat::GivenWords().size(), c.given ? 1u : 0u) << c.arg;
  }
  // A word without a blank is left as typed, an existing one too.
  EXPECT_EQ(StartWith({"plain.txt"}), "plain.txt");
  fs::current_path(before);
}

TEST_F(Programs, TheInterpreterTakesItsWordsFromAShellAsGiven) {
  Environment noCmdline("CMDLINE", nullptr);
  // The third word already contains quotes and blanks, as when a shell passes a whole command line
  // in one argument. It must come out unchanged, with no quotes added around it or around "two
  // words".
  std::vector<std::string> storage{"comspec", "/C", "flob \"a b\" 0", "two words"};
  std::vector<char*> argv{storage[0].data(), storage[1].data(), storage[2].data(), storage[3].data(), nullptr};
  EXPECT_EQ(plat::StartInterpreter(4, argv.data()), "/C flob \"a b\" 0 two words");
  // With CMDLINE set, the same argv is ignored and the tail comes from the variable, less its
  // leading blanks.
  Environment cmdline("CMDLINE", "  /C dir");
  EXPECT_EQ(plat::StartInterpreter(4, argv.data()), "/C dir");
  // Reading the tail also removes the variable. Left in place, it would be inherited by programs
  // started later, which would take it for their own tail.
  EXPECT_EQ(std::getenv("CMDLINE"), nullptr);
}

TEST_F(Programs, TheInterpretersTailComesFirstAndIsRemoved) {
  std::vector<std::string> storage{"prog", "ignored", "words"};
  std::vector<char*> argv{storage[0].data(), storage[1].data(), storage[2].data(), nullptr};
  {
    // This start leaves one given word behind, so the check for an empty list below proves that
    // the next start resets it and does not merely find it empty.
    StartWith({"two words"});
    Environment cmdline("CMDLINE", " \t  list.txt  0 /N");
    // Only the blanks and tabs in front are dropped; the two blanks before the 0 stay, because the
    // tail is passed on as text and is not split and joined again.
    EXPECT_EQ(plat::StartProgram(3, argv.data()), "list.txt  0 /N");
    EXPECT_TRUE(plat::GivenWords().empty());
    EXPECT_EQ(std::getenv("CMDLINE"), nullptr);
  }
  {
    Environment cmdline("CMDLINE", "");  // an empty tail from the interpreter is still its tail
    EXPECT_EQ(plat::StartProgram(3, argv.data()), "");
    EXPECT_EQ(std::getenv("CMDLINE"), nullptr);
  }
}

TEST_F(Programs, RunCommandPassesTheLineAsArgumentsAndInCmdline) {
  TempDir dir;
  Environment comspec("COMSPEC", FakeInterpreter(dir).c_str());
  EXPECT_EQ(plat::RunCommand("pelk list.out"), 0);
  EXPECT_EQ(plat::RunCommand(""), 0);
  // The command line arrives as a single second argument, blanks included, hence a count of 2. In
  // the second call the interpreter gets no arguments at all, and CMDLINE is missing rather than
  // blank.
  EXPECT_EQ(ReadFile(dir / "calls"),
            "2|/C|pelk list.out|/C pelk list.out\n"
            "0|||unset\n");
}

// The caller learns how the command ended: a listing the interpreter could not finish is
// not taken for a complete one.
TEST_F(Programs, RunCommandReturnsTheCommandsExitStatus) {
  TempDir dir;
  fs::path script = dir / "statuscom";
  // $2 is the command line that follows /C, so the command text selects how the script ends. In
  // the last case the shell sends SIGTERM to itself and so has no exit status of its own.
  std::ofstream(script) << "#!/bin/sh\ncase \"$2\" in fail) exit 1;; seven) exit 7;; killed) kill -TERM $$;; esac\n";
  chmod(script.c_str(), 0755);
  Environment comspec("COMSPEC", script.c_str());
  EXPECT_EQ(plat::RunCommand("ok"), 0);
  EXPECT_EQ(plat::RunCommand("fail"), 1);
  EXPECT_EQ(plat::RunCommand("seven"), 7);
  // A death by signal is reported the way shells do it, as 128 plus the signal number: SIGTERM is
  // 15, which gives 143.
  EXPECT_EQ(plat::RunCommand("killed"), 128 + SIGTERM);
}

TEST_F(Programs, RunCommandRefusesALineOfMoreThan122Characters) {
  TempDir dir;
  Environment comspec("COMSPEC", FakeInterpreter(dir).c_str());
  // "echo " is 5 characters and 117 more make 122, the longest line accepted. One more character
  // makes 123, which has to fail before the interpreter is started.
  std::string longest = "echo " + std::string(117, 'x');
  ASSERT_EQ(longest.size(), 122u);
  EXPECT_EQ(plat::RunCommand(longest + "y"), -1);
  EXPECT_FALSE(fs::exists(dir / "calls"));  // refused whole, never cut
  EXPECT_EQ(plat::RunCommand(longest), 0);
  EXPECT_EQ(ReadFile(dir / "calls"), "2|/C|" + longest + "|/C " + longest + "\n");
}

TEST_F(Programs, RunCommandReportsAnInterpreterThatCannotBeStarted) {
  Environment comspec("COMSPEC", "/nonexistent/comspec");
  // The result is -1, the same as for a line that is too long, so it cannot be confused with an
  // exit status, which is never negative.
  EXPECT_EQ(plat::RunCommand("dir"), -1);
}

TEST_F(Programs, TheInterpreterIsComspecOrTheSuitesOwn) {
  {
    // The setting is returned as it stands; nothing needs to exist at that path.
    Environment comspec("COMSPEC", "/opt/other/shell");
    EXPECT_EQ(plat::InterpreterPath(), "/opt/other/shell");
  }
  Environment comspec("COMSPEC", nullptr);
  // On Linux this link leads to the running executable. The default interpreter is therefore
  // expected beside the program itself, whatever the current directory is.
  fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(plat::ProgramDirectory(), self.parent_path().string());
  EXPECT_EQ(plat::InterpreterPath(), (self.parent_path() / "comspec").string());
}

TEST_F(Programs, FreeMemoryComesFromItsSetting) {
  {
    Environment mem("DOS_FREEMEM", nullptr);
    // Without the setting the answer is 600 KB, 600 * 1024 = 614400.
    EXPECT_EQ(plat::FreeMemory(), 614400);
  }
  {
    Environment mem("DOS_FREEMEM", "-5");
    EXPECT_EQ(plat::FreeMemory(), 0);
  }
  // No more than a DOS program's 640 KB, however much the setting gives.
  for (const char* large : {"655361", "4000000000", "9223372036854775807"}) {
    Environment mem("DOS_FREEMEM", large);
    EXPECT_EQ(plat::FreeMemory(), 655360) << large;
  }
  Environment mem("DOS_FREEMEM", "100000");
  EXPECT_EQ(plat::FreeMemory(), 100000);
}

TEST_F(Programs, TheBudgetIsWhatIsLeftBesideTheBuffersInUse) {
  Environment mem("DOS_FREEMEM", "10000");
  EXPECT_EQ(plat::MemoryLeft(0), 10000);
  // The buffers in use and the new one are both taken off: 10000 - 3000 - 4096 = 2904. The next
  // line shows that a shortage is returned as a negative number and not cut to zero.
  EXPECT_EQ(plat::MemoryLeft(3000, 4096), 2904);
  EXPECT_EQ(plat::MemoryLeft(9000, 4096), -3096);
  // Work in chunks: more left than the buffer, or chunks of at least the least size.
  EXPECT_TRUE(plat::RoomForChunks(4000, 3, 1024));   // 6000 left, more than the buffer
  EXPECT_TRUE(plat::RoomForChunks(6000, 3, 1024));   // 4000 left: chunks of 1333
  EXPECT_FALSE(plat::RoomForChunks(7000, 3, 1024));  // 3000 left: chunks of 1000
  EXPECT_FALSE(plat::RoomForChunks(12000, 2, 1500)); // nothing left
}

TEST_F(Programs, AStartedProgramGivesItsStatusItsTailAndItsOutput) {
  TempDir dir;
  const fs::path script = dir / "child";
  std::ofstream(script) << "#!/bin/sh\necho \"$1|${CMDLINE-unset}\"\nexit 3\n";
  chmod(script.c_str(), 0755);
  const fs::path out = dir / "out";
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // The caller has a CMDLINE of its own, so the second run below can show that it does not leak
  // into the child.
  Environment cmdline("CMDLINE", "from the caller");
  plat::ProcessStart start;
  start.path = script.string();
  start.args = {"word"};
  start.cmdline = "/C tail";
  start.outFd = fd;
  // Both children write through the same open descriptor and thus share its file position, so the
  // second line lands after the first without the file being opened for appending.
  plat::ProcessEnd end = plat::StartAndWait(start);
  EXPECT_TRUE(end.started);
  EXPECT_EQ(end.status, 3);
  start.cmdline.reset();  // without a tail of its own the child gets none, not the caller's
  end = plat::StartAndWait(start);
  close(fd);
  EXPECT_EQ(ReadFile(out), "word|/C tail\nword|unset\n");

  start.path = (dir / "missing").string();
  end = plat::StartAndWait(start);
  // A program that could not be started also has status 127, which a child may return by itself;
  // started is what tells the two apart.
  EXPECT_FALSE(end.started);
  EXPECT_EQ(end.status, 127);
}

TEST_F(Programs, CommandsAreFoundOnPathAsTypedOrByTheirDosName) {
  TempDir dir;
  const fs::path tool = dir / "viewer";
  std::ofstream(tool) << "#!/bin/sh\n";
  chmod(tool.c_str(), 0755);
  std::ofstream(dir / "plain") << "not executable";
  // PATH holds nothing but the test's directory, so no program installed on the machine can match.
  Environment path("PATH", dir.Path().c_str());
  EXPECT_EQ(plat::FindCommand("viewer"), tool.string());
  // The DOS form is reduced to lower case without its extension before the search, so VIEWER.EXE
  // finds the file "viewer".
  EXPECT_EQ(plat::FindCommand("VIEWER.EXE"), tool.string());
  EXPECT_EQ(plat::FindCommand("plain"), std::nullopt);
  EXPECT_EQ(plat::DosProgramName("Flob.Com"), "flob");
  // With nothing in front of the dot there would be no name left, so the extension stays.
  EXPECT_EQ(plat::DosProgramName(".exe"), ".exe");
  {
    Environment view("DOS_VIEW", "  viewer  -x  ");
    // The setting is split at blanks into a program and its arguments, and blanks around or
    // between them yield no empty words.
    EXPECT_EQ(plat::OutsideCommand("view"), (std::vector<std::string>{"viewer", "-x"}));
  }
  Environment view("DOS_VIEW", nullptr);
  EXPECT_EQ(plat::OutsideCommand("view"), std::nullopt);  // looked up on PATH as any command
  EXPECT_EQ(plat::OutsideCommand("flob"), std::nullopt);
}

TEST(Settings, ValuesAndFallbacks) {
  Environment a("PLAT_TEST_SETTING", "value");
  Environment b("PLAT_TEST_EMPTY", "");
  Environment c("PLAT_TEST_NUMBER", "42");
  Environment d("PLAT_TEST_BAD", "42x");
  EXPECT_EQ(plat::Setting("PLAT_TEST_SETTING", "x"), "value");
  EXPECT_EQ(plat::Setting("PLAT_TEST_EMPTY", "x"), "x");
  EXPECT_EQ(plat::Setting("PLAT_TEST_MISSING"), "");
  EXPECT_EQ(plat::SettingNumber("PLAT_TEST_NUMBER", 7), 42);
  // The entire value has to be a number: "42x" gives the fallback 7, not the 42 it begins with.
  EXPECT_EQ(plat::SettingNumber("PLAT_TEST_BAD", 7), 7);
  EXPECT_EQ(plat::SettingNumber("PLAT_TEST_MISSING", 7), 7);
}

TEST(Clock, TicksCountFromMidnightAsTheBiosDoes) {
  // The three clocks are read between two readings of the seconds, so that a pause of the
  // test between reads (a busy machine) widens the window instead of failing the check.
  const double before = plat::SecondsSinceMidnight();
  int32_t ticks = plat::BiosTicks();
  plat::TimeOfDay t = plat::CurrentTime();
  const double after = plat::SecondsSinceMidnight();
  EXPECT_GE(before, 0.0);
  EXPECT_LT(after, 86400.0);
  // If midnight falls between the two readings, the second is smaller than the first and they no
  // longer enclose the other clocks, so the comparison is left out.
  if (before <= after) {  // not across midnight
    const double perSecond = 1193180.0 / 65536.0;  // the timer's rate
    // The rate is about 18.2 ticks a second, so noon, at 43200 seconds, is near tick 786520. One
    // tick of slack on either side covers the rounding to whole ticks.
    EXPECT_GE(ticks, before * perSecond - 1.0);
    EXPECT_LE(ticks, after * perSecond + 1.0);
    const double time = t.hour * 3600 + t.minute * 60 + t.second + t.hundredths / 100.0;
    EXPECT_GE(time, before - 1.0);
    EXPECT_LE(time, after + 1.0);
  }
  EXPECT_GE(t.hundredths, 0);
  EXPECT_LT(t.hundredths, 100);
}

// ----- across processes -----

struct DemoRun {
  // Stays at -1 for a program that was ended by a signal and so has no exit status.
  int status = -1;
  std::string output;
};

// Runs the demo program headless with `args` and the environment settings given.
DemoRun RunDemo(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
            const TempDir& dir) {
  fs::path out = dir / "stdout";
  pid_t pid = fork();
  // The child leaves only through execv or _exit. A plain exit would run the test program's exit
  // handlers and flush its copied output buffers a second time.
  if (pid == 0) {
    if (chdir(dir.Path().c_str()) != 0) _exit(126);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    int err = open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    // The test process may have a session and a tail in its own environment; the demo must start
    // without them unless the caller passes some.
    unsetenv("DOS_SCREEN");
    unsetenv("CMDLINE");
    setenv("TERM", "dumb", 1);
    // The demo serves as its own interpreter, so what the parent starts is another run of the same
    // program. The caller's settings are applied after this one and can replace it.
    setenv("COMSPEC", PLATFORM_DEMO, 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> storage{PLATFORM_DEMO};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // This waits for the demo alone. Programs it started may still be running if it was killed.
  waitpid(pid, &status, 0);
  return DemoRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
}

TEST(Session, AStartedProgramSharesTheScreenAndGoesOnWithTheScript) {
  TempDir dir;
  fs::path screen = dir / "screen";
  // The parent takes "a" (97), the child "b" (98) and the parent again "c" (99). This works only
  // if the position in the key script is shared between the two processes, as the screen is.
  DemoRun r = RunDemo({"parent"}, {{"DOS_SCREEN", screen.string()}, {"DOS_KEYS", R"("abc")"}}, dir);
  ASSERT_EQ(r.status, 0);
  plat::ScreenSnapshot s;
  ASSERT_TRUE(plat::LoadScreenFile(screen.string(), s)) << "the named screen file is kept";
  EXPECT_EQ(s.RowText(1).substr(0, 14), "parent key 97 ");
  EXPECT_EQ(s.RowText(2).substr(0, 41), "child key 98 tail /C child \"two words\"   ");
  EXPECT_EQ(s.RowText(3).substr(0, 18), "parent key 99 ran ");
  EXPECT_EQ(s.cursorRow, 4);
  // The maker alone prints the screen's text when it ends.
  EXPECT_EQ(r.output,
            "parent key 97\n"
            "child key 98 tail /C child \"two words\"\n"
            "parent key 99 ran\n");
}

TEST(Session, AMarkedSessionFileWithASizeOutOfRangeIsRefused) {
  // Columns or rows past the screen store would index beyond its cells.
  struct Case {
    const char* name;
    int32_t columns, rows;
  } cases[] = {{"too many columns", 200, 25}, {"too many rows", 80, 80}, {"no columns", 0, 25}, {"negative rows", 80, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path screen = dir / "screen";
    ASSERT_EQ(RunDemo({"parent"}, {{"DOS_SCREEN", screen.string()}, {"DOS_KEYS", R"("abc")"}}, dir).status, 0);
    {
      std::fstream f(screen, std::ios::in | std::ios::out | std::ios::binary);
      // The number of columns lies at byte 8 of the file and the number of rows right after it at
      // byte 12, four bytes each. The surrounding block closes the stream, so the change is on
      // disk before the second run.
      f.seekp(8);
      f.write(reinterpret_cast<const char*>(&c.columns), 4);
      f.write(reinterpret_cast<const char*>(&c.rows), 4);
    }
    DemoRun r = RunDemo({"parent"}, {{"DOS_SCREEN", screen.string()}, {"DOS_KEYS", R"("abc")"}}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(ReadFile(dir / "stderr"), "DOS_SCREEN: " + screen.string() + " holds a screen size out of range\n");
  }
}

TEST(Session, ARelativeScreenNameStillNamesTheSameFileAfterAChangeOfDirectory) {
  TempDir dir;
  // The process number keeps the name unique, because the check below looks for it in the root
  // directory, outside the test's own folder.
  std::string name = "rel-" + std::to_string(getpid()) + ".scr";
  DemoRun r = RunDemo({"parent"}, {{"DOS_SCREEN", name}, {"DOS_KEYS", "a b c"}}, dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_FALSE(fs::exists("/" + name));
  plat::ScreenSnapshot s;
  ASSERT_TRUE(plat::LoadScreenFile((dir / name).string(), s));
  EXPECT_EQ(s.RowText(2).substr(0, 12), "child key 98");
  EXPECT_EQ(r.output, "parent key 97\nchild key 98 tail /C child \"two words\"\nparent key 99 ran\n");
}

TEST(Session, AMadeSessionFileIsRemovedAtTheEnd) {
  TempDir dir;
  // The program gets a temporary directory of its own, so anything left in it can only come from
  // this run.
  fs::create_directory(dir / "tmp");
  DemoRun r = RunDemo({"parent"}, {{"TMPDIR", (dir / "tmp").string()}, {"DOS_KEYS", "x y z"}}, dir);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  EXPECT_EQ(r.output, "parent key 120\nchild key 121 tail /C child \"two words\"\nparent key 122 ran\n");
}

// The shared screen of a session made by a tool lives in memory and goes with the tool:
// even a tool killed while its started program runs leaves no file anywhere.
TEST(Session, AKilledMakerLeavesNoSessionFile) {
  TempDir dir;
  fs::create_directory(dir / "tmp");
  const fs::path script = dir / "interp";
  const fs::path seenFile = dir / "seen";
  {
    std::ofstream out(script);
    // The script runs as the interpreter, so $PPID is the demo that made the session. It notes
    // that the screen can be read and written, kills the maker, then waits up to 100 times 0.02
    // seconds for the path to vanish.
    out << "#!/bin/sh\ncd '" << dir.Path().string() << "'\n"
           "echo \"$DOS_SCREEN\" > seen\n"
           "[ -r \"$DOS_SCREEN\" ] && [ -w \"$DOS_SCREEN\" ] && echo shared >> seen\n"
           "kill -9 $PPID\n"
           "n=0; while [ -e \"$DOS_SCREEN\" ] && [ $n -lt 100 ]; do sleep 0.02; n=$((n + 1)); done\n"
           "if [ -e \"$DOS_SCREEN\" ]; then echo left >> seen; else echo gone >> seen; fi\n"
           "echo done >> seen\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  DemoRun r = RunDemo({"parent"}, {{"COMSPEC", script.string()}, {"TMPDIR", (dir / "tmp").string()}, {"DOS_KEYS", "x"}}, dir);
  EXPECT_EQ(r.status, -1) << r.output << ReadFile(dir / "stderr");  // killed
  // The script goes on alone after the kill; its last line says it is through.
  std::string seen;
  // RunDemo returns as soon as the maker is dead, while the script goes on. 300 waits of 10 ms
  // give it about 3 seconds, more than the 2 it may spend sleeping.
  for (int tries = 0; tries < 300 && seen.find("done") == std::string::npos; ++tries) {
    usleep(10000);
    seen = ReadFile(seenFile);
  }
  EXPECT_NE(seen.find("shared\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("gone\n"), std::string::npos) << seen;
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST(Session, ASpentScriptGivesEscInEveryProgram) {
  TempDir dir;
  DemoRun r = RunDemo({"parent"}, {{"DOS_KEYS", ""}}, dir);
  // Code 27 is Esc. It turns up in all three reads, in the parent before and after the child as
  // well as in the child.
  EXPECT_EQ(r.output, "parent key 27\nchild key 27 tail /C child \"two words\"\nparent key 27 ran\n");
}

TEST(Session, TheScreenSizeSettingAppliesWithoutATerminal) {
  TempDir dir;
  fs::path screen = dir / "screen";
  DemoRun r = RunDemo({"parent"}, {{"DOS_SCREEN", screen.string()}, {"DOS_SCREEN_SIZE", "100x40"}, {"DOS_KEYS", ""}}, dir);
  plat::ScreenSnapshot s;
  ASSERT_TRUE(plat::LoadScreenFile(screen.string(), s));
  // The setting is read as columns by rows.
  EXPECT_EQ(s.columns, 100);
  EXPECT_EQ(s.rows, 40);
}

TEST(Session, AMonochromeAdapterStartsInMode7) {
  // The adapter's name is matched without regard to case, as "Mono" shows.
  for (const auto& [adapter, mode] : {std::pair{"mono", 7}, std::pair{"Mono", 7}, std::pair{"vga", 3}, std::pair{"cga", 3}}) {
    TempDir dir;
    fs::path screen = dir / "screen";
    RunDemo({"parent"}, {{"DOS_SCREEN", screen.string()}, {"DOS_ADAPTER", adapter}, {"DOS_KEYS", ""}}, dir);
    plat::ScreenSnapshot s;
    ASSERT_TRUE(plat::LoadScreenFile(screen.string(), s));
    EXPECT_EQ(s.videoMode, mode) << adapter;
  }
}

TEST(Session, SomethingElseUnderTheScreensNameIsLeftAlone) {
  TempDir dir;
  fs::path screen = dir / "precious";
  std::ofstream(screen) << "data";
  DemoRun r = RunDemo({"parent"}, {{"DOS_SCREEN", screen.string()}, {"DOS_KEYS", "a b c"}}, dir);
  // A file that is no session file does not stop the program, unlike a session file with a bad
  // size, which ends it with status 1.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(screen), "data");
}

}  // namespace
