// yamp - the second edition of neph: the same layered cipher of a file in place, on the
// console layer of the cipher tools, its arguments split as a C start-up splits them.
//
// Usage:  YAMP(v4.3)  filename  [/e /d]  [key1  key2  ....]
//
// The operation is "/E" or "/D" (further characters are ignored). Keys are read as
// decimal numbers ("+5" is 5, "&H10" is 0).
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/command.h"
#include "cipher/console.h"
#include "cipher/run.h"
#include "platform/arguments.h"
#include "platform/programs.h"
#include "shared/message.h"

namespace {

constexpr int kParkRow = 24, kParkColumn = 79;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = plat::StartupArguments(plat::StartProgram(argc, argv));
  if (args.empty())
    console::ShowMessageOptionalClear("Usage:  YAMP(v4.3)  filename  [/e /d]  [key1  key2  ....]", 4, kParkRow,
                                      kParkColumn, false, true);
  if (args.size() < 3 || args.size() > 14) console::StopWithError(message::kInvalidParameters);
  const std::string& operation = args[1];
  const char op = operation.size() >= 2 ? static_cast<char>(operation[1] & ~0x20) : ' ';
  if (operation[0] != '/' || (op != 'E' && op != 'D')) console::StopWithError(cipher_message::kInvalidOperation);
  std::string name = args[0];
  if (!SecondEditionName(name)) console::StopWithError(message::kInvalidFilename);

  // The bit mask's percentage stands two columns further left than in the first edition.
  CipherRun run(name, Edition::Second, 23);
  CipherWithKeys(run, SecondEditionKeys(args, 2), op == 'E');

  console::ShowMessageOptionalClear(cipher_message::kComplete, 4, kParkRow, kParkColumn, false, true);
}
