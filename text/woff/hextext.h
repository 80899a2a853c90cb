#pragma once
// Hexadecimal text to a 32-bit number, as WOFF carries it.
#include <cstdint>
#include <string>

/// The value of 1 to 8 hexadecimal digits (0-9, A-F, a-f); -1 for any other character,
/// an empty or longer text, or 8 digits whose first is above 7.
int32_t HexTextToLong(const std::string& text);
