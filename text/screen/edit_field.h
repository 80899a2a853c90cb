#pragma once
// The one-line field editor. Options are a bit string (read with GetBit):
//   bit 0   text field; without it a numeric field, or a date or time field when bit 13,
//           14 or 15 is set
//   bit 1   text field: every character from 32 to 255 (else letters and the blank);
//           numeric field: the places of "-" and "." are checked
//   bit 2   numeric field: "-" allowed
//   bits 3-5  numeric field: d = bit 3 + 2 * bit 4 + 4 * bit 5; d > 0 allows "."
//   bit 9   a typed a-z is stored upper-cased
//   bit 10  a typed A-Z is stored lower-cased
//   bit 12  overwrite mode: a character typed at the first position replaces the field
//   bits 13-15  separators at positions 3 and 6: s = 15 * bit 15 + 2 * bit 14 + bit 13
//           gives ":" (15), "." (3), "-" (2) or "/" (any other non-zero s). Any of them
//           makes the cursor pass over the separators, whatever bit 0 says.
// A bit string shorter than the bits read reads 1 there: options are two bytes.
#include <cstdint>
#include <string>

#include "text/screen/color.h"
#include "text/screen/keycode.h"

/// The numbers of the option bits.
namespace edit_option {
inline constexpr int16_t kText = 0;          ///< text field
inline constexpr int16_t kAllCharacters = 1; ///< any character / checked "-" and "."
inline constexpr int16_t kMinus = 2;         ///< numeric field: "-" allowed
inline constexpr int16_t kDecimals1 = 3;     ///< numeric field: decimals count, value 1
inline constexpr int16_t kDecimals2 = 4;     ///< numeric field: decimals count, value 2
inline constexpr int16_t kDecimals4 = 5;     ///< numeric field: decimals count, value 4
inline constexpr int16_t kUpperCase = 9;     ///< store a-z upper-cased
inline constexpr int16_t kLowerCase = 10;    ///< store A-Z lower-cased
inline constexpr int16_t kReplaceAll = 12;   ///< overwrite at position 0 clears the field
inline constexpr int16_t kSeparator1 = 13;   ///< separator selector, value 1
inline constexpr int16_t kSeparator2 = 14;   ///< separator selector, value 2
inline constexpr int16_t kSeparator15 = 15;  ///< separator selector, value 15
}  // namespace edit_option

/// The insert mode value for inserting; every other value means overwrite.
inline constexpr int16_t kInsertMode = 11;
/// The value the Ins key stores when it leaves insert mode.
inline constexpr int16_t kOverwriteMode = 2;

/// The characters that may be typed into a field of these options. For a date or time
/// field it also writes the separator into positions 3 and 6 of text (where text has them).
std::string BuildEditTemplate(const std::string& options, std::string& text);

/// Edits text in place at (row, column) in attribute until a key ends the edit, and returns
/// that key. position (0-based) and insertMode are read and written back. The mode letter
/// ("I" or "O") stands two rows below the field. A move out of the field returns its key
/// with position -1 (left) or the field's length (right); the text's length never changes.
/// An empty field reads one key and returns it.
KeyCode EditField(const std::string& options, std::string& text, int row, int column,
                  ColorAttribute attribute, int16_t& position, int16_t& insertMode);
