#pragma once
// Case changes of a to z only, as the tools make them, and cutting trailing blanks.
#include <string>
#include <string_view>

/// Upper-cases a to z in place; other bytes stay.
void UpperAscii(std::string& s);
/// Lower-cases A to Z in place; other bytes stay.
void LowerAscii(std::string& s);
/// A copy upper-cased a to z only.
std::string UpperAsciiCopy(std::string s);
/// Upper-cases the first character when it is a to z.
void UpperFirst(std::string& s);
/// Cuts the blanks at the end.
void CutTrailingBlanks(std::string& s);
/// The text without the blanks and NUL characters at its end.
std::string_view WithoutTrailingBlanksAndNuls(std::string_view s);
