#pragma once
// What the multi-file search programs report for a hit: the context around it and the
// HitRecord line of the result file.
#include <cstdint>
#include <string>

/// The text around a hit: `width` characters, codes below 32 shown as "."; past the end
/// of the file blanks, which are not part of the `counted` characters.
struct HitContext {
  std::string text;
  int32_t counted = 0;
};

/// Reads the context of the hit at file position `hitPosition` from the open file: it
/// starts so that the character textLen1 \ 2 after the hit's first one stands at position
/// `contextLead`, or at the file's start when that would lie before it.
HitContext ReadHitContext(int fileNo, int32_t fileLen, int64_t hitPosition, int32_t textLen1,
                          int32_t contextLead, int32_t width);

/// `value` right-aligned in `width` characters; a number wider than its field is written
/// whole, making the field wider, never cut.
std::string RightAligned(int64_t value, std::size_t width);

/// One HitRecord without its line end: the name in 12 characters and a blank, with /L the
/// line number in 6 and a blank, with /O the offset in 9 and a blank, then the counted
/// part of the context.
std::string FormatHitRecord(const std::string& name, bool countLines, int32_t lineNo, bool showOffsets,
                            int64_t offset, const HitContext& context);

/// The width of the context: 235, less 7 with line numbers, less 10 with offsets.
int32_t ContextWidth(bool countLines, bool showOffsets);
