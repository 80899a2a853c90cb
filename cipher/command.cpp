/*
 * Checks file names in place and reads argument words as 32-bit keys, in two variants that share a
 * shape but differ in limits and key reading.
 */
#include "cipher/command.h"

#include "shared/cmdline.h"
#include "shared/textcase.h"

bool FirstEditionName(std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return name.size() <= 8;
  if (dot > 8 || name.size() - dot - 1 > 3 || name.find('.', dot + 1) != std::string::npos) return false;
  if (name.back() == '.') name.pop_back();
  return true;
}

bool SecondEditionName(std::string& name) {
  UpperAscii(name);
  const std::size_t dot = name.find('.');
  const std::size_t base = dot == std::string::npos ? name.size() : dot;
  if (base < 1 || base > 8) return false;
  if (dot != std::string::npos) {
    // The point itself counts here: "Z.TEXT" gives 6 - 1 = 5 and fails, ".TXT" would give 4.
    if (name.size() - dot > 4 || name.find('.', dot + 1) != std::string::npos) return false;
    if (name.back() == '.') name.pop_back();
  }
  return true;
}

int32_t SecondEditionKey(const std::string& word) {
  const std::size_t start = word.find_first_not_of(' ');
  // Caught before WordValue sees it, because the other edition's "&H10" is 16.
  if (start != std::string::npos && word[start] == '&') return 0;
  return WordValue(word);
}

std::vector<int32_t> FirstEditionKeys(const std::vector<std::string>& words, int from, int last) {
  std::vector<int32_t> keys;
  // last is inclusive, so words needs last + 1 entries; from above last gives no keys.
  for (int k = from; k <= last; ++k) keys.push_back(WordValue(words[static_cast<std::size_t>(k)], true));
  return keys;
}

std::vector<int32_t> SecondEditionKeys(const std::vector<std::string>& args, std::size_t from) {
  std::vector<int32_t> keys;
  for (std::size_t k = from; k < args.size(); ++k) keys.push_back(SecondEditionKey(args[k]));
  return keys;
}
