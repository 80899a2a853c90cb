#pragma once
// Colour attributes: one byte, background * 16 + foreground; the top bit (128) makes the
// character blink. Passed as a 16-bit integer of which the low byte is stored.
#include <cstdint>

/// The colour byte written with each character into text video memory.
using ColorAttribute = int16_t;

/// The suite's base colour: black on light grey.
inline constexpr ColorAttribute kBaseColor = 112;
/// The suite's box colour: light grey on black.
inline constexpr ColorAttribute kBoxColor = 7;
