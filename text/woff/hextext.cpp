/*
 * Adds up hex digits from the last to the first, each times its power of sixteen.
 */
#include "text/woff/hextext.h"

int32_t HexTextToLong(const std::string& text) {
  if (text.empty() || text.size() > 8) return -1;
  int32_t value = 0, weight = 1;
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else return -1;
    if (i == 0 && text.size() == 8 && digit > 7) return -1;
    value += digit * weight;
    // Skipped after the first digit: at 8 digits the weight is already 16^7, and one more step
    // would overflow int32_t.
    if (i > 0) weight *= 16;
  }
  return value;
}
