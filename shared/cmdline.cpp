#include "shared/cmdline.h"

#include <algorithm>
#include <optional>

#include "platform/files.h"
#include "platform/programs.h"
#include "shared/alias.h"
#include "shared/textcase.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// Every single "/" becomes a blank; "//" stands for one literal "/".
void SplitSlashes(std::string& cmd) {
  for (std::size_t i = cmd.find('/'); i != npos; i = cmd.find('/', i + 1)) {
    if (i + 1 < cmd.size() && cmd[i + 1] == '/')
      cmd.erase(i, 1);
    else
      cmd[i] = ' ';
  }
}

// 1-based position of ch at or after `from`, 0 when none.
std::size_t FindFrom(const std::string& s, char ch, std::size_t from) {
  if (from < 1 || from > s.size()) return 0;
  std::size_t i = s.find(ch, from - 1);
  return i == npos ? 0 : i + 1;
}

std::size_t FindPairOfBlanks(const std::string& s, std::size_t from) {
  if (from < 1 || from > s.size()) return 0;
  std::size_t i = s.find("  ", from - 1);
  return i == npos ? 0 : i + 1;
}

// Runs of blanks shrink to one, except between a pair of double quotes; an opening quote
// without a closing one is closed at the end, unless it is the line's last character.
void CollapseBlanks(std::string& cmd) {
  std::size_t q1 = FindFrom(cmd, '"', 1);
  std::size_t q2 = q1 ? FindFrom(cmd, '"', q1 + 1) : 0;
  std::size_t pos = 1;
  for (;;) {
    std::size_t p = FindPairOfBlanks(cmd, pos);
    while (q2 > 0 && (p == 0 || p > q2)) {
      q1 = FindFrom(cmd, '"', q2 + 1);
      q2 = q1 ? FindFrom(cmd, '"', q1 + 1) : 0;
    }
    if (q2 == 0 && q1 > 0 && q1 != cmd.size()) {
      cmd += '"';
      q2 = cmd.size();
    }
    if (p == 0) break;
    if (q1 < p && p < q2) {
      pos = q2;
      continue;
    }
    cmd.erase(p - 1, 1);
    if (p < q1) {
      --q1;
      --q2;
    }
    pos = p;
  }
}

// The end (0-based index of the blank, or size) of the first word: the first blank that
// lies outside a pair of double quotes.
std::size_t FirstWordEnd(const std::string& cmd) {
  bool quoted = false;
  for (std::size_t i = 0; i < cmd.size(); ++i) {
    if (cmd[i] == '"') quoted = !quoted;
    else if (cmd[i] == ' ' && !quoted) return i;
  }
  return cmd.size();
}

// Takes words from 0-based index `pos`: a quoted word keeps its quotes and blanks; the
// character after a closing quote is passed over as the separating blank.
int TakeWords(const std::string& cmd, std::size_t pos, std::vector<std::string>& words, int maxWords,
              bool quotesMatter) {
  if (words.size() < 13) words.resize(13);
  int count = 0;
  while (pos < cmd.size() && count < maxWords) {
    std::size_t end;
    std::size_t next;
    if (quotesMatter && cmd[pos] == '"') {
      std::size_t close = cmd.find('"', pos + 1);
      end = close == npos ? cmd.size() : close + 1;
      next = end + 1;
    } else {
      std::size_t blank = cmd.find(' ', pos);
      end = blank == npos ? cmd.size() : blank;
      next = end + 1;
    }
    words[static_cast<std::size_t>(count++)] = cmd.substr(pos, end - pos);
    pos = next;
  }
  return count - 1;
}

// The alias of an existing entry, lower case, or the alias made from the text alone. The
// real alias keeps two long names that share their first six characters apart.
std::string AliasFor(const std::string& pathSoFar, std::string component, std::string& base,
                     std::string& ext) {
  if (std::optional<std::string> real = plat::ExistingAlias(pathSoFar)) {
    std::string alias = *real;
    LowerAscii(alias);
    std::string dummy = alias;
    ShortNameAlias(dummy, base, ext);
    return alias;
  }
  ShortNameAlias(component, base, ext);
  return component;
}

// A "/" that is left in a file specification (typed as "//") separates components as "\"
// does: no DOS name holds one, and a name that held it would lead elsewhere.
void SlashesAsSeparators(std::string& spec) { std::replace(spec.begin(), spec.end(), '/', '\\'); }

std::string StripQuotes(std::string s) {
  std::erase(s, '"');
  return s;
}

// The component walk shared by the normalisers: each component between "\" (from the
// end, not before `stop`) is replaced by what `rewrite` makes of it.
template <typename Rewrite>
void WalkComponents(std::string& spec, std::size_t stop, Rewrite rewrite) {
  std::size_t end = spec.size();
  bool last = true;
  while (end > stop) {
    std::size_t slash = spec.rfind('\\', end - 1);
    std::size_t begin = (slash == npos || slash < stop) ? stop : slash + 1;
    // A component of quotes alone is as empty as none.
    if (end > begin && spec.find_first_not_of('"', begin) < end) {
      std::string component = spec.substr(begin, end - begin);
      std::string rewritten = rewrite(component, begin, end, last);
      spec.replace(begin, end - begin, rewritten);
      last = false;
    } else if (last) {
      last = false;  // a trailing "\" names no file
    }
    if (begin == stop) break;
    end = begin - 1;
  }
}

// Gives every component from `stop` on its alias with the first letter upper-cased;
// "." and ".." stay; the last component gives baseName and ext.
void AliasComponents(std::string& spec, std::size_t stop, std::string& baseName, std::string& ext) {
  const std::string original = spec;
  WalkComponents(spec, stop, [&](std::string component, std::size_t, std::size_t end, bool last) {
    if (component[0] == '"') component = component.size() >= 2 ? component.substr(1, component.size() - 2) : "";
    if (component == "." || component == "..") return component;
    std::string base, extension;
    std::string alias = AliasFor(StripQuotes(original.substr(0, end)), component, base, extension);
    if (last) {
      baseName = base;
      ext = extension;
    }
    UpperFirst(alias);
    return alias;
  });
}

// A command line that does not begin with a file specification names none.
void ClearFileSpec(std::string& fileSpec, std::string& baseName, std::string& ext) {
  fileSpec.clear();
  baseName.clear();
  ext.clear();
}

// With a ":" anywhere the first character (the drive letter) is upper-cased and the
// component walk stops after the ":". Returns where the walk stops.
std::size_t UpperDrive(std::string& spec) {
  std::size_t colon = spec.find(':');
  if (colon == npos) return 0;
  UpperFirst(spec);
  return colon + 1;
}

}  // namespace

void NormalizeFileSpec(std::string& spec, std::string& baseName, std::string& ext) {
  SlashesAsSeparators(spec);
  LowerAscii(spec);
  std::size_t stop = UpperDrive(spec);
  AliasComponents(spec, stop, baseName, ext);
}

void NormalizeFileSpecLastAlias(std::string& spec, std::string& baseName, std::string& ext) {
  SlashesAsSeparators(spec);
  LowerAscii(spec);
  std::size_t stop = 0;
  std::size_t driveRoot = spec.find(":\\");
  if (driveRoot != npos) {
    UpperFirst(spec);
    stop = spec.find('\\') + 1;
  }
  AliasComponents(spec, stop, baseName, ext);
}

void NormalizeFileSpecCaseOnly(std::string& spec, std::string&, std::string&) {
  SlashesAsSeparators(spec);
  LowerAscii(spec);
  std::size_t stop = UpperDrive(spec);
  WalkComponents(spec, stop, [](std::string component, std::size_t, std::size_t, bool) {
    if (component == "..") return component;
    if (component.size() >= 2 && component.front() == '"' && component.back() == '"')
      component = component.substr(1, component.size() - 2);
    UpperFirst(component);
    return component;
  });
}

namespace {

// The words a Linux shell gave as one (plat::GivenWords) stay one word while the line is
// split: the blanks and double quotes inside each, found in order and without regard to
// case (the tool may have upper-cased the line), are held as bytes that the line does not
// hold, and given back in every word the splitter returns.
class GivenWordsHeld {
 public:
  explicit GivenWordsHeld(std::string& cmd) {
    const std::vector<std::string>& given = plat::GivenWords();
    if (given.empty()) return;
    for (char c = 1; c < ' ' && quote_ == 0; ++c) {
      if (c == '\t' || cmd.find(c) != npos) continue;
      (blank_ == 0 ? blank_ : quote_) = c;
    }
    if (quote_ == 0) return;
    const std::string upper = UpperAsciiCopy(cmd);
    std::size_t from = 0;
    for (const std::string& word : given) {
      const std::string wanted = UpperAsciiCopy(word);
      for (std::size_t at = upper.find(wanted, from); at != npos; at = upper.find(wanted, at + 1)) {
        const std::size_t end = at + wanted.size();
        if ((at > 0 && upper[at - 1] != ' ') || (end < upper.size() && upper[end] != ' ')) continue;
        for (std::size_t i = at; i < end; ++i) {
          if (cmd[i] == ' ') cmd[i] = blank_;
          else if (cmd[i] == '"') cmd[i] = quote_;
        }
        from = end;
        break;
      }
    }
  }
  /// Gives the held characters back in `s`.
  void Restore(std::string& s) const {
    if (quote_ == 0) return;
    for (char& c : s) {
      if (c == blank_) c = ' ';
      else if (c == quote_) c = '"';
    }
  }
  /// Gives them back in cmd and in the words taken (index 0 to `last`).
  void Restore(std::string& cmd, std::vector<std::string>& words, int last) const {
    Restore(cmd);
    for (int i = 0; i <= last; ++i) Restore(words[static_cast<std::size_t>(i)]);
  }

 private:
  char blank_ = 0, quote_ = 0;
};

// The splitter with double quotes: cleans cmd, hands the first word (when the line begins
// with one) to `normalise`, which sets fileSpec, baseName and ext, and takes the words.
template <typename Normalise>
int SplitQuoted(std::string& cmd, std::string& fileSpec, std::string& baseName, std::string& ext,
                std::vector<std::string>& words, int maxWords, Normalise normalise) {
  const GivenWordsHeld given(cmd);
  SplitSlashes(cmd);
  CutTrailingBlanks(cmd);
  CollapseBlanks(cmd);
  std::size_t start = 1;
  if (!cmd.empty() && static_cast<unsigned char>(cmd[0]) > ' ') {
    std::size_t end = FirstWordEnd(cmd);
    std::string first = cmd.substr(0, end);
    given.Restore(first);
    normalise(first);
    start = end + 1;
  } else {
    ClearFileSpec(fileSpec, baseName, ext);
  }
  const int last = TakeWords(cmd, start, words, maxWords, true);
  given.Restore(cmd, words, last);
  return last;
}

}  // namespace

int ParseCommandLine(std::string& cmd, std::string& fileSpec, std::string& baseName, std::string& ext,
                     std::vector<std::string>& words, int maxWords) {
  return SplitQuoted(cmd, fileSpec, baseName, ext, words, maxWords, [&](std::string word) {
    fileSpec = std::move(word);
    NormalizeFileSpec(fileSpec, baseName, ext);
  });
}

int ParseCommandLineCaseOnly(std::string& cmd, std::string& fileSpec, std::string& baseName, std::string& ext,
                             std::vector<std::string>& words) {
  return SplitQuoted(cmd, fileSpec, baseName, ext, words, 13, [&](std::string word) {
    fileSpec = std::move(word);
    NormalizeFileSpecCaseOnly(fileSpec, baseName, ext);
  });
}

int ParseCommandLineLastAlias(std::string& cmd, std::string& fileSpec, std::string& baseName,
                              std::string& ext, std::vector<std::string>& words) {
  return SplitQuoted(cmd, fileSpec, baseName, ext, words, 11, [&](std::string word) {
    fileSpec = std::move(word);
    NormalizeFileSpecLastAlias(fileSpec, baseName, ext);
  });
}

int ParseCommandLineKeepPath(std::string& cmd, std::string& fileSpec, std::string& baseName,
                             std::string& ext, std::vector<std::string>& words) {
  return SplitQuoted(cmd, fileSpec, baseName, ext, words, 11, [&](std::string word) {
    SlashesAsSeparators(word);
    std::size_t slash = word.rfind('\\');
    std::size_t cut = slash != npos ? slash + 1 : (word.find(':') != npos ? word.find(':') + 1 : 0);
    std::string path = word.substr(0, cut);
    std::string last = word.substr(cut);
    if (last.find_first_not_of('"') == npos) {
      // After a trailing "\" there is no name, and the path before it is not one.
      fileSpec = word;
      baseName.clear();
      ext.clear();
      return;
    }
    if (last.size() >= 2 && last.front() == '"' && last.back() == '"') last = last.substr(1, last.size() - 2);
    std::string alias = AliasFor(StripQuotes(word), last, baseName, ext);
    // Keep the case as typed, in the name and in its base name and extension, where the
    // real alias is only the name itself (an alias made from the text alone is the name as
    // typed already).
    std::string typed = last, b, e;
    ShortNameAlias(typed, b, e);
    std::string lowerTyped = typed;
    LowerAscii(lowerTyped);
    if (lowerTyped == alias) {
      alias = typed;
      baseName = b;
      ext = e;
    }
    fileSpec = path + alias;
  });
}

int ParseCommandLineNoQuotes(std::string& cmd, std::string& fileSpec, std::string& baseName,
                             std::string& ext, std::vector<std::string>& words) {
  const GivenWordsHeld given(cmd);
  SplitSlashes(cmd);
  CutTrailingBlanks(cmd);
  for (std::size_t i = cmd.find("  "); i != npos; i = cmd.find("  ", i)) cmd.erase(i, 1);
  std::size_t start = 1;
  if (!cmd.empty() && static_cast<unsigned char>(cmd[0]) > ' ') {
    std::size_t end = cmd.find(' ');
    if (end == npos) end = cmd.size();
    std::string word = cmd.substr(0, end);
    given.Restore(word);
    SlashesAsSeparators(word);
    std::size_t colon = word.find(':');
    std::size_t slash = word.rfind('\\');
    std::size_t cut = 0;
    if (slash != npos && (colon == npos || slash > colon)) cut = slash + 1;
    else if (colon != npos) cut = colon + 1;
    // The word holds no blank, so of the alias rule only its dots apply.
    std::string name = word.substr(cut);
    ShortNameAlias(name, baseName, ext);
    fileSpec = word.substr(0, cut) + name;
    start = end + 1;
  } else {
    ClearFileSpec(fileSpec, baseName, ext);
  }
  const int last = TakeWords(cmd, start, words, 11, false);
  given.Restore(cmd, words, last);
  return last;
}

int32_t WordValue(const std::string& word, bool plusReadsZero) {
  std::size_t i = 0;
  while (i < word.size() && word[i] == ' ') ++i;
  uint32_t value = 0;
  if (i < word.size() && word[i] == '&') {
    for (i += 2; i < word.size(); ++i) {
      char c = word[i];
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else break;
      value = value * 16u + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
  }
  bool negative = false;
  if (i < word.size() && word[i] == '+') {
    if (plusReadsZero) return 0;
    ++i;
  } else if (i < word.size() && word[i] == '-') {
    negative = true;
    ++i;
  }
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    value = value * 10u + static_cast<uint32_t>(word[i] - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::string OutputName(const std::string& baseName, const std::string& ext) {
  return baseName + (UpperAsciiCopy(ext) == "OUT" ? ".tmp" : ".out");
}

bool IsShortFileName(const std::string& baseName, const std::string& ext) {
  return !baseName.empty() && baseName.size() <= 8 && ext.size() <= 3 && ext.find('.') == std::string::npos;
}
