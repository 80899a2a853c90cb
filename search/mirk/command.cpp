#include "search/mirk/command.h"

#include <array>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/cmdline.h"
#include "shared/numparse.h"
#include "shared/textcase.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// The first "/" + letter that is an option: not at the start of the line, and not the
// second half of a "//", which stands for a literal "/" (after a run of slashes, the
// pairs go first). 0-based index of the "/", npos when none.
std::size_t FindOption(const std::string& upper, char letter) {
  for (std::size_t at = upper.find(std::string{'/', letter}); at != npos;
       at = upper.find(std::string{'/', letter}, at + 1)) {
    if (at == 0) continue;
    std::size_t slashesBefore = 0;
    while (slashesBefore < at && upper[at - 1 - slashesBefore] == '/') ++slashesBefore;
    if (slashesBefore % 2 == 0) return at;
  }
  return npos;
}

// Cuts an option with a value ("/E" or "/P" at `at`) out of the line and returns the
// value as typed: after blanks, up to the next blank or "/" or the line's end.
std::string CutValuedOption(std::string& line, std::size_t at) {
  std::size_t from = line.find_first_not_of(' ', at + 2);
  if (from == npos) from = line.size();
  std::size_t end = line.find_first_of(" /", from);
  if (end == npos) end = line.size();
  std::string value = line.substr(from, end - from);
  line = line.substr(0, at) + line.substr(end);
  CutTrailingBlanks(line);
  return value;
}

// An option of the last two characters; false when the line does not end with one.
bool TakeTrailingOption(std::string& line, SearchOptions& o) {
  if (line.size() < 2 || line[line.size() - 2] != '/') return false;
  const char letter = UpperAsciiCopy(line.substr(line.size() - 1))[0];
  switch (letter) {
    case 'C': o.engine.caseSensitive = true; break;
    case 'D': o.writeResults = true; break;
    case 'L': o.engine.countLines = true; break;
    case 'N': o.engine.skipBlanks = true; o.literalText = true; break;
    case 'O': o.showOffsets = true; break;
    case 'Q': o.stripQuotes = true; break;
    case 'S': o.literalText = true; break;
    case 'W': o.engine.wholeWord = true; break;
    case '1': o.firstHitOnly = true; break;
    default: return false;
  }
  line.resize(line.size() - 2);
  CutTrailingBlanks(line);
  return true;
}

}  // namespace

CommandStatus ParseSearchCommand(std::string line, SearchCommand& command) {
  SearchOptions& o = command.options;
  CutTrailingBlanks(line);
  if (line.empty()) return CommandStatus::Empty;

  for (;;) {
    if (std::size_t at = FindOption(UpperAsciiCopy(line), 'E'); at != npos) {
      const std::string value = CutValuedOption(line, at);
      if (!value.empty()) o.engine.skipChar1 = static_cast<unsigned char>(value[0]);
      if (value.size() > 1) o.engine.skipChar2 = static_cast<unsigned char>(value[1]);
      o.engine.skipBlanks = true;
      o.literalText = true;
    }
    if (std::size_t at = FindOption(UpperAsciiCopy(line), 'P'); at != npos)
      o.contextLead = ParseLong(CutValuedOption(line, at));
    if (!TakeTrailingOption(line, o)) break;
  }

  if (!o.engine.caseSensitive) line = UpperAsciiCopy(line);
  const std::size_t blank = line.find(' ');
  if (blank == npos) return CommandStatus::InvalidParameters;
  command.fileSpec = line.substr(0, blank);
  const std::string textsPart = line.substr(line.find_first_not_of(' ', blank));

  command.texts.clear();
  if (o.literalText) {
    command.texts.push_back(textsPart);
  } else {
    // A blank in front, so that the first text is not taken for a file specification.
    std::string cmd = " " + textsPart, spec, base, ext;
    std::vector<std::string> words(13);
    const int last = ParseCommandLine(cmd, spec, base, ext, words);
    if (last < 0 || last > 9) return CommandStatus::InvalidParameters;
    command.texts.assign(words.begin(), words.begin() + last + 1);
  }

  if (o.stripQuotes)
    for (std::string& text : command.texts)
      if (text.size() > 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return CommandStatus::Ok;
}

void ShowSearchUsage(const std::string& program) {
  const std::string usage = "Usage:  " + program + "  filespec  text1,  text2, ...     ";
  static constexpr std::array<const char*, 11> kOptions = {"/C  ", "/D  ", "/Exx", "/L  ", "/N  ", "/O  ",
                                                           "/Pnn", "/Q  ", "/S  ", "/W  ", "/1  "};
  static constexpr std::array<const char*, 11> kExplanations = {
      "If '/C' specified, set search method to case sensitive",
      "If '/D' specified, write search results to output file",
      "If '/E' specified, exclude char(s) 'xx' in '/N' search",
      "If '/L' specified, show line numbers in search results",
      "If '/N' specified, skip over characters if <= ASCII 32",
      "If '/O' specified, show file offsets in search results",
      "If '/P' specified, show result text from -nn positions",
      "If '/Q' specified, remove quotes around text to search",
      "If '/S' specified, set search to literal (string) mode",
      "If '/W' specified, set search to match whole word only",
      "If '/1' specified, show one (1) search result per file",
  };
  plat::ClearScreen();
  plat::SetCursor(1, 1);
  plat::ShowCursor(true);
  std::string text = "    " + usage + "\r\n";
  for (const char* option : kOptions) text += "    " + usage.substr(0, usage.size() - 4) + option + "\r\n";
  text += "\r\n";
  for (std::size_t i = 0; i < kExplanations.size(); ++i)
    text += std::string("    ") + kExplanations[i] + (i + 1 < kExplanations.size() ? "\r\n" : "");
  plat::WriteTty(text);
  plat::CloseAll();
  plat::EndProgram(0);
}
