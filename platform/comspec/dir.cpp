#include "platform/comspec/dir.h"

// Placeholder until the listing is written.
int RunDir(const std::vector<std::string>&, std::ostream& out) {
  out << "File not found\r\n";
  return 1;
}

int RunAttrib(const std::vector<std::string>&, std::ostream&) { return 1; }
