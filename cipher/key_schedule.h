#pragma once
// The per-key set-up of the cipher tools: the key and the file's name give the seed of
// the key's pass, so that the same keys give another stream for every file name.
#include <cstdint>
#include <string>

/// The 57 characters from code 33 to 127 that a file name of the cipher tools may hold:
/// all but the lower-case letters and " * , / : ; < = > ? \ |.
inline const std::string CipherAlphabet =
    "!#$%&'()+-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`{}~\x7f";

/// What KeySchedule gives for one key.
struct KeyState {
  int32_t state = 0;       ///< the seed state of the key's pass
  std::string permuted;    ///< CipherAlphabet in the key's order
};

/// Deals CipherAlphabet out in the order of 57 draws from the key's seed, then mixes each
/// character of fileName (upper case, without path) into the seed by its 1-based place in
/// that order. False when fileName holds a character outside the alphabet.
bool KeySchedule(int32_t key, const std::string& fileName, KeyState& out);
