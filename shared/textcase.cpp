/*
 * Byte loops for ASCII case changes and trailing blanks, working in place except where a copy or a
 * view is returned. Accented letters and other bytes stay as they are.
 */
#include "shared/textcase.h"

void UpperAscii(std::string& s) {
  // Without a branch per byte the loop runs over many bytes at once.
  for (char& c : s) c = static_cast<char>(c - ((c >= 'a' && c <= 'z') ? 32 : 0));
}

void LowerAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string UpperAsciiCopy(std::string s) {
  UpperAscii(s);
  return s;
}

void UpperFirst(std::string& s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
}

void CutTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

std::string_view WithoutTrailingBlanksAndNuls(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  // The view still points into the caller's characters, which must outlive it.
  return s;
}
