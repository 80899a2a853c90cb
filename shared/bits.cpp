/*
 * Reads and changes single bits of a string through one shared lookup, whose nullptr marks a bit
 * outside it.
 */
#include "shared/bits.h"

namespace {

// The byte that holds bit n, or nullptr when n lies outside the string.
template <typename Str>
auto ByteOf(Str& bits, int16_t n) -> decltype(&bits[0]) {
  // Tested before dividing, since n / 8 rounds toward zero and -1 to -7 would land on byte 0.
  if (n < 0) return nullptr;
  std::size_t index = static_cast<std::size_t>(n / 8);
  return index < bits.size() ? &bits[index] : nullptr;
}

// Bit 10 lies in byte 1 with mask 4.
unsigned char MaskOf(int16_t n) { return static_cast<unsigned char>(1u << (n % 8)); }

}  // namespace

int GetBit(const std::string& bits, int16_t n) {
  const char* byte = ByteOf(bits, n);
  if (!byte) return 1;
  return (static_cast<unsigned char>(*byte) & MaskOf(n)) != 0 ? 1 : 0;
}

void SetBit(std::string& bits, int16_t n, bool on) {
  char* byte = ByteOf(bits, n);
  if (!byte) return;
  unsigned char value = static_cast<unsigned char>(*byte);
  value = on ? static_cast<unsigned char>(value | MaskOf(n)) : static_cast<unsigned char>(value & ~MaskOf(n));
  *byte = static_cast<char>(value);
}
