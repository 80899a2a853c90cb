#pragma once
// Bit strings: an ordinary string whose bytes hold bits. Bit n (from 0) is bit n MOD 8 of
// byte n \ 8 (0-based), bit 0 having the value 1 and bit 7 the value 128.
#include <cstdint>
#include <string>

/// Bit n of bits: 0 or 1. A bit beyond the end of the string (or a negative n) reads 1.
int GetBit(const std::string& bits, int16_t n);

/// Sets (on) or clears bit n of bits in place. A bit beyond the end of the string (or a
/// negative n) is left alone: the string keeps its length.
void SetBit(std::string& bits, int16_t n, bool on);
