/*
 * Cuts the text around a hit out of the file and lays it out as one report line. ReadHitContext
 * places, reads and cleans the window, marking how much of it is real file text, and
 * FormatHitRecord appends just that part after the columns. ContextWidth takes the width of those
 * optional columns off the context, blanks included.
 */
#include "search/mirk/hits.h"

#include <algorithm>

#include "platform/files.h"

HitContext ReadHitContext(int fileNo, int32_t fileLen, int64_t hitPosition, int32_t textLen1,
                          int32_t contextLead, int32_t width) {
  // With a hit at 100, a text of 5 and a lead of 39, start is 64, so the text's middle character,
  // 102, is the window's 39th.
  int64_t start = hitPosition + 1 + textLen1 / 2 - contextLead;
  start = std::clamp<int64_t>(start, 1, static_cast<int64_t>(fileLen) + 1);
  HitContext context;
  context.text = plat::ReadBlock(fileNo, static_cast<int32_t>(start), width);
  context.text.resize(static_cast<std::size_t>(width), '\0');
  // In a file of 100 bytes, start 64 and width 235 overrun by 198, which leaves 37 counted
  // characters, 64 to 100.
  const int64_t overrun = start + width - 1 - fileLen;
  context.counted = static_cast<int32_t>(std::clamp<int64_t>(width - std::max<int64_t>(overrun, 0), 0, width));
  for (int32_t i = 0; i < width; ++i) {
    char& c = context.text[static_cast<std::size_t>(i)];
    if (i >= context.counted) c = ' ';
    else if (static_cast<unsigned char>(c) < 32) c = '.';
  }
  return context;
}

std::string RightAligned(int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

std::string FormatHitRecord(const std::string& name, bool countLines, int32_t lineNo, bool showOffsets,
                            int64_t offset, const HitContext& context) {
  std::string record = name;
  if (record.size() < 12) record.resize(12, ' ');
  record += ' ';
  if (countLines) record += RightAligned(lineNo, 6) + ' ';
  if (showOffsets) record += RightAligned(offset, 9) + ' ';
  record.append(context.text, 0, static_cast<std::size_t>(context.counted));
  return record;
}

int32_t ContextWidth(bool countLines, bool showOffsets) {
  return 235 - (countLines ? 7 : 0) - (showOffsets ? 10 : 0);
}
