#pragma once
// Blanking the comment of a line of Basic source.
#include <string>

/// Blanks line from the first apostrophe that stands outside double quotes to its end; the
/// length stays the same. An apostrophe after an unclosed double quote starts no comment,
/// nor does the keyword REM.
void StripBasicComment(std::string& line);
