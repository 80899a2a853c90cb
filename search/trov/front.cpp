#include "search/trov/front.h"

#include <vector>

#include "platform/files.h"
#include "platform/screen.h"
#include "shared/cmdline.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/switches.h"
#include "shared/textcase.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace trov {

namespace {

// Drops the double quotes around a text that begins and ends with one and is longer than
// `longerThan` characters.
void StripQuotes(std::string& text, std::size_t longerThan) {
  if (text.size() > longerThan && text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
}

}  // namespace

Command ReadCommand(Tool tool, int argc, char** argv) {
  // The command line keeps its case: the texts are used as typed.
  std::string cmd = TakeCommandTail(argc, argv, false);
  plat::ClearScreen();
  if (cmd.empty())
    ShowUsage(5,
              {tool == Tool::Line ? "    Usage:  TROV  filename  searchtext  replacetext"
                                  : "    Usage:  TROVB  filename  searchtext  replacetext",
               "", "    If 'searchtext' or 'replacetext' contains one or",
               "    more blank spaces, place quotes around the text.", "",
               "    If '/C' specified, use case sensitive search.", "    If '/Q' specified, remove quotes around text."},
              false);
  // The options are the line's last two characters, one after another from the end.
  Command command;
  static constexpr std::string_view kOptions[] = {"/C", "/Q"};
  for (std::string_view option = TakeTrailingSwitch(cmd, kOptions); !option.empty();
       option = TakeTrailingSwitch(cmd, kOptions))
    (option == "/C" ? command.replace.caseSensitive : command.stripQuotes) = true;

  std::vector<std::string> words(13);
  if (ParseCommandLineLastAlias(cmd, command.fileSpec, command.baseName, command.ext, words) != 1)
    StopWithError(message::kInvalidParameters);
  Replacement& r = command.replace;
  r.search = words[0];
  r.replacement = words[1];
  if (!r.caseSensitive) UpperAscii(r.search);
  if (command.stripQuotes) {
    // The line tool takes the quotes off any quoted text; the block tool only off one
    // longer than two characters, so its search text is never empty.
    const std::size_t longerThan = tool == Tool::Line ? 1 : 2;
    StripQuotes(r.search, longerThan);
    StripQuotes(r.replacement, longerThan);
  }
  if (r.search.empty()) StopWithError("No search string specified");
  if (tool == Tool::Block && r.replacement.size() > r.search.size()) StopWithError("Replacement text too long");

  int16_t fileNo = 1;
  std::string mode = "B";
  OpenNamedFile(fileNo, command.fileSpec, mode, command.length);
  if (command.length == -1) StopWithError(message::kInvalidFilename);
  if (command.length == 0) StopWithError(message::NotFound(command.fileSpec));
  // A read-only file is refused before anything changes, also for a user whom the system
  // would let write through the read-only bit.
  if (mode != "W" || (plat::GetAttributes(command.fileSpec) & plat::kReadOnly) != 0)
    StopWithError("Path/File access error");

  Say(message::kPleaseStandby);
  return command;
}

void StopWritingInput(const Command& command) { StopWithError(message::ErrorWriting(command.fileSpec)); }

}  // namespace trov
