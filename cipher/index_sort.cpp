#include "cipher/index_sort.h"

#include <bit>

void SortIndexByKeys(std::vector<int16_t>& idx, std::vector<int32_t>& keys, std::vector<IndexRange>& stack,
                     int16_t hi) {
  stack.clear();
  stack.push_back({0, hi});
  while (!stack.empty()) {
    const int16_t lo = stack.back().lo;
    const int16_t h = stack.back().hi;
    const int16_t pivotIdx = idx[lo];
    const int32_t pivotKey = keys[lo];
    int i = lo;  // the hole
    int j = h + 1;
    auto move = [&](int from, int to) {
      idx[to] = idx[from];
      keys[to] = keys[from];
    };
    bool done = false;
    while (!done) {
      --j;
      if (j == i) break;
      if (keys[j] < pivotKey) {
        move(j, i);  // j is the hole now
        for (;;) {
          ++i;
          if (i == j) {
            done = true;
            break;
          }
          if (keys[i] > pivotKey) {
            move(i, j);  // i is the hole now
            break;
          }
        }
      }
    }
    idx[i] = pivotIdx;
    keys[i] = pivotKey;
    if (h - i >= 2)
      stack.back() = {static_cast<int16_t>(i + 1), h};
    else
      stack.pop_back();
    if (i - lo >= 2) stack.push_back({lo, static_cast<int16_t>(i - 1)});
  }
}

void SortDistinctDraws(std::vector<int16_t>& idx, const std::vector<int32_t>& keys, DrawSortWork& work, int16_t hi) {
  // Keys are distinct, so the order is the one every sort gives: each key marks its value
  // in a bit set of the 2^20 values and notes its position there; the marks are then read
  // in ascending order (and cleared on the way).
  if (work.marks.empty()) {
    work.marks.assign(kRandomValues / 64, 0);
    work.position.assign(kRandomValues, 0);
  }
  for (int16_t i = 0; i <= hi; ++i) {
    const auto v = static_cast<uint32_t>(keys[static_cast<std::size_t>(i)]);
    work.marks[v >> 6] |= uint64_t{1} << (v & 63);
    work.position[v] = i;
  }
  std::size_t out = 0;
  for (std::size_t w = 0; out <= static_cast<std::size_t>(hi); ++w) {
    uint64_t bits = work.marks[w];
    work.marks[w] = 0;
    while (bits != 0) {
      const int b = std::countr_zero(bits);
      bits &= bits - 1;
      idx[out++] = work.position[(w << 6) | static_cast<std::size_t>(b)];
    }
  }
}
