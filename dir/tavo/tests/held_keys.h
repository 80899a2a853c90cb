#pragma once
// Key scripts for the directory manager's end-to-end tests.
#include <sstream>
#include <string>

/// Every key of a script held back from the polls of loading and of the loops over
/// several files: a blocking read takes it at once, a poll never sees it.
inline std::string Held(const std::string& keys) {
  std::istringstream in(keys);
  std::string word, out;
  while (in >> word) out += "@99999:" + word + " ";
  return out;
}
