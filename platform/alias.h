#pragma once
// The 8.3 alias rule, from the text of a name alone, and the case of names: ASCII only,
// as names are matched everywhere in the file services.
#include <string>

namespace plat {

/// `c` in upper case where it is a to z.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
/// `c` in lower case where it is A to Z.
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Turns one path component into its 8.3 alias: leading dots and blanks go (a change),
/// trailing ones go, inner blanks go (each a change); a name whose base is over 8 or whose
/// extension is over 3 characters, whose base still holds a dot, or that was changed,
/// becomes its dotless base cut to 6 characters + "~1" and its extension cut to 3.
/// `base` and `ext` receive the alias's parts. Case is left as it is.
void ShortNameAlias(std::string& name, std::string& base, std::string& ext);

}  // namespace plat
