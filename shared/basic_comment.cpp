#include "shared/basic_comment.h"

void StripBasicComment(std::string& line) {
  constexpr auto npos = std::string::npos;
  std::size_t apostrophe = line.find('\'');
  std::size_t from = 0;
  // Walk the pairs of double quotes; an apostrophe inside a pair is passed over.
  while (apostrophe != npos) {
    std::size_t open = line.find('"', from);
    if (open == npos || apostrophe < open) {
      line.replace(apostrophe, npos, line.size() - apostrophe, ' ');
      return;
    }
    std::size_t close = line.find('"', open + 1);
    if (close == npos) return;  // the apostrophe stands in an unclosed string
    if (apostrophe < close) apostrophe = line.find('\'', close + 1);
    from = close + 1;
  }
}
