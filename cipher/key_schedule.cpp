/*
 * Turns a key and a file name into a pass seed: sorted draws deal out the alphabet, then each name
 * character steps a state restarted from the key.
 */
#include "cipher/key_schedule.h"

#include <vector>

#include "cipher/generator.h"
#include "cipher/index_sort.h"

bool KeySchedule(int32_t key, const std::string& fileName, KeyState& out) {
  constexpr int16_t kLast = 56;
  std::vector<int16_t> idx(kLast + 1);
  std::vector<int32_t> keys(kLast + 1);
  std::vector<IndexRange> stack;
  int32_t state = SeedFromKey(key);
  for (int16_t j = 0; j <= kLast; ++j) {
    idx[j] = j;
    NextRandom20(state);
    keys[j] = state;
  }
  SortIndexByKeys(idx, keys, stack, kLast);
  out.permuted.assign(CipherAlphabet.size(), ' ');
  // If draw 5 was the smallest, idx[0] is 5 and "!" lands at place 5.
  for (int16_t j = 0; j <= kLast; ++j) out.permuted[static_cast<std::size_t>(idx[j])] = CipherAlphabet[j];

  state = SeedFromKey(key);
  for (char c : fileName) {
    std::size_t at = out.permuted.find(c);
    if (at == std::string::npos) return false;
    state = static_cast<int32_t>((state + static_cast<int32_t>(at) + 1) % kRandomModulus);
    NextRandom20(state);
  }
  out.state = state;
  return true;
}
