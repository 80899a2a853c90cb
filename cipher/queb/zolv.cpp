// zolv - the second edition of queb: the same scrambling of a file in place, on the
// console layer of the cipher tools, its arguments split as a C start-up splits them.
//
// Usage:  ZOLV  filename  [key1  key2  ....]
//
// Keys are read as decimal numbers ("+5" is 5, "&H10" is 0). Afterwards the file is shown
// with the outside viewer "view", and zolv ends with the viewer's exit code (255 when it
// cannot be started).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cipher/command.h"
#include "cipher/console.h"
#include "cipher/run.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/arguments.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/message.h"

namespace {

constexpr int kParkRow = 24, kParkColumn = 79;

// Starts the outside viewer on the file and waits for it: its exit code, or 255
// when it cannot be started. The viewer is the command that DOS_VIEW names, else "view"
// on PATH, as the interpreter starts it; never a program beside the data.
int StartViewer(const std::string& name) {
  const std::vector<std::string> command = plat::OutsideCommand("view").value_or(std::vector<std::string>{"view"});
  const std::optional<std::string> path = plat::FindCommand(command.front());
  if (!path) return 255;
  plat::ProcessStart start;
  start.path = *path;
  start.args.assign(command.begin() + 1, command.end());
  start.args.push_back(plat::HostPath(name));
  plat::SuspendScreen();
  const plat::ProcessEnd end = plat::StartAndWait(start);
  plat::ResumeScreenAsLeft();
  return end.started ? end.status : 255;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = plat::StartupArguments(plat::StartProgram(argc, argv));
  if (args.empty())
    console::ShowMessageOptionalClear("Usage:  ZOLV  filename  [key1  key2  ....]", 4, kParkRow, kParkColumn, false,
                                      true);
  if (args.size() < 2 || args.size() > 13) console::StopWithError(message::kInvalidParameters);
  std::string name = args[0];
  if (!SecondEditionName(name)) console::StopWithError(message::kInvalidFilename);

  CipherRun run(name, Edition::Second);
  ScrambleWithKeys(run, SecondEditionKeys(args, 1));

  plat::EndProgram(StartViewer(name));
}
