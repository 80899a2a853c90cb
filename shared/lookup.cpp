#include "shared/lookup.h"

#include <algorithm>

#include "platform/files.h"
#include "shared/textcase.h"

namespace {

// The count characters of s from the 1-based column (fewer at the end of s).
std::string Field(const std::string& s, int column, int count, bool caseSensitive) {
  std::size_t from = static_cast<std::size_t>(std::max(column, 1) - 1);
  if (from >= s.size() || count <= 0) return {};
  std::string field = s.substr(from, static_cast<std::size_t>(count));
  return caseSensitive ? field : UpperAsciiCopy(std::move(field));
}

// Reads the record at a 1-based position into record, keeping its length (bytes past the
// file's end read as NUL).
void ReadRecord(std::string& record, int64_t position, int16_t fileNo) {
  plat::ReadBlockInto(fileNo, static_cast<int32_t>(position), record.data(), static_cast<int32_t>(record.size()));
}

}  // namespace

int16_t FindInSortedArray(const std::vector<std::string>& a, const std::string& key, int16_t low,
                          int16_t high, int16_t column, int16_t length, bool caseSensitive) {
  int lo = std::max<int>(low, 0);
  int hi = std::min<int>(high, static_cast<int>(a.size()) - 1);
  if (lo > hi) return -1;
  const std::string wanted = caseSensitive ? key : UpperAsciiCopy(key);
  auto field = [&](int i) { return Field(a[static_cast<std::size_t>(i)], column, length, caseSensitive); };
  // Lower bound: d stays below the key, e at or above it.
  int d = lo - 1, e = hi + 1;
  while (e - d > 1) {
    int f = d + (e - d) / 2;
    if (field(f) < wanted)
      d = f;
    else
      e = f;
  }
  int c = std::min(e, hi);
  return field(c) == wanted ? static_cast<int16_t>(c) : static_cast<int16_t>(-1);
}

int32_t FindInSortedFile(std::string& record, const std::string& key, int32_t first, int32_t last,
                         int16_t column, int16_t fileNo, bool caseSensitive) {
  const int64_t r = static_cast<int64_t>(record.size());
  if (r == 0 || first < 1 || last < first) return -1;
  // Whole records only: a search between record boundaries would never narrow.
  const int64_t lastRecord = first + r * ((static_cast<int64_t>(last) - first) / r);
  const int keyLength = static_cast<int>(key.size());
  const std::string wanted = caseSensitive ? key : UpperAsciiCopy(key);
  auto fieldAt = [&](int64_t position) {
    ReadRecord(record, position, fileNo);
    return Field(record, column, keyLength, caseSensitive);
  };
  int64_t d = first - r, e = lastRecord + r;
  while (e - d > r) {
    int64_t g = d + r * ((e - d) / (2 * r));
    if (fieldAt(g) < wanted)
      d = g;
    else
      e = g;
  }
  int64_t c = std::min(e, lastRecord);
  return fieldAt(c) == wanted ? static_cast<int32_t>(c) : -1;
}
