/*
 * Turns numbers into MBF byte strings and back, rounds to decimals, steps random generators and
 * prints coloured text. For encoding, EncodeSearched or EncodeByLog settles zero, NaN and
 * oversized input and finds the binary exponent, then DoubleBytes or SingleBytes lays out
 * fraction, sign and exponent. Decoding puts the hidden leading bit back and scales once.
 * NextRandom keeps its state in the caller's variable, while RandomBelow and Reseed share one
 * generator.
 */
#include "shared/mbf.h"

#include <array>
#include <cmath>
#include <random>

#include "platform/screen.h"
#include "shared/startup.h"

namespace {

// The bytes of a 32-bit value, little-endian, from 0-based index `at` of s.
void PutLong(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 255);
}

uint32_t ByteAt(const std::string& s, std::size_t oneBased) {
  return oneBased <= s.size() ? static_cast<uint8_t>(s[oneBased - 1]) : 0u;
}

// The k with 2^k <= a < 2^(k+1), found by the encoders' bounded search from 3 between -17
// and h (33, or 65 above 2^32).
int16_t ExponentOf(double a) {
  // The + 1 and - 1 keep k moving when a third of the gap rounds to 0. For a = 100, k goes 3, 14,
  // 10, 7, 5, 6 and stops, as 64 <= 100 < 128.
  int16_t low = -17, high = a > TwoPow32 ? 65 : 33, k = 3;
  for (;;) {
    if (a >= PowerOfTwo(static_cast<int16_t>(k + 1))) {
      low = k;
      k = static_cast<int16_t>(k + (high - k) / 3 + 1);
    } else if (a < PowerOfTwo(k)) {
      high = k;
      k = static_cast<int16_t>(k - (k - low) / 3 - 1);
    } else {
      return k;
    }
  }
}

// The 8 bytes of an MBF double of magnitude a = m × 2^k (1 <= m < 2).
std::string DoubleBytes(double a, int k, bool negative) {
  std::string& s = ZeroStrings[8];
  s.assign(8, '\0');
  // The 55 fraction bits are split as 31 in hi and 24 in lo. A double has 52, so the 21 left for
  // lo fit and nothing is rounded away.
  const double t = (a / PowerOfTwo(static_cast<int16_t>(k)) - 1) * 2147483648.0;
  const double hi = std::trunc(t);
  const double lo = std::nearbyint((t - hi) * 16777216.0);
  const auto high = static_cast<uint32_t>(hi);
  // This also zeroes byte 4, which the next line fills from high, so the order matters; likewise
  // the exponent byte goes in after the second PutLong.
  PutLong(s, 0, static_cast<uint32_t>(lo));
  s[3] = static_cast<char>(high & 255);
  PutLong(s, 4, (high >> 8) + (negative ? 1u << 23 : 0u));
  s[7] = static_cast<char>(k + 129);
  return s;
}

// The 4 bytes of an MBF single of magnitude a = m × 2^k.
std::string SingleBytes(double a, int k, bool negative) {
  std::string& s = ZeroStrings[4];
  s.assign(4, '\0');
  const auto f = static_cast<uint32_t>(std::trunc((a / PowerOfTwo(static_cast<int16_t>(k)) - 1) * 8388608.0));
  PutLong(s, 0, f + (negative ? 1u << 23 : 0u));
  s[3] = static_cast<char>(k + 129);
  return s;
}

// The canonical encoders: zero bytes below `smallest` (and for NaN), 2^64 above it.
std::string EncodeSearched(double x, double smallest, int bytes) {
  double a = std::fabs(x);
  if (std::isnan(x) || a < smallest) return std::string(static_cast<std::size_t>(bytes), '\0');
  // The clamp also catches infinity and keeps a inside the search range of ExponentOf.
  if (a > TwoPow64) a = TwoPow64;
  const int16_t k = ExponentOf(a);
  return bytes == 8 ? DoubleBytes(a, k, x < 0) : SingleBytes(a, k, x < 0);
}

// The log editions: the exponent from the logarithm, corrected; overflow and underflow.
std::string EncodeByLog(double x, int bytes) {
  const std::size_t n = static_cast<std::size_t>(bytes);
  if (x == 0 || std::isnan(x)) return std::string(n, '\0');
  const double a = std::fabs(x);
  int q = 127;  // an infinity is beyond the format
  if (!std::isinf(a)) {
    // The quotient of logarithms can land one off near a power of two, so the loop shifts q until
    // 1 <= a / 2^q < 2.
    q = static_cast<int>(std::floor(std::log(a) / std::log(2.0)));
    for (;;) {
      const double m = a / PowerOfTwo(static_cast<int16_t>(q));
      if (m >= 2) ++q;
      else if (m < 1) --q;
      else break;
    }
  }
  // 126 + 129 = 255 is the largest exponent byte, and -128 + 129 = 1 the smallest that does not
  // mean zero.
  if (q > 126) {
    std::string top(n, static_cast<char>(255));
    top[n - 2] = static_cast<char>(x < 0 ? 255 : 127);
    return top;
  }
  if (q < -128) return std::string(n, '\0');
  return bytes == 8 ? DoubleBytes(a, q, x < 0) : SingleBytes(a, q, x < 0);
}

}  // namespace

std::string MbfDoubleString(double x) { return EncodeSearched(x, 7.63e-06, 8); }
std::string MbfSingleString(float x) { return EncodeSearched(x, 7.63e-06, 4); }
std::string MbfDoubleStringWideZero(double x) { return EncodeSearched(x, 1.6e-05, 8); }
std::string MbfSingleStringWideZero(float x) { return EncodeSearched(x, 1.6e-05, 4); }
std::string MbfDoubleStringLog(double x) { return EncodeByLog(x, 8); }
std::string MbfSingleStringLog(float x) { return EncodeByLog(x, 4); }

double MbfDoubleValue(const std::string& s) {
  const uint32_t e = ByteAt(s, 8);
  if (e == 0) return 0;
  uint32_t b7 = ByteAt(s, 7);
  const bool negative = b7 >= 128;
  b7 |= 128;
  // M, the fraction with its hidden bit, is exact in 64 bits; one rounding to a double.
  const uint64_t m = ByteAt(s, 1) | ByteAt(s, 2) << 8 | ByteAt(s, 3) << 16 | static_cast<uint64_t>(ByteAt(s, 4)) << 24 |
                     static_cast<uint64_t>(ByteAt(s, 5)) << 32 | static_cast<uint64_t>(ByteAt(s, 6)) << 40 |
                     static_cast<uint64_t>(b7) << 48;
  const double v = std::ldexp(static_cast<double>(m), static_cast<int>(e) - 184);
  return negative ? -v : v;
}

float MbfSingleValue(const std::string& s) {
  const uint32_t e = ByteAt(s, 4);
  if (e == 0) return 0;
  uint32_t b3 = ByteAt(s, 3);
  const bool negative = b3 >= 128;
  // The sign bit gives way to the hidden bit. For -2.5 byte 3 is 160 and e is 130, so m = 160 ×
  // 65536 and m × 2^-22 = 2.5.
  b3 |= 128;
  const uint32_t m = ByteAt(s, 1) | ByteAt(s, 2) << 8 | b3 << 16;
  const float v = std::ldexp(static_cast<float>(m), static_cast<int>(e) - 152);
  return negative ? -v : v;
}

double PowerOfTwo(int16_t n) {
  static const std::array<double, 31> kTable = [] {
    std::array<double, 31> t{};
    for (int i = -15; i <= 15; ++i) t[static_cast<std::size_t>(i + 15)] = std::ldexp(1.0, i);
    return t;
  }();
  if (n >= -15 && n <= 15) return kTable[static_cast<std::size_t>(n + 15)];
  // Chunks of 64, 32 and 16 are taken off b, and the recursion handles the rest: n = 100 gives
  // 2^64 × 2^32 × 2^4.
  int b = std::abs(static_cast<int>(n));
  double p = 1;
  if (b >= 64) {
    p = TwoPow64;
    b -= 64;
  }
  if (b >= 32) {
    p *= TwoPow32;
    b -= 32;
  }
  if (b >= 16) {
    p *= 65536.0;
    b -= 16;
  }
  if (n < 0) return PowerOfTwo(static_cast<int16_t>(-b)) * (1 / p);
  return p * PowerOfTwo(static_cast<int16_t>(b));
}

namespace {

double DecimalsFactor(int16_t n) {
  static constexpr std::array<double, 9> kPowers{1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  return n >= 0 && n <= 8 ? kPowers[static_cast<std::size_t>(n)] : 1e9;
}

}  // namespace

double RoundDecimalsDirect(double x, int16_t n) {
  if (!std::isfinite(x)) return x;
  const double q = DecimalsFactor(n);
  const double sign = x > 0 ? 1 : (x < 0 ? -1 : 0);
  // The half takes the sign of x, so ties go outward: 1.25 to one decimal is 12.5 + 0.5 = 13, then
  // 1.3.
  return std::trunc(x * q + sign * 0.5) / q;
}

double RoundDecimals(double x, int16_t n) {
  if (!std::isfinite(x)) return x;
  const double q = DecimalsFactor(n);
  const double s = x > 0 ? 1 : (x < 0 ? -1 : 0);
  double d = std::fabs(x) * q + 0.5;
  // Above 2E17 the steps of 2E16 could no longer change d: the one-step rule instead.
  if (d > 2e17) return RoundDecimalsDirect(x, n);
  double c = 0;
  while (d > RoundingSteps[0]) {
    std::size_t i = 1;
    while (i < RoundingSteps.size() && !(RoundingSteps[i] > d)) ++i;
    // The search stops at the first entry greater than d, so the one before it is taken off and d
    // cannot fall below 0.
    const double step = i < RoundingSteps.size() ? RoundingSteps[i - 1] : RoundingSteps[7];
    d -= step;
    c += step;
  }
  return (c + static_cast<int32_t>(d)) * s / q;
}

void NextRandom(int16_t& x) {
  int32_t v = x < 0 ? (x & 0x7FFF) : x;
  int32_t c = 2531011;
  // 214013 × 10034 is 77206 short of 2^31, so each pass leaves the result modulo 2^31 unchanged
  // while making the 32-bit product below fit. State 20000 becomes v = 9966, c = 2453805 and
  // yields 13411.
  while (v > 10034) {
    v -= 10034;
    c -= 77206;
  }
  const int32_t p = 214013 * v;
  const int64_t sum = p > MaxLong - c ? int64_t{p} + c - 2147483648LL : int64_t{p} + c;
  x = static_cast<int16_t>(sum % 32768);
}

void NextRandomFloat(int16_t& x) {
  double v = 214013.0 * (x < 0 ? (x & 0x7FFF) : x) + 2531011.0;
  while (v > 2147483647.0) v -= 2147483648.0;
  x = static_cast<int16_t>(std::fmod(v, 32768.0));
}

namespace {

// The generator behind RandomBelow and Reseed, from a fixed start.
std::minstd_rand& Generator() {
  static std::minstd_rand generator(1);
  return generator;
}

}  // namespace

int16_t RandomBelow(int16_t n) {
  const double r = std::generate_canonical<double, 32>(Generator());
  // Rounding makes n itself reachable, but 0 and n each get half the share of a value between
  // them.
  return static_cast<int16_t>(std::nearbyint(r * n));
}

// Going through uint16_t and adding 1 gives seeds 1 to 65536, so negative n works and no seed is
// 0.
void Reseed(int16_t n) { Generator().seed(static_cast<std::minstd_rand::result_type>(static_cast<uint16_t>(n)) + 1); }

void ConsolePrintAt(const std::string& text, int16_t row, int16_t column, int16_t attribute) {
  // Only the low 8 bits of a non-negative attribute count: 287 gives 31.
  plat::SetTextAttribute(static_cast<uint8_t>((attribute / 16 % 16) * 16 + attribute % 16));
  plat::SetCursor(row, column);
  plat::ShowCursor(false);
  plat::WriteTty(text);
}

void EmptyRoutine(int16_t) {}
