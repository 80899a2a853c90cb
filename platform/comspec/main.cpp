// comspec [/C line]
//
// The command interpreter. With "/C" it runs the one command line that follows and ends
// with that command's exit status; without it, it shows a prompt of the current DOS
// directory ("C:\WORK>") and runs the lines typed at it until "exit" or the end of input.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/comspec/dospaths.h"
#include "platform/comspec/interpreter.h"
#include "platform/files.h"
#include "platform/keycodes.h"
#include "platform/keys.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/stop.h"

namespace {

// The line after "/C" in any case, or nullopt for an interactive session.
std::optional<std::string> CommandAfterSwitch(const std::string& args) {
  std::string a = SkipBlanks(args);
  if (a.size() < 2 || a[0] != '/' || (a[1] != 'C' && a[1] != 'c')) return std::nullopt;
  if (a.size() > 2 && !IsBlank(a[2])) return a.substr(2);
  return a.size() > 2 ? a.substr(3) : std::string();
}

// Whether a person types at a terminal (then Esc cancels the line; otherwise Esc is what
// a spent key script gives, and ends the session).
bool AtTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

// Reads one line with echo and Backspace; nullopt at the end of the input.
std::optional<std::string> ReadLine(Output& console) {
  std::string line;
  // A program that ended with its cursor hidden leaves the shared screen so: the typed
  // line is shown where the cursor stands.
  plat::ShowCursor(true);
  // Ctrl-C drops the typed line rather than ending the interpreter; a command it runs
  // can be interrupted as ever.
  struct CtrlCAsKey {
    CtrlCAsKey() { plat::TakeCtrlCAsKey(true); }
    ~CtrlCAsKey() { plat::TakeCtrlCAsKey(false); }
  } ctrlCAsKey;
  while (true) {
    plat::RefreshScreen();
    int key = plat::WaitKey();
    // A termination signal ends the session; an interrupt sent as a signal drops the line.
    if (plat::StopPending() == plat::StopRequest::Terminate) return std::nullopt;
    if (plat::StopPending() == plat::StopRequest::Interrupt) {
      plat::ClearStop();
      key = plat::key::kCtrlC;
    }
    if (key == plat::key::kEnter) {
      console.Text("\r\n");
      return line;
    }
    if (key == plat::key::kEsc) {
      if (!AtTerminal()) {
        console.Text("\r\n");
        return std::nullopt;
      }
      console.Text("\\\r\n");
      line.clear();
    } else if (key == plat::key::kCtrlC) {
      // Ctrl-C drops the line and gives a fresh prompt.
      console.Text("^C\r\n");
      return std::string();
    } else if (key == plat::key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        console.Raw("\b \b");
      }
    } else if (key >= 32 && key < 127) {
      // The DOS line buffer holds 127 characters; RunLine refuses what is over 122.
      if (line.size() < 127) {
        line += static_cast<char>(key);
        console.Raw(std::string(1, static_cast<char>(key)));
      } else {
        plat::Beep();
      }
    }
  }
}

int Interact(Output& console) {
  Shell shell;
  shell.interactive = true;
  while (!shell.exitAsked) {
    if (shell.echoOn) console.Text(plat::CurrentDirectory() + ">");
    std::optional<std::string> line = ReadLine(console);
    if (!line) break;
    if (SkipBlanks(*line).empty()) continue;
    RunLine(*line, shell, console);
    // Ctrl-C ends the command, not the session; a termination signal ends both.
    if (plat::StopPending() == plat::StopRequest::Terminate) return 1;
    if (plat::StopPending() == plat::StopRequest::Interrupt) {
      console.Text("^C\r\n");
      plat::ClearStop();
    }
    // An empty line stands between a command's output and the next prompt; after "cls"
    // the prompt stays on the cleared screen's first row.
    if (!shell.exitAsked && LowerCase(SplitCommandLine(*line).name) != "cls") console.Text("\r\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A calling tool hands over "/C " + line in CMDLINE; from a Linux shell the words after
  // "/C" are taken as given.
  const std::string args = plat::StartInterpreter(argc, argv);
  plat::KeepRunningOnStop();
  Output console = Output::Console();
  std::optional<std::string> line = CommandAfterSwitch(args);
  int status;
  if (line) {
    Shell shell;
    status = RunLine(*line, shell, console);
  } else {
    status = Interact(console);
  }
  plat::EndProgram(status);
}
