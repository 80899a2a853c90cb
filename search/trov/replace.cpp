#include "search/trov/replace.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace trov {

namespace {

// Upper-cases a to z of n bytes from `from` into `to`.
void FoldInto(const char* from, std::size_t n, char* to) {
  for (std::size_t i = 0; i < n; ++i) {
    const char c = from[i];
    to[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
}

// The first occurrence of `text` in haystack[from, n), or n when there is none. The search
// looks at a window at a time, which grows while nothing is found, so that finding the
// next of many close occurrences never costs a look at the whole rest of the line.
std::size_t FindFrom(const char* haystack, std::size_t n, std::size_t from, std::string_view text) {
  std::size_t window = 256;
  while (from < n && n - from >= text.size()) {
    const std::size_t length = std::min(n - from, window + text.size() - 1);
    if (const void* hit = memmem(haystack + from, length, text.data(), text.size()))
      return static_cast<std::size_t>(static_cast<const char*>(hit) - haystack);
    from += window;  // every occurrence that begins before here lay wholly in the window
    window = std::min<std::size_t>(2 * window, std::size_t(1) << 20);
  }
  return n;
}

}  // namespace

int64_t ReplaceInLine(std::string_view line, const Replacement& r, std::string& out, std::string& folded) {
  const char* compared = line.data();
  if (!r.caseSensitive) {
    folded.resize(line.size());
    FoldInto(line.data(), line.size(), folded.data());
    compared = folded.data();
  }
  out.clear();
  int64_t count = 0;
  std::size_t done = 0;
  for (std::size_t at = FindFrom(compared, line.size(), 0, r.search); at < line.size();
       at = FindFrom(compared, line.size(), done, r.search)) {
    out.append(line.data() + done, at - done);
    out += r.replacement;
    done = at + r.search.size();
    ++count;
  }
  out.append(line.data() + done, line.size() - done);
  return count;
}

int32_t BlockSize(std::size_t searchLength) {
  return static_cast<int32_t>(std::max<std::size_t>(8192, 2 * searchLength));
}

bool ReplaceInBlocks(int fileNo, int32_t length, const Replacement& r, int64_t& replacements) {
  const auto m = static_cast<int64_t>(r.search.size());
  const int32_t size = BlockSize(r.search.size());
  std::vector<char> block(static_cast<std::size_t>(size)), copy(block.size());
  replacements = 0;
  // Blocks overlap by one byte less than the search text, so an occurrence that crosses a
  // boundary lies whole in the next block. The next block is searched only from the end of
  // the last occurrence replaced: the bytes before it may hold a replacement, which must
  // neither be searched again nor lend its bytes to another occurrence.
  int64_t searchFrom = 1;
  for (int64_t position = 1; position <= length; position += size - m + 1) {
    const int32_t got = plat::ReadBlockInto(fileNo, static_cast<int32_t>(position), block.data(), size);
    const auto inFile = static_cast<std::size_t>(std::min<int64_t>(got, length - position + 1));
    const char* compared = block.data();
    if (!r.caseSensitive) {
      FoldInto(block.data(), inFile, copy.data());
      compared = copy.data();
    }
    bool changed = false;
    std::size_t at = static_cast<std::size_t>(std::max<int64_t>(0, searchFrom - position));
    for (at = FindFrom(compared, inFile, at, r.search); at < inFile; at = FindFrom(compared, inFile, at, r.search)) {
      std::memcpy(block.data() + at, r.replacement.data(), r.replacement.size());
      at += r.search.size();
      searchFrom = position + static_cast<int64_t>(at);
      changed = true;
      ++replacements;
    }
    if (changed && !plat::WriteBlock(fileNo, static_cast<int32_t>(position), std::string_view(block.data(), inFile)))
      return false;
  }
  return !plat::WriteFailed(fileNo);
}

}  // namespace trov
