/*
 * Walks a 1-based position through a string, forward or backward, and returns where it stops.
 * ScanForward and ScanBackward hold the bounds checks and take the condition as a predicate; the
 * public scans supply it, and the number scans run twice, first over blanks and then from there
 * over the number. BackFindText and TrimBlanks walk on their own.
 */
#include "shared/scans.h"

namespace {

int Length(const std::string& s) { return static_cast<int>(s.size()); }
char At(const std::string& s, int pos) { return s[static_cast<std::size_t>(pos - 1)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Forward from start while `keepGoing` holds; positions below 1 are passed over.
template <typename Pred>
int ScanForward(int start, const std::string& s, Pred keepGoing) {
  // A start beyond the end comes back unchanged, not as length + 1.
  if (start > Length(s)) return start;
  int pos = start < 1 ? 1 : start;
  while (pos <= Length(s) && keepGoing(At(s, pos))) ++pos;
  return pos;
}

// Backward from start while `keepGoing` holds; 0 when the start of s is passed.
template <typename Pred>
int ScanBackward(int start, const std::string& s, Pred keepGoing) {
  int pos = start > Length(s) ? Length(s) : start;
  while (pos >= 1 && keepGoing(At(s, pos))) --pos;
  return pos < 1 ? 0 : pos;
}

}  // namespace

int ScanToChar(int start, const std::string& s, const std::string& ch) {
  // An empty ch matches nothing, so the scan runs off the end; ScanPastChar stays where it is
  // instead.
  if (ch.empty()) return start > Length(s) ? start : Length(s) + 1;
  return ScanForward(start, s, [&](char c) { return c != ch[0]; });
}

int ScanPastChar(int start, const std::string& s, const std::string& ch) {
  if (ch.empty()) return start;
  return ScanForward(start, s, [&](char c) { return c == ch[0]; });
}

int ScanPastDigits(int start, const std::string& s) { return ScanForward(start, s, IsDigit); }

int ScanPastNumberComma(int start, const std::string& s) {
  int pos = ScanPastChar(start, s, " ");
  // In "  1,250 x" from 1, the blanks end at 3 and the number at 8, the position returned.
  return ScanForward(pos, s, [](char c) { return IsDigit(c) || c == ','; });
}

int ScanPastNumberDot(int start, const std::string& s) {
  int pos = ScanPastChar(start, s, " ");
  return ScanForward(pos, s, [](char c) { return IsDigit(c) || c == '.'; });
}

int BackToChar(int start, const std::string& s, const std::string& ch) {
  if (ch.empty()) return 0;
  return ScanBackward(start, s, [&](char c) { return c != ch[0]; });
}

int BackPastChar(int start, const std::string& s, const std::string& ch) {
  if (ch.empty()) return start < 1 ? 0 : start;
  return ScanBackward(start, s, [&](char c) { return c == ch[0]; });
}

int BackPastDigits(int start, const std::string& s) { return ScanBackward(start, s, IsDigit); }

int BackPastNumberComma(int start, const std::string& s) {
  int pos = BackPastChar(start, s, " ");
  return ScanBackward(pos, s, [](char c) { return IsDigit(c) || c == ','; });
}

int BackPastNumberDot(int start, const std::string& s) {
  int pos = BackPastChar(start, s, " ");
  // In "v 3.14 " from 7 this returns 2, the place just before the number.
  return ScanBackward(pos, s, [](char c) { return IsDigit(c) || c == '.'; });
}

int BackFindText(int start, const std::string& s, const std::string& t) {
  // An empty t matches at once at the clamped start, if that is at least 1.
  int pos = start > Length(s) ? Length(s) : start;
  // A part of s cut short by its end compares unequal to t.
  for (; pos >= 1; --pos)
    if (s.compare(static_cast<std::size_t>(pos - 1), t.size(), t) == 0) return pos;
  return 0;
}

std::string TrimBlanks(const std::string& s) {
  auto isBlank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t first = 0;
  while (first < s.size() && isBlank(s[first])) ++first;
  // Stopping at first leaves an empty result for a text of blanks alone.
  std::size_t last = s.size();
  while (last > first && isBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}
