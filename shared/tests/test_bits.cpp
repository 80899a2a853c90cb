/*
 * These tests fix the bit order and the range rules of GetBit and SetBit, first on hand-worked
 * strings and then against a std::vector<bool> under random changes. Bit n lies in byte n / 8 with
 * the value 1 << (n % 8); a read outside the string gives 1, and a write outside it changes
 * nothing.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "shared/bits.h"

namespace {

// Appends one char per code, so zero bytes and codes above 127 count towards the length.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(GetBit, ReadsBitsLowFirstAndOnesBeyondTheEnd) {
  struct Case {
    std::string bits;
    int16_t n;
    int expected;
  } cases[] = {
      {Bytes({1}), 0, 1},      {Bytes({127}), 7, 0},   {Bytes({128}), 7, 1},  {Bytes({1}), 8, 1},
      {Bytes({0, 2}), 9, 1},   {Bytes({0, 2}), 8, 0},  {Bytes({255, 0}), 15, 0}, {"", 0, 1},
      {Bytes({0}), -1, 1},     {Bytes({0, 0}), 16, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " size=" << c.bits.size());
    EXPECT_EQ(GetBit(c.bits, c.n), c.expected);
  }
}

TEST(SetBit, SetsAndClearsInPlaceKeepingTheLength) {
  std::string bits = Bytes({0, 0});
  SetBit(bits, 0, true);
  // Bit 13 is bit 5 of the second byte, hence the 32 expected there.
  SetBit(bits, 13, true);
  EXPECT_EQ(bits, Bytes({1, 32}));
  SetBit(bits, 13, true);  // already set: unchanged
  EXPECT_EQ(bits, Bytes({1, 32}));
  SetBit(bits, 1, false);  // already clear: unchanged
  EXPECT_EQ(bits, Bytes({1, 32}));
  SetBit(bits, 0, false);
  EXPECT_EQ(bits, Bytes({0, 32}));
  SetBit(bits, 16, true);  // beyond the end: nothing written
  SetBit(bits, -3, true);
  EXPECT_EQ(bits, Bytes({0, 32}));
}

TEST(BitString, AgreesWithAPlainBitVectorOnRandomChanges) {
  // The fixed seed repeats the same changes on each run.
  std::mt19937 rng(104);
  for (int round = 0; round < 20; ++round) {
    std::size_t bytes = rng() % 9;
    std::string bits(bytes, '\0');
    std::vector<bool> reference(bytes * 8, false);
    for (int step = 0; step < 300; ++step) {
      // The index can reach ten places past the last bit, so writes beyond the end are mixed in,
      // and with 0 bytes each write is one.
      auto n = static_cast<int16_t>(rng() % (bytes * 8 + 10));
      bool on = rng() % 2 == 0;
      SetBit(bits, n, on);
      if (static_cast<std::size_t>(n) < reference.size()) reference[static_cast<std::size_t>(n)] = on;
      ASSERT_EQ(bits.size(), bytes);
      for (int16_t k = 0; k < static_cast<int16_t>(bytes * 8 + 10); ++k) {
        int want = static_cast<std::size_t>(k) < reference.size() ? reference[static_cast<std::size_t>(k)] : 1;
        ASSERT_EQ(GetBit(bits, k), want) << "bit " << k;
      }
    }
  }
}

}  // namespace
