#pragma once
// The two replacers: every occurrence of a search text, taken left to right without
// overlapping, replaced in a line (the line tool) or in a file's blocks in place (the
// block tool).
#include <cstdint>
#include <string>
#include <string_view>

namespace trov {

/// The search text as the tools compare it: upper-cased (a to z) unless case-sensitive,
/// with the replacement as typed.
struct Replacement {
  std::string search;       ///< never empty; already upper-cased unless caseSensitive
  std::string replacement;  ///< used as typed
  bool caseSensitive = false;
};

/// Replaces every occurrence in `line`, writing the new line to `out`: the search goes on
/// after each occurrence, so a replacement is never searched again. `folded` is a work
/// buffer kept between calls. Returns the number of occurrences.
int64_t ReplaceInLine(std::string_view line, const Replacement& r, std::string& out, std::string& folded);

/// The block size of the in-place pass: 8192 bytes, or twice the search text when that is
/// longer, so every block moves the pass on.
int32_t BlockSize(std::size_t searchLength);

/// Replaces in place on the file open for block access on `fileNo`, `length` bytes long,
/// by overlapping blocks; a replacement overwrites the first bytes of its occurrence and
/// the file keeps its length. Blocks without an occurrence are not written. The result is
/// that of one left-to-right pass over the original bytes. `replacements` receives the
/// number of occurrences. False when a write failed.
bool ReplaceInBlocks(int fileNo, int32_t length, const Replacement& r, int64_t& replacements);

}  // namespace trov
