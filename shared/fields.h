#pragma once
// Converting one field of a fixed-length binary record between its text form and its
// bytes, by a type code (FieldTypeCode, compared exactly, upper case; a code beginning
// with "S" is a text field):
//
//   A   1 byte, the character whose code is the value     I4  IEEE single, little-endian
//   D   day, month, year (16-bit), as DOS's date registers I8  IEEE double
//   I   16-bit signed integer, little-endian               M4  MBF single
//   L   32-bit signed integer                              M8  MBF double
//   T   hundredths, seconds, minutes, hours               S   text, blank-padded or cut
//
// Integers are read as their leading decimal digits after blanks and a "-", adding up in
// 32 bits; "A" and "T" values keep their low 8 bits. A field shorter than its type reads
// as padded with zero bytes. A type outside the table ends the program with
// "Unspecified field type: " and the type.
#include <cstdint>
#include <string>

/// value (a text) becomes the field's bytes; width is the length of an "S" field.
void TextToField(std::string& value, const std::string& type, int16_t width);
/// value (the field's bytes) becomes its text. Numbers are multiplied by scale unless it
/// rounds to 0 at 6 decimals, shown as ±9999999999 beyond that magnitude, else rounded to
/// 7 decimals, in plain decimal (no exponent, no trailing zeros). fill gives empty or
/// invalid dates 01/01/1900, times 12:00:00 and empty texts one blank.
void FieldToText(std::string& value, const std::string& type, double scale, bool fill);

/// TextToField with integers read by ParseInt ("L" by ParseLong), numbers rounded in one
/// step and MBF numbers encoded through their logarithm.
void TextToFieldFull(std::string& value, const std::string& type, int16_t width);
/// FieldToText with numbers rounded in one step.
void FieldToTextFull(std::string& value, const std::string& type, double scale, bool fill);

/// TextToField with the short date rule: two-digit years (and 0 in a text of 8) move into
/// 1980 to 2079 whatever the text's length; other years stay as they are.
void TextToFieldShortDate(std::string& value, const std::string& type, int16_t width);

/// TextToField with dates read by their layout (DetectDateLayout) and numbers stored
/// rounded to 7 decimals.
void TextToFieldLayout(std::string& value, const std::string& type, int16_t width);
/// FieldToText with numbers rounded to |decimals| places (decimals > 0 pads with zeros,
/// a negative decimals gives at most that many) and invalid dates shown as "  /  /    "
/// (all zero) or "**/**/****" without fill.
void FieldToTextLayout(std::string& value, const std::string& type, double scale, int16_t decimals, bool fill);

/// The layout of a date at the start of text: 1 month/day/year ("/" or "-"), 2
/// day.month.year, 3 year-month-day; 0 when it does not begin with a date.
int16_t DetectDateLayout(const std::string& text);
/// 0 when text is not a number, else 1 an unsigned integer, 2 a negative one, 3 an
/// unsigned number with a point, 4 a negative one (thousands commas and an "E-nn"
/// exponent of 1 to 39 allowed).
int16_t DetectNumberLayout(const std::string& text);
