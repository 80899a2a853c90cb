#pragma once
// A command tail split into words as a C start-up splits it, for the programs that get
// their arguments already split.
#include <string>
#include <vector>

namespace plat {

/// The words of a command tail: blanks and tabs separate, double quotes group a word with
/// its blanks and are dropped.
std::vector<std::string> StartupArguments(const std::string& tail);

}  // namespace plat
