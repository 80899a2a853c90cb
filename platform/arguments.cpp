/*
 * Splits the tail in one pass, with `inWord` telling an empty word from none.
 */
#include "platform/arguments.h"

namespace plat {

std::vector<std::string> StartupArguments(const std::string& tail) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : tail) {
    if (c == '"') {
      quoted = !quoted;
      // A quote by itself starts a word, so `""` yields an empty argument.
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace plat
