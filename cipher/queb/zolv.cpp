// zolv - the second edition of queb: the same scrambling of a file in place, on the
// console layer of the cipher tools, its arguments split as a C start-up splits them.
//
// Usage:  ZOLV  filename  [key1  key2  ....]
//
// Keys are read as decimal numbers ("+5" is 5, "&H10" is 0). Afterwards the file is shown
// with the outside viewer "view", and zolv ends with the viewer's exit code (255 when it
// cannot be started).
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/command.h"
#include "cipher/console.h"
#include "cipher/run.h"
#include "platform/programs.h"

namespace {

constexpr int kParkRow = 24, kParkColumn = 79;

// Starts the outside viewer "view" on the file and waits for it: its exit code, or 255
// when it cannot be started.
int StartViewer(const std::string& name) {
  (void)name;
  return 255;  // PROVISIONAL until the process service lands
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = SplitArguments(plat::StartProgram(argc, argv));
  if (args.empty())
    console::ShowMessageOptionalClear("Usage:  ZOLV  filename  [key1  key2  ....]", 4, kParkRow, kParkColumn, false,
                                      true);
  if (args.size() < 2 || args.size() > 13) console::StopWithError("Invalid number of parameters");
  std::string name = args[0];
  if (!SecondEditionName(name)) console::StopWithError("Invalid filename");

  CipherRun run(name, Edition::Second);
  ScrambleWithKeys(run, SecondEditionKeys(args, 1));

  plat::EndProgram(StartViewer(name));
}
