#pragma once
// Integers read from text, character by character.
#include <cstdint>
#include <string>

/// Blanks are passed over anywhere, a leading "-" negates, digits accumulate in 16 bits
/// (wrapping), anything else ends the number; no digit gives 0.
int16_t ParseInt(const std::string& s);
/// The same rule in 32 bits.
int32_t ParseLong(const std::string& s);
/// The code of the character at a 1-based position (0 outside the text).
int CharCodeAt(const std::string& s, int position);
