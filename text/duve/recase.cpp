/*
 * Re-cases one column of a line in a single walk, counting each letter before it is changed.
 */
#include "text/duve/recase.h"

RecaseCount RecaseColumn(std::string& line, const LineColumn& column) {
  RecaseCount count;
  std::size_t end = line.find_last_not_of(' ');
  end = end == std::string::npos ? 0 : end + 1;
  // A blank line has end 0 and returns here; past this point end - column.offset is above zero and
  // cannot wrap.
  if (column.offset >= end) return count;
  if (column.length < end - column.offset) end = column.offset + column.length;
  bool wordStart = true;
  for (std::size_t i = column.offset; i < end; ++i) {
    char& c = line[i];
    if (c >= 'A' && c <= 'Z') ++count.capitals;
    if (c >= 'a' && c <= 'z') ++count.smalls;
    if (c == ' ' || c == '\\') {
      wordStart = true;
    } else if (wordStart) {
      wordStart = false;
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return count;
}
