#pragma once
// The 20-bit generator of the cipher tools and the two rules that read its state. Files
// made with other constants do not decipher, so these stay as they are.
#include <cstdint>

/// The generator's modulus, 2^20.
inline constexpr int32_t kRandomModulus = 1 << 20;

/// Advances state one step: (state × 720797 + 283117) MOD 2^20, the product exact and the
/// remainder keeping the dividend's sign (a state from SeedFromKey is never negative).
inline void NextRandom20(int32_t& state) {
  if (state >= 0) {
    // The same value in 32-bit unsigned arithmetic: 2^20 divides 2^32.
    state = static_cast<int32_t>((static_cast<uint32_t>(state) * 720797u + 283117u) & 0xFFFFFu);
    return;
  }
  state = static_cast<int32_t>((static_cast<int64_t>(state) * 720797 + 283117) % kRandomModulus);
}

/// The seed of a key: its 32 bits AND &HFFFFF, so that every key gives a state in the
/// generator's range (-1 acts as 1048575).
inline int32_t SeedFromKey(int32_t key) { return static_cast<int32_t>(static_cast<uint32_t>(key) & 0xFFFFFu); }

/// The bit a state gives to a mask: state \ 2^19.
inline int BitFromState(int32_t state) { return state >> 19; }

/// The largest chunk of a permutation layer, in bits.
inline constexpr int kMaxChunkBits = 16376;

/// The chunk size a state gives: 1 + (state × 16376) \ 2^20, from 1 to 16376 bits.
inline int ChunkSize(int32_t state) {
  return 1 + static_cast<int>((static_cast<int64_t>(state) * kMaxChunkBits) >> 20);
}
