/*
 * Turns the command line of a text search into options, a file specification and a list of texts,
 * and shows the usage screen. The options are cut out of the line first, because they decide how
 * the rest is read: whether it is put into capitals, and whether the texts stay one string or are
 * split. The first blank then divides the file specification from the texts. Options are only
 * switched on here, so the caller supplies a SearchCommand that already holds the defaults.
 */
#include "search/mirk/command.h"

#include <optional>
#include <string_view>

#include "shared/cmdline.h"
#include "shared/numparse.h"
#include "shared/switches.h"
#include "shared/textcase.h"
#include "shared/usage.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// "/Exx" and "/Pnn" stand anywhere after the file specification; "//" is a literal "/".
constexpr SwitchRules kValuedOption{.doubleSlashLiteral = true, .notAtStart = true};

// The options taken from the end of the line, one after another, in either case.
constexpr std::string_view kTrailingOptions[] = {"/C", "/D", "/L", "/N", "/O", "/Q", "/S", "/W", "/1"};

// An option of the last two characters; false when the line does not end with one.
bool TakeTrailingOption(std::string& line, SearchOptions& o) {
  const std::string_view option = TakeTrailingSwitch(line, kTrailingOptions);
  if (option.empty()) return false;
  switch (option[1]) {
    case 'C': o.engine.caseSensitive = true; break;
    case 'D': o.writeResults = true; break;
    case 'L': o.engine.countLines = true; break;
    // Skipping blanks brings literal mode with it, so the rest of the line stays a single text.
    case 'N': o.engine.skipBlanks = true; o.literalText = true; break;
    case 'O': o.showOffsets = true; break;
    case 'Q': o.stripQuotes = true; break;
    case 'S': o.literalText = true; break;
    case 'W': o.engine.wholeWord = true; break;
    case '1': o.firstHitOnly = true; break;
  }
  return true;
}

}  // namespace

CommandStatus ParseSearchCommand(std::string line, SearchCommand& command) {
  SearchOptions& o = command.options;
  CutTrailingBlanks(line);
  if (line.empty()) return CommandStatus::Empty;

  // Only a trailing option starts another round, and each one taken shortens the line, so the loop
  // ends.
  for (;;) {
    if (const std::optional<std::string> value = TakeSwitchValue(line, "/E", kValuedOption)) {
      // Reads at most two characters, before the line is put into capitals: "ab" sets both, "a"
      // only the first. The cast keeps codes from 128 up positive.
      if (!value->empty()) o.engine.skipChar1 = static_cast<unsigned char>((*value)[0]);
      if (value->size() > 1) o.engine.skipChar2 = static_cast<unsigned char>((*value)[1]);
      o.engine.skipBlanks = true;
      o.literalText = true;
    }
    if (const std::optional<std::string> value = TakeSwitchValue(line, "/P", kValuedOption))
      o.contextLead = ParseLong(*value);
    if (!TakeTrailingOption(line, o)) break;
  }

  // Must wait until the options are out, since a /C at the very end still decides it. The file
  // specification is folded too.
  if (!o.engine.caseSensitive) line = UpperAsciiCopy(line);
  const std::size_t blank = line.find(' ');
  if (blank == npos) return CommandStatus::InvalidParameters;
  command.fileSpec = line.substr(0, blank);
  const std::string textsPart = line.substr(line.find_first_not_of(' ', blank));

  command.texts.clear();
  // Literal mode keeps commas and blanks: ONE, TWO is one text here and goes through the command
  // line parser otherwise.
  if (o.literalText) {
    command.texts.push_back(textsPart);
  } else {
    // A blank in front, so that the first text is not taken for a file specification.
    std::string cmd = " " + textsPart, spec, base, ext;
    std::vector<std::string> words(13);
    const int last = ParseCommandLine(cmd, spec, base, ext, words);
    // The parser's result is used as the index of the last word, so 0 to 9 means one to ten texts.
    if (last < 0 || last > 9) return CommandStatus::InvalidParameters;
    command.texts.assign(words.begin(), words.begin() + last + 1);
  }

  // A text of just two quotes is left alone, as nothing would remain of it. In literal mode only
  // the outermost pair goes: "A", "B" becomes A", "B.
  if (o.stripQuotes)
    for (std::string& text : command.texts)
      if (text.size() > 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return CommandStatus::Ok;
}

void ShowSearchUsage(const std::string& program) {
  // Each ending added below is four characters wide, blanks included, which keeps the usage lines
  // equally long.
  const std::string usage = "    Usage:  " + program + "  filespec  text1,  text2, ... ";
  ShowUsage(1,
            {
                usage + "    ",
                usage + "/C  ",
                usage + "/D  ",
                usage + "/Exx",
                usage + "/L  ",
                usage + "/N  ",
                usage + "/O  ",
                usage + "/Pnn",
                usage + "/Q  ",
                usage + "/S  ",
                usage + "/W  ",
                usage + "/1  ",
                "",
                "    If '/C' specified, set search method to case sensitive",
                "    If '/D' specified, write search results to output file",
                "    If '/E' specified, exclude char(s) 'xx' in '/N' search",
                "    If '/L' specified, show line numbers in search results",
                "    If '/N' specified, skip over characters if <= ASCII 32",
                "    If '/O' specified, show file offsets in search results",
                "    If '/P' specified, show result text from -nn positions",
                "    If '/Q' specified, remove quotes around text to search",
                "    If '/S' specified, set search to literal (string) mode",
                "    If '/W' specified, set search to match whole word only",
                "    If '/1' specified, show one (1) search result per file",
            },
            false);
}
