// valorbek - right-justify every line of a text file to its longest line, in place.
//
// Usage:  VALORBEK  filename
//
// The name is the whole command tail. Each line, without its trailing blanks and TABs,
// is right-aligned in the width of the longest such line; an empty or blank line becomes
// that many blanks. The file is rewritten from a copy in "orty.asc", with CR LF lines.
#include <algorithm>
#include <string>

#include "shared/rewrite.h"

int main(int argc, char** argv) {
  const std::string name = TakeWholeTailAsName(argc, argv, "Usage:  VALORBEK  filename");
  CopyToWorkFile(name);

  // The width: the last character that is neither a blank nor a TAB, over all lines.
  auto textEnd = [](const std::string& line) {
    const std::size_t last = line.find_last_not_of(" \t");
    return last == std::string::npos ? 0 : last + 1;
  };
  std::size_t width = 0;
  ForEachWorkLine([&](const std::string& line) { width = std::max(width, textEnd(line)); });

  RewriteFromWorkFile(name, [&](std::string& line) {
    line.resize(textEnd(line));
    line.insert(0, width - line.size(), ' ');
  });
  EndWithText("Right-justify complete for " + name);
}
