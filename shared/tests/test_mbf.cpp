// The MBF encoders and decoders in every edition, the power of two, the roundings and the
// random steps, against the fixed bytes and rules of the number library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "shared/mbf.h"
#include "shared/startup.h"

namespace {

class Mbf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildStartupTables({.numberTables = true, .maxLong = true}); }
};

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The bytes of the values that are not round were worked out from the layout alone: the
// fraction (|x| / 2^k - 1) × 2^55, the sign at bit 55, the exponent k + 129.
TEST_F(Mbf, EncodesTheFixedBytesInEveryEdition) {
  struct Case {
    double x;
    const char* canonical;
    const char* wideZero;
    const char* log;
  } cases[] = {
      {1, "00 00 00 00 00 00 00 81", "00 00 00 00 00 00 00 81", "00 00 00 00 00 00 00 81"},
      {-1, "00 00 00 00 00 00 80 81", "00 00 00 00 00 00 80 81", "00 00 00 00 00 00 80 81"},
      {10, "00 00 00 00 00 00 20 84", "00 00 00 00 00 00 20 84", "00 00 00 00 00 00 20 84"},
      {0.5, "00 00 00 00 00 00 00 80", "00 00 00 00 00 00 00 80", "00 00 00 00 00 00 00 80"},
      {7.63e-06, "E0 63 4D B8 99 02 00 70", "00 00 00 00 00 00 00 00", "E0 63 4D B8 99 02 00 70"},
      {7.62e-06, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "90 05 12 35 4D AF 7F 6F"},
      {std::ldexp(1.0, -17), "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 70"},
      {std::ldexp(1.0, 64), "00 00 00 00 00 00 00 C1", "00 00 00 00 00 00 00 C1", "00 00 00 00 00 00 00 C1"},
      {1e30, "00 00 00 00 00 00 00 C1", "00 00 00 00 00 00 00 C1", "50 67 04 CD C9 F2 49 E4"},
      {1e40, "00 00 00 00 00 00 00 C1", "00 00 00 00 00 00 00 C1", "FF FF FF FF FF FF 7F FF"},
      {-1e40, "00 00 00 00 00 00 80 C1", "00 00 00 00 00 00 80 C1", "FF FF FF FF FF FF FF FF"},
      {0, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},
      {kInf, "00 00 00 00 00 00 00 C1", "00 00 00 00 00 00 00 C1", "FF FF FF FF FF FF 7F FF"},
      {-kInf, "00 00 00 00 00 00 80 C1", "00 00 00 00 00 00 80 C1", "FF FF FF FF FF FF FF FF"},
      {kNaN, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},
      {1e-300, "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Hex(MbfDoubleString(c.x)), c.canonical);
    EXPECT_EQ(Hex(MbfDoubleStringWideZero(c.x)), c.wideZero);
    EXPECT_EQ(Hex(MbfDoubleStringLog(c.x)), c.log);
  }
  EXPECT_EQ(Hex(MbfDoubleStringWideZero(1.59e-05)), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(Hex(MbfDoubleStringWideZero(1.6e-05)).substr(21), "71");
}

TEST_F(Mbf, EncodesSinglesInEveryEdition) {
  struct Case {
    float x;
    const char* canonical;
    const char* wideZero;
    const char* log;
  } cases[] = {
      {1, "00 00 00 81", "00 00 00 81", "00 00 00 81"},
      {-1, "00 00 80 81", "00 00 80 81", "00 00 80 81"},
      {10, "00 00 20 84", "00 00 20 84", "00 00 20 84"},
      {0.5f, "00 00 00 80", "00 00 00 80", "00 00 00 80"},
      {7.63e-06f, "9A 02 00 70", "00 00 00 00", "9A 02 00 70"},
      {1e30f, "00 00 00 C1", "00 00 00 C1", "CA F2 49 E4"},
      {std::numeric_limits<float>::infinity(), "00 00 00 C1", "00 00 00 C1", "FF FF 7F FF"},
      {-std::numeric_limits<float>::infinity(), "00 00 80 C1", "00 00 80 C1", "FF FF FF FF"},
      {std::numeric_limits<float>::quiet_NaN(), "00 00 00 00", "00 00 00 00", "00 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Hex(MbfSingleString(c.x)), c.canonical);
    EXPECT_EQ(Hex(MbfSingleStringWideZero(c.x)), c.wideZero);
    EXPECT_EQ(Hex(MbfSingleStringLog(c.x)), c.log);
  }
}

TEST_F(Mbf, DecodingGivesBackEveryEncodedNumber) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> exponent(std::log2(7.63e-06), 64);
  for (int i = 0; i < 20000; ++i) {
    const double x = (i % 2 ? -1 : 1) * std::exp2(exponent(rng)) * (1 + static_cast<double>(rng() % 1000) / 1e6);
    if (std::fabs(x) > std::ldexp(1.0, 64)) continue;
    ASSERT_EQ(MbfDoubleValue(MbfDoubleString(x)), x) << x;
    ASSERT_EQ(MbfDoubleValue(MbfDoubleStringLog(x)), x) << x;
    const auto f = static_cast<float>(x);
    ASSERT_EQ(MbfSingleValue(MbfSingleString(f)), f) << f;
  }
  EXPECT_EQ(MbfDoubleValue(std::string("\xff\xff\xff\xff\xff\xff\xff\x00", 8)), 0);
  EXPECT_EQ(MbfSingleValue(std::string("\xff\xff\xff\x00", 4)), 0);
  // Missing bytes read as 0: a short text has no exponent.
  EXPECT_EQ(MbfDoubleValue("\x01\x02"), 0);
  EXPECT_EQ(MbfSingleValue(std::string("\x00\x00\x00", 3)), 0);
  EXPECT_EQ(MbfDoubleValue(std::string("\xff\xff\xff\xff\xff\xff\x7f\xff", 8)), std::ldexp(1.0 - std::ldexp(1.0, -56), 127));
}

TEST_F(Mbf, PowerOfTwoIsExact) {
  EXPECT_EQ(PowerOfTwo(-20), std::ldexp(1.0, -20));
  EXPECT_EQ(PowerOfTwo(100), std::ldexp(1.0, 100));
  for (int n = -1000; n <= 1000; n += 7) EXPECT_EQ(PowerOfTwo(static_cast<int16_t>(n)), std::ldexp(1.0, n)) << n;
}

TEST_F(Mbf, RoundDecimalsRoundsHalfAwayFromZero) {
  struct Case {
    double x;
    int16_t n;
    double expected;
  } cases[] = {{2.5, 0, 3},       {-2.5, 0, -3},          {0, 3, 0},
               {1.23456789012, -1, 1.234567890}, {1.23456789012, 12, 1.234567890},
               {1.005, 2, 1.0},   {2.675, 2, 2.68},       {123456.5, 0, 123457}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundDecimals(c.x, c.n), c.expected) << c.x << " " << c.n;
  // Between 2E9 and 2E17 the steps give what the one-step rule gives.
  std::mt19937_64 rng(9);
  for (int i = 0; i < 5000; ++i) {
    const double x = std::exp2(std::uniform_real_distribution<double>(31, 57)(rng)) * (i % 2 ? -1 : 1);
    const auto n = static_cast<int16_t>(rng() % 4);
    const double scaled = std::fabs(x) * std::pow(10.0, n);
    if (scaled <= 2e9 || scaled >= 2e17) continue;
    ASSERT_EQ(RoundDecimals(x, n), RoundDecimalsDirect(x, n)) << x << " " << n;
  }
  // Above 2E17, and for infinities and NaN, it returns at once.
  EXPECT_EQ(RoundDecimals(1e300, 2), RoundDecimalsDirect(1e300, 2));
  EXPECT_EQ(RoundDecimals(kInf, 2), kInf);
  EXPECT_EQ(RoundDecimals(-kInf, 0), -kInf);
  EXPECT_TRUE(std::isnan(RoundDecimals(kNaN, 3)));
  EXPECT_TRUE(std::isnan(RoundDecimalsDirect(kNaN, 3)));
}

TEST_F(Mbf, NextRandomRunsItsWholeCycleInRange) {
  int16_t x = 0;
  NextRandom(x);
  EXPECT_EQ(x, 7875);
  int16_t a = 0, b = 0;
  for (int i = 0; i < 70000; ++i) {
    NextRandom(a);
    NextRandomFloat(b);
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 32767);
    ASSERT_EQ(a, b) << "step " << i;
  }
  // Every state from 0 to 32767 steps to the model's value.
  for (int s = 0; s <= 32767; ++s) {
    int16_t v = static_cast<int16_t>(s);
    NextRandom(v);
    ASSERT_EQ(v, static_cast<int16_t>(((214013LL * s + 2531011) % 2147483648LL) % 32768)) << s;
  }
  int16_t negative = -1;
  NextRandom(negative);
  int16_t low = 32767;
  NextRandom(low);
  EXPECT_EQ(negative, low);
}

TEST_F(Mbf, RandomBelowStaysInRangeAndReseedRepeats) {
  Reseed(5);
  std::vector<int16_t> first;
  for (int i = 0; i < 200; ++i) {
    const int16_t r = RandomBelow(10);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 10);
    first.push_back(r);
  }
  Reseed(5);
  for (int16_t r : first) EXPECT_EQ(RandomBelow(10), r);
}

}  // namespace
