// The generator, the index sort and the key schedule against their fixed vectors: files
// written by one build must decipher in every later one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cipher/generator.h"
#include "cipher/index_sort.h"
#include "cipher/key_schedule.h"

namespace {

TEST(NextRandom20, GivesTheFixedSequenceFromZero) {
  int32_t state = 0;
  std::vector<int32_t> got;
  for (int i = 0; i < 5; ++i) {
    NextRandom20(state);
    got.push_back(state);
  }
  // From zero the first step leaves just the increment, 283117; from the second value on the
  // multiplier counts too.
  EXPECT_EQ(got, (std::vector<int32_t>{283117, 500550, 142811, 366140, 997561}));
}

TEST(NextRandom20, HasTheFullPeriod) {
  std::vector<bool> seen(kRandomModulus);
  int32_t state = 12345;
  for (int i = 0; i < kRandomModulus; ++i) {
    // A repeat before kRandomModulus steps means a shorter cycle. With no repeat and the return to
    // 12345 at the end, every state from 0 up to the modulus has come up once.
    ASSERT_FALSE(seen[static_cast<std::size_t>(state)]) << "state repeats after " << i << " steps";
    seen[static_cast<std::size_t>(state)] = true;
    NextRandom20(state);
  }
  EXPECT_EQ(state, 12345);
}

TEST(NextRandom20, KeepsTheSignOfANegativeState) {
  int32_t state = -1;
  NextRandom20(state);
  // C++ gives a remainder the sign of its dividend, so -437680 stays negative instead of wrapping
  // into the positive range.
  EXPECT_EQ(state, (-720797 + 283117) % kRandomModulus);
  EXPECT_LT(state, 0);
}

TEST(StateRules, SeedBitAndChunkStayInRange) {
  struct Case {
    int32_t key, seed;
  } seeds[] = {{0, 0}, {1, 1}, {-1, 1048575}, {1048576, 0}, {1048577, 1}, {INT32_MIN, 0}, {INT32_MAX, 1048575}};
  // The seed is the key's low 20 bits in two's complement: 1048577 gives 1, -1 gives 1048575.
  for (const auto& c : seeds) EXPECT_EQ(SeedFromKey(c.key), c.seed) << c.key;
  EXPECT_EQ(BitFromState(0), 0);
  EXPECT_EQ(BitFromState(524287), 0);
  EXPECT_EQ(BitFromState(524288), 1);
  EXPECT_EQ(BitFromState(1048575), 1);
  EXPECT_EQ(ChunkSize(0), 1);
  EXPECT_EQ(ChunkSize(1048575), kMaxChunkBits);
  // A chunk that does not fit its block is carried to a new block at bit offset 0 to 7. The
  // longest chunk must fit behind that offset in 2048 bytes, or the layer could not move on.
  EXPECT_LT(kMaxChunkBits, 8 * 2048 - 7);
}

// The sort's own steps, written as a recursion: each range is partitioned around its first
// element by the scans from both ends, then its two parts are sorted.
void ModelSort(std::vector<int16_t>& idx, std::vector<int32_t>& keys, int lo, int hi) {
  if (hi - lo < 1) return;
  // Lifting the pivot out leaves a hole at i. The right scan fills it with a smaller key and so
  // opens a hole at j, which the left scan fills with a larger one; where the scans meet, the
  // pivot drops in. Both scans pass over equal keys, and that fixes the order of ties.
  const int16_t pi = idx[lo];
  const int32_t pk = keys[lo];
  int i = lo, j = hi + 1;
  for (;;) {
    --j;
    if (j == i) break;
    if (keys[j] >= pk) continue;
    idx[i] = idx[j];
    keys[i] = keys[j];
    while (++i < j && keys[i] <= pk) {
    }
    if (i == j) break;
    idx[j] = idx[i];
    keys[j] = keys[i];
  }
  idx[i] = pi;
  keys[i] = pk;
  ModelSort(idx, keys, i + 1, hi);
  ModelSort(idx, keys, lo, i - 1);
}

struct Sorted {
  std::vector<int16_t> idx;
  std::vector<int32_t> keys;
};

// The indices start as 0, 1, 2 and so on, so afterwards idx[p] tells where the key now at p stood
// before. The sort takes the highest index, not the count: a single key passes 0.
Sorted RunSort(const std::vector<int32_t>& keys) {
  Sorted s{{}, keys};
  for (std::size_t i = 0; i < keys.size(); ++i) s.idx.push_back(static_cast<int16_t>(i));
  std::vector<IndexRange> stack;
  SortIndexByKeys(s.idx, s.keys, stack, static_cast<int16_t>(keys.size() - 1));
  return s;
}

TEST(SortIndexByKeys, OneEntryAndEqualKeysStayInPlace) {
  Sorted one = RunSort({-7});
  EXPECT_EQ(one.idx, (std::vector<int16_t>{0}));
  EXPECT_EQ(one.keys, (std::vector<int32_t>{-7}));
  Sorted equal = RunSort(std::vector<int32_t>(9, 42));
  EXPECT_EQ(equal.idx, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(SortIndexByKeys, SmallCasesKeepTheirEqualKeysInTheStepsOrder) {
  // Worked through by hand: the pivot 5 sends 3 left and 9 right; the scans pass over
  // the other 5, so the pivot lands at index 1, in front of it.
  Sorted s = RunSort({5, 9, 5, 3});
  EXPECT_EQ(s.keys, (std::vector<int32_t>{3, 5, 5, 9}));
  EXPECT_EQ(s.idx, (std::vector<int16_t>{3, 0, 2, 1}));
  // The extremes need a true comparison; subtracting INT32_MIN from 2147483647 would overflow.
  Sorted neg = RunSort({0, -1, 2147483647, INT32_MIN});
  EXPECT_EQ(neg.keys, (std::vector<int32_t>{INT32_MIN, -1, 0, 2147483647}));
}

TEST(SortIndexByKeys, MatchesTheModelOnRandomKeysWithDuplicates) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(rng() % 200);
    const int spread = 1 + static_cast<int>(rng() % 20);
    std::vector<int32_t> keys;
    // Few distinct values force ties: a spread of 20 gives keys from -10 to 9, a spread of 1 only
    // zeros. The index comparison below then checks the order of ties, which sorted keys alone
    // would not show.
    for (int i = 0; i < n; ++i) keys.push_back(static_cast<int32_t>(rng() % spread) - spread / 2);
    Sorted got = RunSort(keys);
    Sorted want{{}, keys};
    for (int i = 0; i < n; ++i) want.idx.push_back(static_cast<int16_t>(i));
    ModelSort(want.idx, want.keys, 0, n - 1);
    ASSERT_EQ(got.idx, want.idx) << "round " << round;
    ASSERT_EQ(got.keys, want.keys) << "round " << round;
    ASSERT_TRUE(std::is_sorted(got.keys.begin(), got.keys.end()));
  }
}

// Draws within one chunk are distinct because a chunk is far shorter than the generator's period,
// and distinct keys have only one sorted order. The work buffers are shared by all sizes, so
// leftovers of one call must not affect the next.
TEST(SortDistinctDraws, GivesTheIndexSortsOrderForChunkDraws) {
  int32_t state = 99;
  DrawSortWork work;
  for (int n : {1, 2, 57, 1000, kMaxChunkBits}) {
    std::vector<int32_t> keys;
    for (int i = 0; i < n; ++i) {
      NextRandom20(state);
      keys.push_back(state);
    }
    std::vector<int16_t> fast(static_cast<std::size_t>(n));
    SortDistinctDraws(fast, keys, work, static_cast<int16_t>(n - 1));
    EXPECT_EQ(fast, RunSort(keys).idx) << n;
  }
}

TEST(KeySchedule, GivesTheFixedSeedsAndAlphabet) {
  KeyState a, b;
  ASSERT_TRUE(KeySchedule(1, "A.TXT", a));
  EXPECT_EQ(a.state, 490343);
  EXPECT_EQ(a.permuted.substr(0, 10), "~AWQ'9F+I\x7f");
  ASSERT_TRUE(KeySchedule(1, "B.TXT", b));
  EXPECT_EQ(b.state, 945719);
  EXPECT_EQ(a.permuted, b.permuted);
  std::string sortedAlphabet = a.permuted;
  std::sort(sortedAlphabet.begin(), sortedAlphabet.end());
  // Sorting shows that the permuted alphabet neither loses nor doubles a character; this needs
  // CipherAlphabet itself in ascending order.
  EXPECT_EQ(sortedAlphabet, CipherAlphabet);
}

TEST(KeySchedule, AcceptsKeyZeroNegativeKeysAndAnEmptyBase) {
  KeyState zero, minusOne, top, empty;
  EXPECT_TRUE(KeySchedule(0, "Z.BIN", zero));
  EXPECT_TRUE(KeySchedule(-1, "Z.BIN", minusOne));
  EXPECT_TRUE(KeySchedule(1048575, "Z.BIN", top));
  // Both keys have the same low 20 bits. The state must not be negative, since the generator would
  // keep the sign.
  EXPECT_EQ(minusOne.state, top.state);
  EXPECT_GE(minusOne.state, 0);
  EXPECT_TRUE(KeySchedule(5, ".TXT", empty));
}

// Lower case is refused, not folded, and so are path parts, so a caller has to pass the bare name
// in upper case.
TEST(KeySchedule, RefusesCharactersOutsideTheAlphabet) {
  KeyState s;
  for (const char* name : {"SUB\\A.TXT", "C:A.TXT", "a.txt", "A B", "A*B", "A|B", "A\x80"})
    EXPECT_FALSE(KeySchedule(1, name, s)) << name;
}

}  // namespace
