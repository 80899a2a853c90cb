#pragma once
// Code page 437, the PC's character set, as the terminal shows it in Unicode.
#include <cstdint>
#include <string_view>

namespace plat {

/// The UTF-8 glyph shown on a terminal for a code page 437 character (0 shows as a blank;
/// control codes show as the PC's glyphs, so no byte reaches the terminal raw).
std::string_view Cp437Glyph(uint8_t ch);

/// The code page 437 character shown as Unicode code point `cp`, or -1 when none is.
int Cp437FromCodePoint(char32_t cp);

}  // namespace plat
