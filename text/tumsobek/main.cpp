// tumsobek - remove the leading blanks and TABs of every line of a text file, in place.
//
// Usage:  TUMSOBEK  filename
//
// The name is the whole command tail. An empty or blank line becomes empty. The file is
// rewritten from a copy in "orty.asc", with CR LF lines.
#include <string>

#include "shared/rewrite.h"

int main(int argc, char** argv) {
  const std::string name = TakeWholeTailAsName(argc, argv, "Usage:  TUMSOBEK  filename");
  CopyToWorkFile(name);
  RewriteFromWorkFile(name, [](std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    line.erase(0, first == std::string::npos ? line.size() : first);
  });
  EndWithText("Left-justify complete for " + name);
}
