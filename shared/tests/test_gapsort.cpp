#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "shared/gapsort.h"

namespace {

using Strings = std::vector<std::string>;

std::string RandomString(std::mt19937& rng) {
  // Few distinct characters, so that duplicates and common beginnings are frequent; bytes
  // above 127 check that the order is that of unsigned bytes.
  static const std::string alphabet = "AaBb \x80\xff";
  std::string s(rng() % 4, ' ');
  for (char& c : s) c = alphabet[rng() % alphabet.size()];
  return s;
}

TEST(GapSortStrings, SortsInByteOrder) {
  struct Case {
    Strings input;
    int16_t n;
    Strings expected;
  } cases[] = {
      {{"B", "a", "A"}, 3, {"A", "B", "a"}},
      {{}, 0, {}},
      {{"z"}, 1, {"z"}},
      {{"b", "a"}, 1, {"b", "a"}},               // n of 1 changes nothing
      {{"c", "b", "a"}, 2, {"b", "c", "a"}},     // only the first n are sorted
      {{"ab", "a", "", "abc"}, 4, {"", "a", "ab", "abc"}},
      {{"\xe9", "z", "\x7f"}, 3, {"z", "\x7f", "\xe9"}},
      {{"b", "a"}, 9, {"a", "b"}},               // n beyond the array is cut to it
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << c.n << " size=" << c.input.size());
    GapSortStrings(c.input, c.n);
    EXPECT_EQ(c.input, c.expected);
  }
}

TEST(GapSortStrings, AgreesWithTheLibrarySortOnRandomData) {
  std::mt19937 rng(1104);
  for (int round = 0; round < 200; ++round) {
    Strings a(rng() % 60);
    for (auto& s : a) s = RandomString(rng);
    Strings expected = a;
    std::sort(expected.begin(), expected.end());
    GapSortStrings(a, static_cast<int16_t>(a.size()));
    ASSERT_EQ(a, expected);
  }
}

TEST(GapSortStringPairs, KeepsEachPartnerWithItsKey) {
  std::mt19937 rng(2104);
  for (int round = 0; round < 200; ++round) {
    std::size_t n = rng() % 50;
    Strings keys(n), others(n);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < n; ++i) {
      keys[i] = RandomString(rng);
      others[i] = std::to_string(i);
      pairs.emplace_back(keys[i], others[i]);
    }
    GapSortStringPairs(keys, others, static_cast<int16_t>(n));
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    std::vector<std::pair<std::string, std::string>> after;
    for (std::size_t i = 0; i < n; ++i) after.emplace_back(keys[i], others[i]);
    std::sort(pairs.begin(), pairs.end());
    std::sort(after.begin(), after.end());
    ASSERT_EQ(after, pairs);
  }
}

TEST(GapSortStringPairs, StopsAtTheShorterArray) {
  Strings keys{"c", "b", "a"}, others{"3", "2"};
  GapSortStringPairs(keys, others, 3);
  EXPECT_EQ(keys, (Strings{"b", "c", "a"}));
  EXPECT_EQ(others, (Strings{"2", "3"}));
}

}  // namespace
