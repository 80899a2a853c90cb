#include "shared/gapsort.h"

#include <algorithm>
#include <utility>

namespace {

// Halving gaps from n / 2; within a pass each element walks back by the gap until it is in
// order with the one before it. `exchange` swaps two positions.
template <typename Exchange>
void GapSort(const std::vector<std::string>& a, int n, Exchange exchange) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = 0; i < n - gap; ++i) {
      for (int j = i; j >= 0; j -= gap) {
        auto low = static_cast<std::size_t>(j), high = static_cast<std::size_t>(j + gap);
        if (!(a[high] < a[low])) break;
        exchange(low, high);
      }
    }
  }
}

}  // namespace

void GapSortStrings(std::vector<std::string>& a, int16_t n) {
  int count = std::min<int>(n, static_cast<int>(a.size()));
  GapSort(a, count, [&](std::size_t x, std::size_t y) { std::swap(a[x], a[y]); });
}

void GapSortStringPairs(std::vector<std::string>& keys, std::vector<std::string>& others, int16_t n) {
  int count = std::min({static_cast<int>(n), static_cast<int>(keys.size()), static_cast<int>(others.size())});
  GapSort(keys, count, [&](std::size_t x, std::size_t y) {
    std::swap(keys[x], keys[y]);
    std::swap(others[x], others[y]);
  });
}
