#pragma once
// The 8.3 alias rule, from the text of a name alone.
#include <string>

namespace plat {

/// Turns one path component into its 8.3 alias: leading dots and blanks go (a change),
/// trailing ones go, inner blanks go (each a change); a name whose base is over 8 or whose
/// extension is over 3 characters, whose base still holds a dot, or that was changed,
/// becomes its dotless base cut to 6 characters + "~1" and its extension cut to 3.
/// `base` and `ext` receive the alias's parts. Case is left as it is.
void ShortNameAlias(std::string& name, std::string& base, std::string& ext);

}  // namespace plat
