#include "text/pelk/lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/files.h"
#include "text/pelk/window.h"

namespace {

constexpr char kCr = '\r', kLf = '\n';

bool IsBreak(char c) { return c == kCr || c == kLf; }

char At(const std::string& buffer, int32_t pos) { return buffer[static_cast<std::size_t>(pos - 1)]; }

bool InWindow(const PagerState& state, int32_t pos) { return pos >= 1 && pos <= state.bufLen; }

// Positions from..to of the buffer, as far as the buffer holds them.
std::string_view Span(const std::string& buffer, int32_t from, int32_t to) {
  from = std::max(from, int32_t{1});
  to = std::min(to, static_cast<int32_t>(buffer.size()));
  if (from > to) return {};
  return std::string_view(buffer).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// The buffer position of a byte found in it, 0 for none.
int32_t PositionOf(const std::string& buffer, const void* hit) {
  return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - buffer.data()) + 1 : 0;
}

// The first break at positions from..to of the buffer, 0 when none.
int32_t FirstBreak(const std::string& buffer, int32_t from, int32_t to) {
  const std::string_view span = Span(buffer, from, to);
  if (span.empty()) return 0;
  std::size_t n = span.size();
  const void* cr = std::memchr(span.data(), kCr, n);
  if (cr) n = static_cast<std::size_t>(static_cast<const char*>(cr) - span.data());
  const void* lf = std::memchr(span.data(), kLf, n);
  return PositionOf(buffer, lf ? lf : cr);
}

// The last break at positions from..to of the buffer, 0 when none.
int32_t LastBreak(const std::string& buffer, int32_t from, int32_t to) {
  const std::string_view span = Span(buffer, from, to);
  if (span.empty()) return 0;
  const char* begin = span.data();
  const char* const end = begin + span.size();
  const void* cr = memrchr(begin, kCr, span.size());
  if (cr) begin = static_cast<const char*>(cr) + 1;
  const void* lf = memrchr(begin, kLf, static_cast<std::size_t>(end - begin));
  return PositionOf(buffer, lf ? lf : cr);
}

bool CanSlideForward(const PagerState& s) { return s.windowStart < s.maxStart && s.windowStart < s.targetStart; }
bool CanSlideBackward(const PagerState& s) { return s.windowStart > 1 && s.windowStart > s.targetStart; }

// The slide the operation asked for.
bool SlideForwardToTarget(PagerState& s, std::string& buffer, RowTable& starts) {
  if (!CanSlideForward(s)) return false;
  SlideWindow(s, buffer, starts, std::min(s.targetStart, s.maxStart));
  return true;
}

bool SlideBackwardToTarget(PagerState& s, std::string& buffer, RowTable& starts) {
  if (!CanSlideBackward(s)) return false;
  SlideWindow(s, buffer, starts, std::max<int32_t>(s.targetStart, 1));
  return true;
}

// A slide that puts buffer position p at position `at` (as far as the file allows).
bool SlideBringing(PagerState& s, std::string& buffer, RowTable& starts, int32_t p, int32_t at) {
  const int32_t newStart = std::clamp<int32_t>(s.windowStart + p - at, 1, s.maxStart);
  if (newStart == s.windowStart) return false;
  SlideWindow(s, buffer, starts, newStart);
  return true;
}

// Brings pos into the window: by the slide the operation asked for when that does, else
// by one that puts pos at `at`.
void BringPosIntoWindow(PagerState& s, std::string& buffer, RowTable& starts, int32_t at) {
  if (InWindow(s, s.pos)) return;
  if (s.pos > s.bufLen ? SlideForwardToTarget(s, buffer, starts) : SlideBackwardToTarget(s, buffer, starts))
    if (InWindow(s, s.pos)) return;
  SlideBringing(s, buffer, starts, s.pos, at);
}

// The first break after buffer position `after`, sliding forward as needed; `after` is
// rebased with the window. Returns 0 when the file holds none. With `wantPair`, a break
// in the window's last two bytes also slides when the operation's target allows it.
int32_t FindBreakForward(PagerState& s, std::string& buffer, RowTable& starts, int32_t& after, bool wantPair) {
  int32_t brk = FirstBreak(buffer, after + 1, s.bufLen);
  if ((brk == 0 || (wantPair && brk > s.bufLen - 2)) && CanSlideForward(s)) {
    // The slide the operation asked for, but never past a byte not yet looked at.
    const int32_t unseen = s.windowStart + (brk != 0 ? brk : s.bufLen + 1) - 1;
    const int32_t newStart = std::min({s.targetStart, s.maxStart, unseen - 1});
    if (newStart > s.windowStart) {
      const int32_t before = s.windowStart;
      SlideWindow(s, buffer, starts, newStart);
      after += before - s.windowStart;
      brk = FirstBreak(buffer, after + 1, s.bufLen);
    }
  }
  // The lines to cross do not fit the window the operation chose: go on along them.
  while (brk == 0 && s.windowStart < s.maxStart) {
    const int32_t scanned = s.windowStart + s.bufLen - 1;  // file position of the last byte looked at
    SlideWindow(s, buffer, starts, std::min(scanned - 1, s.maxStart));
    after = scanned - s.windowStart + 1;
    brk = FirstBreak(buffer, after + 1, s.bufLen);
  }
  return brk;
}

// The last break at or before buffer position `upTo`, sliding backward as needed; `upTo`
// is rebased with the window. Returns 0 when the file holds none. A break found below
// position `lowest` also slides when the window can go back, so that the bytes before it
// are in the window.
int32_t FindBreakBackward(PagerState& s, std::string& buffer, RowTable& starts, int32_t& upTo, int32_t lowest) {
  int32_t brk = LastBreak(buffer, 1, upTo);
  if (brk < lowest && CanSlideBackward(s)) {
    // The slide the operation asked for, but never past a byte not yet looked at.
    const int32_t unseen = s.windowStart + (brk != 0 ? brk : 0) - 1;
    const int32_t newStart = std::max({s.targetStart, int32_t{1}, unseen - s.bufLen + 1});
    if (newStart < s.windowStart) {
      const int32_t before = s.windowStart;
      SlideWindow(s, buffer, starts, newStart);
      upTo += before - s.windowStart;
      brk = LastBreak(buffer, 1, upTo);
    }
  }
  while (brk == 0 && s.windowStart > 1) {
    const int32_t scanned = s.windowStart;  // file position of the first byte looked at
    SlideWindow(s, buffer, starts, std::max<int32_t>(scanned - s.bufLen + 2, 1));
    upTo = scanned - s.windowStart;
    brk = LastBreak(buffer, 1, upTo);
  }
  if (brk != 0 && brk < lowest && s.windowStart > 1) {
    const int32_t file = s.windowStart + brk - 1;
    SlideBringing(s, buffer, starts, brk, s.bufLen - 2);
    brk = file - s.windowStart + 1;
  }
  return brk;
}

}  // namespace

bool IsBreakByte(const PagerState& state, int code) { return !state.binaryMode && (code == kCr || code == kLf); }

int PeekNextByte(const PagerState& state, const std::string& buffer) {
  const int32_t filePos = state.windowStart + state.pos;
  if (filePos < 1 || filePos > state.fileLen) return -1;
  if (state.pos >= 0 && state.pos < state.bufLen) return static_cast<unsigned char>(At(buffer, state.pos + 1));
  const std::string byte = plat::ReadBlock(state.fileNum, filePos, 1);
  return byte.empty() ? -1 : static_cast<unsigned char>(byte[0]);
}

int PeekPrevByte(const PagerState& state, const std::string& buffer) {
  const int32_t filePos = state.windowStart + state.pos - 2;
  if (filePos < 1 || filePos > state.fileLen) return -1;
  if (state.pos > 1 && state.pos <= state.bufLen + 1) return static_cast<unsigned char>(At(buffer, state.pos - 1));
  const std::string byte = plat::ReadBlock(state.fileNum, filePos, 1);
  return byte.empty() ? -1 : static_cast<unsigned char>(byte[0]);
}

void NextLineStart(PagerState& s, std::string& buffer, RowTable& starts) {
  if (s.binaryMode) {
    // The next fixed-width line after the one that holds pos.
    const int32_t filePos = s.windowStart + s.pos - 1;
    const int32_t next = filePos - (filePos - 1) % s.binaryWidth + s.binaryWidth;
    if (filePos < 1 || next > s.fileLen) {
      s.pos = 0;
      return;
    }
    s.pos = next - s.windowStart + 1;
    BringPosIntoWindow(s, buffer, starts, 1);
    return;
  }
  BringPosIntoWindow(s, buffer, starts, 1);
  int32_t after = s.pos;
  if (IsBreak(At(buffer, s.pos))) --after;  // this break is the one to find
  const int32_t brk = FindBreakForward(s, buffer, starts, after, true);
  if (brk == 0) {
    s.pos = 0;
    return;
  }
  s.pos = brk;
  const int next = PeekNextByte(s, buffer);
  const char c = At(buffer, brk);
  if (next == -1)
    s.pos = 0;
  else if (next == static_cast<unsigned char>(c) || !IsBreak(static_cast<char>(next)))
    s.pos = brk + 1;
  else
    s.pos = brk + 2;
}

void FindLineEnd(PagerState& s, std::string& buffer, RowTable& starts) {
  if (s.binaryMode) {
    const int32_t filePos = s.windowStart + s.pos - 1;
    const int32_t end = std::min(filePos - (filePos - 1) % s.binaryWidth + s.binaryWidth - 1, s.fileLen);
    s.pos = end - s.windowStart + 1;
    if (!InWindow(s, s.pos)) BringPosIntoWindow(s, buffer, starts, s.bufLen);
    return;
  }
  BringPosIntoWindow(s, buffer, starts, 1);
  if (IsBreak(At(buffer, s.pos))) return;  // an empty line
  int32_t after = s.pos;
  const int32_t brk = FindBreakForward(s, buffer, starts, after, false);
  if (brk != 0)
    s.pos = brk - 1;
  else
    s.pos = s.fileLen - s.windowStart + 1;  // the window now ends the file
}

void PrevLineStart(PagerState& s, std::string& buffer, RowTable& starts) {
  BringPosIntoWindow(s, buffer, starts, s.bufLen);
  if (s.binaryMode) {
    const int32_t filePos = s.windowStart + s.pos - 1;
    s.pos = filePos - (filePos - 1) % s.binaryWidth - s.windowStart + 1;
    BringPosIntoWindow(s, buffer, starts, s.bufLen);
    return;
  }
  if (IsBreak(At(buffer, s.pos))) return;  // an empty line
  int32_t upTo = s.pos - 1;
  const int32_t brk = FindBreakBackward(s, buffer, starts, upTo, 1);
  s.pos = brk != 0 ? brk + 1 : 1;
}

void PrevLineStartPaired(PagerState& s, std::string& buffer, RowTable& starts) {
  BringPosIntoWindow(s, buffer, starts, s.bufLen);
  if (s.binaryMode) {
    const int32_t filePos = s.windowStart + s.pos - 1;
    const int32_t lineStart = filePos - (filePos - 1) % s.binaryWidth;
    if (lineStart <= 1) {
      s.pos = 0;
      return;
    }
    s.pos = lineStart - 1 - s.windowStart + 1;
    BringPosIntoWindow(s, buffer, starts, s.bufLen);
    return;
  }
  int32_t upTo = s.pos - 1;
  const int32_t brk = FindBreakBackward(s, buffer, starts, upTo, 3);
  if (brk == 0) {
    s.pos = 0;
    return;
  }
  s.pos = brk;
  const int b = PeekPrevByte(s, buffer);
  const int c = static_cast<unsigned char>(At(buffer, brk));
  if (b != -1 && b != c) {
    --s.pos;
    const int before = PeekPrevByte(s, buffer);
    if (before != -1 && !IsBreak(static_cast<char>(before)) && IsBreak(static_cast<char>(b))) --s.pos;
  }
}

void FillRow(PagerState& s, std::string& buffer, LineTables& tables, int row, bool lowest) {
  tables.start[row] = s.pos;
  BringPosIntoWindow(s, buffer, tables.start, 1);
  const int d = IsBreakByte(s, static_cast<unsigned char>(At(buffer, s.pos))) ? 0 : 1;
  FindLineEnd(s, buffer, tables.start);
  tables.len[row] = s.pos + d - tables.start[row];
  if (lowest) s.bottomEnd = tables.start[row] + tables.len[row] - d;
}

int32_t RowEnd(const LineTables& tables, int row) {
  return tables.len[row] > 0 ? tables.start[row] + tables.len[row] - 1 : tables.start[row];
}
