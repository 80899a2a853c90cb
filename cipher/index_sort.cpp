#include "cipher/index_sort.h"

#include <array>
#include <utility>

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

void SortDistinctDraws(std::vector<int16_t>& idx, const std::vector<int32_t>& keys, std::vector<uint64_t>& work,
                       int16_t hi) {
  // Two radix passes of 10 bits over (key << 14 | position); keys are distinct, so the
  // order is the one every sort gives.
  const std::size_t n = static_cast<std::size_t>(hi) + 1;
  work.resize(2 * n);
  uint64_t* from = work.data();
  uint64_t* to = work.data() + n;
  for (std::size_t i = 0; i < n; ++i) from[i] = (static_cast<uint64_t>(keys[i]) << 14) | i;
  for (int shift : {14, 24}) {
    std::array<uint32_t, 1025> start{};
    for (std::size_t i = 0; i < n; ++i) ++start[((from[i] >> shift) & 1023) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (std::size_t i = 0; i < n; ++i) to[start[(from[i] >> shift) & 1023]++] = from[i];
    std::swap(from, to);
  }
  for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<int16_t>(from[i] & 0x3FFF);
}
