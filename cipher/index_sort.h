#pragma once
// The index sort of the cipher tools: a non-recursive quicksort that moves an index array
// along with its keys. The order it leaves equal keys in is part of the cipher.
#include <cstddef>
#include <cstdint>
#include <vector>

/// One range of the sort's stack.
struct IndexRange {
  int16_t lo = 0;
  int16_t hi = 0;
};

/// Sorts keys(0..hi) ascending as signed 32-bit values, moving idx(0..hi) along: the first
/// element of each range is the pivot, the right part replaces the range on the stack and
/// a left part of two or more is pushed on top. Elements equal to the pivot are never
/// moved by the scans. Both arrays hold at least hi + 1 entries; stack is work space.
void SortIndexByKeys(std::vector<int16_t>& idx, std::vector<int32_t>& keys, std::vector<IndexRange>& stack,
                     int16_t hi);

/// The number of values a draw can take, 2^20.
inline constexpr std::size_t kRandomValues = std::size_t{1} << 20;

/// Work space of SortDistinctDraws, made on first use and kept between calls.
struct DrawSortWork {
  std::vector<uint64_t> marks;    ///< one bit per value, all clear between calls
  std::vector<int16_t> position;  ///< the draw position of each marked value
};

/// The same order as SortIndexByKeys for keys that are all distinct and lie in 0 to 2^20 - 1
/// (the draws of one chunk), found faster: idx(0..hi) gets the positions 0..hi in the order
/// of their keys. keys is left as it was.
void SortDistinctDraws(std::vector<int16_t>& idx, const std::vector<int32_t>& keys, DrawSortWork& work, int16_t hi);
