#include "shared/numparse.h"

namespace {

// Blanks anywhere are passed over; a "-" before any digit or sign negates; the first
// other character ends the number. Accumulates in the unsigned type so it wraps.
template <typename Unsigned>
Unsigned ParseDigits(const std::string& s, bool& negative) {
  Unsigned value = 0;
  bool seen = false;
  negative = false;
  for (char c : s) {
    if (c == ' ') continue;
    if (c == '-' && !seen) {
      negative = true;
      seen = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    seen = true;
    value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(c - '0'));
  }
  return value;
}

}  // namespace

int16_t ParseInt(const std::string& s) {
  bool negative = false;
  uint16_t v = ParseDigits<uint16_t>(s, negative);
  if (negative) v = static_cast<uint16_t>(0u - v);
  return static_cast<int16_t>(v);
}

int32_t ParseLong(const std::string& s) {
  bool negative = false;
  uint32_t v = ParseDigits<uint32_t>(s, negative);
  if (negative) v = 0u - v;
  return static_cast<int32_t>(v);
}

int CharCodeAt(const std::string& s, int position) {
  if (position < 1 || static_cast<std::size_t>(position) > s.size()) return 0;
  return static_cast<unsigned char>(s[static_cast<std::size_t>(position - 1)]);
}
