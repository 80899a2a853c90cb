// The command-line kit and the command-line splitters on any command tail: a switch is cut
// only where it stands, what is left keeps to each rule's promises, and every splitter
// returns words that lie in the line it cleaned.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shared/cmdline.h"
#include "shared/switches.h"
#include "shared/textcase.h"
#include "testing/fuzz/fuzz.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// A single input byte picks one of these for the checks by name, while TakeTrailingSwitch is
// handed the whole list.
const std::string_view kNames[] = {"/N", "/E", "/~T", "/~L", "/D", "/L", "/W", "/Q", "/B", "/R", "/A", "/C", "/P", "/U"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return UpperAsciiCopy(std::string(a)) == UpperAsciiCopy(std::string(b));
}

bool EndsWithBlank(const std::string& s) { return !s.empty() && s.back() == ' '; }

// FindSwitch on the untouched line gives `at`, the yardstick for the calls that follow: each of
// them must agree with it on whether the switch is there. Those calls edit the line in place, so
// `line` is set back to the original before each one.
void CheckSwitches(const std::string& original, std::string_view name, SwitchRules rules, std::size_t longest) {
  const std::size_t at = FindSwitch(original, name, rules);
  if (at != npos) {
    FUZZ_CHECK(at + name.size() <= original.size());
    FUZZ_CHECK(SameIgnoringCase(original.substr(at, name.size()), name));
    FUZZ_CHECK(!(rules.notAtStart && at == 0));
  }

  std::string line = original;
  FUZZ_CHECK(TakeSwitch(line, name, rules) == (at != npos));
  if (at == npos) {
    FUZZ_CHECK(line == original);
  } else {
    // An upper bound, since blanks around the switch may go along with the name.
    FUZZ_CHECK(line.size() + name.size() <= original.size());
    FUZZ_CHECK(line.empty() || (line.front() != ' ' && line.back() != ' '));
  }

  line = original;
  const std::optional<std::string> value = TakeSwitchValue(line, name, rules);
  // A switch with nothing behind it must still give a value, an empty one; no value at all means
  // the switch was not found.
  FUZZ_CHECK(value.has_value() == (at != npos));
  if (value) {
    FUZZ_CHECK(value->find_first_of(" /") == npos);
    FUZZ_CHECK(line.size() + name.size() + value->size() <= original.size());
    FUZZ_CHECK(!EndsWithBlank(line));
    // Blanks before the switch may be trimmed, so the line can end up shorter than `at`. For "ab
    // /N", `at` is 4 and the line left is "ab", so only min(4, 2) = 2 characters are compared.
    FUZZ_CHECK(original.substr(0, std::min(at, line.size())) == line.substr(0, std::min(at, line.size())));
  } else {
    FUZZ_CHECK(line == original);
  }

  line = original;
  const std::optional<std::string> tail = TakeSwitchTail(line, name, longest, rules);
  // Checked in one direction only: a switch that was found may still be refused, for instance when
  // its tail is longer than `longest`, and then the line must be untouched.
  if (tail) {
    FUZZ_CHECK(at != npos);
    FUZZ_CHECK(*tail == original.substr(at + name.size()));
    FUZZ_CHECK(tail->size() <= longest);
    std::string before = original.substr(0, at);
    CutTrailingBlanks(before);
    FUZZ_CHECK(line == before);
  } else {
    FUZZ_CHECK(line == original);
  }

  line = original;
  std::size_t steps = 0;
  // An empty result ends the loop. The step count catches a call that reports a switch without
  // shortening the line, which would otherwise never end.
  for (std::string_view taken = TakeTrailingSwitch(line, kNames); !taken.empty();
       taken = TakeTrailingSwitch(line, kNames)) {
    FUZZ_CHECK(++steps <= original.size());
    FUZZ_CHECK(!EndsWithBlank(line));
  }

  line = original;
  std::string inside = "unchanged";
  switch (TakeMarkedSwitch(line, name, inside)) {
    case MarkedSwitch::Taken:
      FUZZ_CHECK(UpperAsciiCopy(inside).find(UpperAsciiCopy(std::string(name))) == npos);
      // Both marks must leave the line, hence twice the name. "/Nabc/N" has 7 characters: 3 inside
      // and 4 in the marks, which leaves nothing for the line.
      FUZZ_CHECK(line.size() + inside.size() + 2 * name.size() <= original.size());
      FUZZ_CHECK(!EndsWithBlank(line));
      break;
    case MarkedSwitch::Unclosed:
    case MarkedSwitch::None:
      FUZZ_CHECK(line == original);
      // The preset text shows that a call which takes nothing does not write to `inside` either.
      FUZZ_CHECK(inside == "unchanged");
      break;
  }
}

using Splitter = int (*)(std::string&, std::string&, std::string&, std::string&, std::vector<std::string>&);

// A function pointer carries no default arguments, so this wrapper and the next give
// ParseCommandLine the five-parameter shape of Splitter, one with its default word limit and one
// with 11.
int Split13(std::string& c, std::string& f, std::string& b, std::string& e, std::vector<std::string>& w) {
  return ParseCommandLine(c, f, b, e, w);
}
int Split11(std::string& c, std::string& f, std::string& b, std::string& e, std::vector<std::string>& w) {
  return ParseCommandLine(c, f, b, e, w, 11);
}

// What CheckSplitter may expect of one splitter: `maxWords` bounds the index of the last word, and
// `quotesMatter` allows blanks inside a word that opens with a quote.
struct Edition {
  Splitter split;
  int maxWords;
  bool quotesMatter;
};

const Edition kEditions[] = {
    {Split13, 13, true},
    {Split11, 11, true},
    {ParseCommandLineCaseOnly, 13, true},
    {ParseCommandLineLastAlias, 11, true},
    {ParseCommandLineKeepPath, 11, true},
    {ParseCommandLineNoQuotes, 11, false},
};

void CheckSplitter(const Edition& e, const std::string& original) {
  std::string cmd = original, fileSpec, baseName, ext;
  std::vector<std::string> words;
  const int last = e.split(cmd, fileSpec, baseName, ext, words);
  // `last` is the index of the last word, so -1 stands for a line without words.
  FUZZ_CHECK(last >= -1 && last < e.maxWords);
  // The list has at least 13 entries whatever the edition's limit, so the indexing up to `last`
  // below stays in range.
  FUZZ_CHECK(words.size() >= 13);
  FUZZ_CHECK(!EndsWithBlank(cmd));
  FUZZ_CHECK(cmd.size() <= original.size() + 1);  // an unclosed quote may be closed
  for (int i = 0; i <= last; ++i) {
    const std::string& w = words[static_cast<std::size_t>(i)];
    FUZZ_CHECK(cmd.find(w) != npos);
    if (!e.quotesMatter || w.empty() || w.front() != '"') FUZZ_CHECK(w.find(' ') == npos);
  }
  if (!e.quotesMatter) FUZZ_CHECK(cmd.find("  ") == npos);

  // The same line splits the same way again.
  std::string again = original, fileSpec2, baseName2, ext2;
  std::vector<std::string> words2;
  // A second run on fresh variables shows up anything carried over from the first call. Words past
  // `last` are not compared.
  FUZZ_CHECK(e.split(again, fileSpec2, baseName2, ext2, words2) == last);
  FUZZ_CHECK(again == cmd && fileSpec2 == fileSpec && baseName2 == baseName && ext2 == ext);
  for (int i = 0; i <= last; ++i) FUZZ_CHECK(words2[static_cast<std::size_t>(i)] == words[static_cast<std::size_t>(i)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The splitters look up the entries a name has: they run in an empty folder that is the
  // root of drive C:, so that ".." never reaches a large folder.
  static const suite_fuzz::ScratchFolder folder("splitters");
  // Initialized after `folder`, whose path it needs, and before the first splitter runs. Both are
  // static, so they are set up once per process.
  static const bool drive = setenv("DOS_C", folder.Path().c_str(), 1) == 0;
  (void)drive;
  suite_fuzz::Input in(data, size);
  const uint8_t options = in.Byte();
  const std::string_view name = kNames[in.Byte() % std::size(kNames)];
  const SwitchRules rules{.doubleSlashLiteral = (options & 1) != 0, .notAtStart = (options & 2) != 0};
  // Read even when option bit 4 lifts the limit, so that flipping the bit does not shift the bytes
  // that form the line.
  const uint8_t longestByte = in.Byte();
  const std::size_t longest = (options & 4) != 0 ? npos : longestByte;
  const std::string line = in.Rest();

  CheckSwitches(line, name, rules, longest);
  for (const Edition& e : kEditions) CheckSplitter(e, line);
  // The result is not compared with anything; the call only has to come back.
  WordValue(line, (options & 8) != 0);
  return 0;
}
