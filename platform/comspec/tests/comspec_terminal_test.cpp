// The interpreter at a real terminal: a typed command, its output, and the prompt again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/sandbox.h"
#include "testing/tmux.h"

namespace {

constexpr int kScreenRows = 25;

// A terminal of 80 by kScreenRows on the sandbox's directory, with drive C: as "/", the
// sandbox's shared screen and the `extra` settings.
suite_testing::TmuxSession InterpreterTerminal(const suite_testing::Sandbox& box,
                                               std::vector<std::string> extra = {}, int rows = kScreenRows) {
  extra.push_back("DOS_C=/");
  extra.push_back("DOS_SCREEN=" + (box.Dir() / ".screen").string());
  return suite_testing::TmuxSession(box.Dir().string(), 80, rows, extra);
}

// Types `line` and Enter.
void Enter(suite_testing::TmuxSession& term, const std::string& line) {
  term.Type(line);
  term.Keys({"Enter"});
}

TEST(ComspecTerminal, TypedCommandShowsItsOutputAndThePromptAgain) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  box.Write("note.txt", "from the file\r\n");
  box.Write("esc.txt", "before\x1b[2J\x1b[Hafter-the-escape\r\n");
  suite_testing::TmuxSession term = InterpreterTerminal(box);
  Enter(term, suite_testing::ProgramPath("comspec"));
  ASSERT_TRUE(term.WaitFor(">"));
  term.Type("echo hellx");
  term.Keys({"BSpace"});
  Enter(term, "o there");
  ASSERT_TRUE(term.WaitForRow("hello there"));
  Enter(term, "type note.txt");
  ASSERT_TRUE(term.WaitForRow("from the file"));

  // The prompt stands on the row after the empty line that follows the output.
  auto rows = term.Screen();
  std::size_t out = 0;
  while (out < rows.size() && rows[out] != "from the file") ++out;
  ASSERT_LT(out + 2, rows.size());
  EXPECT_EQ(rows[out + 1], "");
  EXPECT_EQ(rows[out + 2].back(), '>');
  EXPECT_EQ(rows[out + 2].substr(0, 3), "C:\\");
  // Typed lines stand after their prompts.
  bool typed = false;
  for (const auto& row : rows) typed = typed || row.ends_with(">echo hello there");
  EXPECT_TRUE(typed);

  // Esc drops the typed line; the next line runs.
  term.Type("echo dropped");
  term.Keys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Enter(term, "echo kept");
  ASSERT_TRUE(term.WaitForRow("kept"));
  for (const auto& row : term.Screen()) EXPECT_NE(row, "dropped");

  // A file's escape sequences never reach the terminal: the screen is not cleared.
  Enter(term, "type esc.txt");
  ASSERT_TRUE(term.WaitFor("after-the-escape"));
  EXPECT_TRUE(term.WaitForRow("hello there"));

  Enter(term, "exit");
  ASSERT_TRUE(term.WaitForRow("$"));
  Enter(term, "echo back-in-the-shell");
  EXPECT_TRUE(term.WaitForRow("back-in-the-shell"));
}

// The rows a session at the prompt should show: every row it wrote, of which the
// terminal holds the last ones. Each command adds itself to the prompt's row, then the
// rows it writes.
class Transcript {
 public:
  Transcript(suite_testing::TmuxSession& term, std::vector<std::string> rows, std::string prompt)
      : term_(term), rows_(std::move(rows)), prompt_(std::move(prompt)) {}

  /// Types `command` and Enter, and notes what should follow it.
  void Run(const std::string& command, const std::vector<std::string>& written) {
    Enter(term_, command);
    rows_.back() += command;
    rows_.insert(rows_.end(), written.begin(), written.end());
  }

  /// Waits until the terminal shows the last rows of the transcript; the failure message
  /// shows what it shows instead.
  ::testing::AssertionResult Shown() {
    std::vector<std::string> expected(rows_.end() - std::min<std::ptrdiff_t>(kScreenRows, std::ssize(rows_)),
                                      rows_.end());
    std::vector<std::string> rows;
    for (int i = 0; i < 200; ++i) {
      rows = term_.Screen();
      while (!rows.empty() && rows.back().empty()) rows.pop_back();
      if (rows == expected) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string message = "the screen reads:\n";
    for (const auto& row : rows) message += row + "\n";
    message += "instead of:\n";
    for (const auto& row : expected) message += row + "\n";
    return ::testing::AssertionFailure() << message;
  }

  /// The rows a command writes, followed by the empty line and the next prompt.
  std::vector<std::string> ThenPrompt(std::vector<std::string> written) const {
    written.push_back("");
    written.push_back(prompt_);
    return written;
  }

  /// The interpreter's prompt.
  const std::string& Prompt() const { return prompt_; }
  /// The screen row of the transcript's last row.
  int LastRow() const { return static_cast<int>(std::min<std::ptrdiff_t>(kScreenRows, std::ssize(rows_))); }

 private:
  suite_testing::TmuxSession& term_;
  std::vector<std::string> rows_;
  std::string prompt_;
};

// Starts the interpreter at the shell's prompt and waits for its own prompt.
std::optional<Transcript> StartInterpreter(suite_testing::TmuxSession& term) {
  Enter(term, suite_testing::ProgramPath("comspec"));
  if (!term.WaitFor(">")) return std::nullopt;
  std::vector<std::string> rows = term.Screen();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.empty() || !rows.back().starts_with("C:\\") || !rows.back().ends_with(">")) return std::nullopt;
  std::string prompt = rows.back();
  return Transcript(term, std::move(rows), prompt);
}

TEST(ComspecTerminal, OutsideProgramOutputStaysWithThePromptBelowIt) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term = InterpreterTerminal(box);
  std::optional<Transcript> session = StartInterpreter(term);
  ASSERT_TRUE(session);

  // Each run of printf (found on PATH) leaves its three lines, then an empty line and the
  // prompt. Eight runs fill more than the 25 rows, so the terminal scrolls on the way.
  for (int run = 1; run <= 8; ++run) {
    std::string tag = "run" + std::to_string(run);
    session->Run("printf \"" + tag + "-%s\\n\" first second third",
                 session->ThenPrompt({tag + "-first", tag + "-second", tag + "-third"}));
    ASSERT_TRUE(session->Shown()) << "after " << tag;
    // The cursor waits after the prompt on its row.
    EXPECT_EQ(term.Cursor(), std::make_pair(session->LastRow(), static_cast<int>(session->Prompt().size()) + 1));
  }

  // A built-in command writes below, and the program's lines scroll up with the rest.
  session->Run("echo hi", session->ThenPrompt({"hi"}));
  EXPECT_TRUE(session->Shown());

  Enter(term, "exit");
  ASSERT_TRUE(term.WaitForRow("$"));
  Enter(term, "echo back-in-the-shell");
  EXPECT_TRUE(term.WaitForRow("back-in-the-shell"));
}

TEST(ComspecTerminal, InterpreterStartedAtThePromptShowsItsOwnPrompt) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term = InterpreterTerminal(box);
  std::optional<Transcript> session = StartInterpreter(term);
  ASSERT_TRUE(session);

  // The interpreter is one of the suite's programs: started at the prompt, it runs on
  // the shared screen, its prompt right below the typed line and shown before any key.
  session->Run("comspec", {session->Prompt()});
  ASSERT_TRUE(session->Shown());
  // An outside program's lines stay there, and so they do once the inner interpreter
  // ends and the outer one draws the shared screen again.
  session->Run("printf \"inner-%s\\n\" one two", session->ThenPrompt({"inner-one", "inner-two"}));
  ASSERT_TRUE(session->Shown());
  session->Run("exit", session->ThenPrompt({}));
  ASSERT_TRUE(session->Shown());
  session->Run("echo outer", session->ThenPrompt({"outer"}));
  EXPECT_TRUE(session->Shown());
}

TEST(ComspecTerminal, ThePromptShowsTheCursorAfterAToolThatHidIt) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(suite_testing::ProgramPath("kvol"))) GTEST_SKIP() << "kvol not built";
  suite_testing::Sandbox box;
  box.Write("recs.bin", "bbbbaaaa");
  // The binary sort hides the cursor for its progress text and ends after the viewer,
  // which here is a program that does nothing.
  suite_testing::TmuxSession term = InterpreterTerminal(box, {"DOS_VIEW=true"});
  Enter(term, suite_testing::ProgramPath("comspec"));
  ASSERT_TRUE(term.WaitFor(">"));
  Enter(term, "kvol recs.bin 0 2 /B4");
  ASSERT_TRUE(term.WaitFor("Retrieving"));
  ASSERT_TRUE(term.WaitForPrompt());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(term.CursorShown());
  EXPECT_EQ(box.Read("recs.out"), "aaaabbbb");
}

TEST(ComspecTerminal, CtrlCAtThePromptDropsTheTypedLine) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term = InterpreterTerminal(box);
  Enter(term, suite_testing::ProgramPath("comspec"));
  ASSERT_TRUE(term.WaitFor(">"));
  term.Type("echo dropped");
  ASSERT_TRUE(term.WaitFor(">echo dropped"));
  term.Keys({"C-c"});
  ASSERT_TRUE(term.WaitFor(">echo dropped^C"));
  // The interpreter is still there: the next line runs in it, not in the shell.
  Enter(term, "echo kept");
  ASSERT_TRUE(term.WaitForRow("kept"));
  for (const auto& row : term.Screen()) EXPECT_NE(row, "dropped");
  Enter(term, "exit");
  EXPECT_TRUE(term.WaitForRow("$"));
}

TEST(ComspecTerminal, ATerminalOneRowShortGetsARequestAndThePromptOnceItIsLargeEnough) {
  if (!suite_testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  suite_testing::Sandbox box;
  suite_testing::TmuxSession term = InterpreterTerminal(box, {}, 24);
  Enter(term, suite_testing::ProgramPath("comspec"));
  // The screen has 25 rows; a terminal of 24 would hide the last one, where the prompt
  // stands once the screen has filled. It shows one line asking for a larger terminal.
  ASSERT_TRUE(term.WaitForRow("Please make the terminal at least 80 x 25; it is 80 x 24."));
  for (const auto& row : term.Screen()) EXPECT_EQ(row.find('>'), std::string::npos) << row;
  // What is typed meanwhile acts on no screen that anyone sees: it is dropped.
  Enter(term, "echo typed-blind");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitForPrompt());
  for (const auto& row : term.Screen()) {
    EXPECT_EQ(row.find("Please make"), std::string::npos) << row;
    EXPECT_EQ(row.find("typed-blind"), std::string::npos) << row;
  }

  // Thirty commands fill the screen many times over; the prompt stays on its last row.
  for (int i = 1; i <= 30; ++i) Enter(term, "echo line-" + std::to_string(i));
  ASSERT_TRUE(term.WaitForRow("line-30"));
  ASSERT_TRUE(term.WaitFor(">echo line-30"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::vector<std::string> rows = term.Screen();
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[21], rows[24] + "echo line-30");
  EXPECT_EQ(rows[22], "line-30");
  EXPECT_EQ(rows[23], "");
  EXPECT_TRUE(rows[24].starts_with("C:\\") && rows[24].ends_with(">")) << rows[24];
  EXPECT_EQ(term.Cursor().first, 25);
  Enter(term, "exit");
  EXPECT_TRUE(term.WaitForRow("$"));
}

}  // namespace
