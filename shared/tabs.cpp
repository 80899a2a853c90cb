#include "shared/tabs.h"

namespace {

constexpr char kTab = '\t';

// One pass from left to right: each tab's column is the length of what is already written.
void Expand(std::string& line, int16_t tabWidth, bool dropFinalTab) {
  if (line.find(kTab) == std::string::npos) return;
  const std::size_t width = tabWidth < 1 ? 1 : static_cast<std::size_t>(tabWidth);
  std::string out;
  out.reserve(line.size() + width * 4);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != kTab) {
      out += line[i];
    } else if (!(dropFinalTab && i + 1 == line.size())) {
      // A tab on a tab stop moves a whole stop on, so the words on both sides stay apart.
      out.append(width - out.size() % width, ' ');
    }
  }
  line = std::move(out);
}

}  // namespace

void ExpandTabs(std::string& line, int16_t tabWidth) { Expand(line, tabWidth, true); }

void ExpandTabsSimple(std::string& line, int16_t tabWidth) { Expand(line, tabWidth, false); }
