#include "platform/comspec/line.h"

namespace {

// Reads one word of `text` from `pos` (quotes group, are removed), stopping at a blank or
// ">" outside quotes; `pos` ends on the character that stopped it.
std::string ReadWord(const std::string& text, std::size_t& pos, bool stopAtGreater) {
  std::string word;
  bool quoted = false;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (IsBlank(c) || (stopAtGreater && c == '>'))) break;
    word += c;
  }
  return word;
}

}  // namespace

std::string SkipBlanks(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

SplitLine SplitCommandLine(const std::string& line) {
  SplitLine out;
  // First the redirections go, so that the rest is the line as typed without them.
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || c != '>') {
      text += c;
      ++i;
      continue;
    }
    Redirection r;
    ++i;
    if (i < line.size() && line[i] == '>') {
      r.append = true;
      ++i;
    }
    while (i < line.size() && IsBlank(line[i])) ++i;
    bool hadQuote = i < line.size() && line[i] == '"';
    r.target = ReadWord(line, i, true);
    if (r.target.empty() && !hadQuote) out.valid = false;
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    out.output = r;
  }

  // Then the command word: up to a blank or "/" outside quotes.
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  quoted = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (IsBlank(c) || c == '/')) break;
    out.name += c;
  }
  out.rest = text.substr(i);
  return out;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i >= text.size()) break;
    words.push_back(ReadWord(text, i, false));
  }
  return words;
}
