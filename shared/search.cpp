#include "shared/search.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/keypoll.h"
#include "shared/message.h"
#include "shared/startup.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

[[noreturn]] void StopOutOfMemory() {
  ShowMessage("Not enough memory to load data", 5, 24, 79, true, true);
  plat::EndProgram(1);
}

// Upper-cases a to z only, leaving every other byte as it is. The buffers are large and
// folded once per load, so sixteen bytes are done at a time where the processor can.
void UpperAscii(char* p, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i shift = _mm_set1_epi8(static_cast<char>(128 - 'a'));  // a..z to -128..-103
  const __m128i limit = _mm_set1_epi8(static_cast<char>(-128 + 26));
  const __m128i caseBit = _mm_set1_epi8(0x20);
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i lower = _mm_cmplt_epi8(_mm_add_epi8(x, shift), limit);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_sub_epi8(x, _mm_and_si128(lower, caseBit)));
  }
#endif
  for (; i < n; ++i) {
    auto c = static_cast<unsigned char>(p[i]);
    p[i] = static_cast<char>(c - ((static_cast<unsigned char>(c - 'a') < 26u) ? 32 : 0));
  }
}

// The byte of the file at a 1-based position, in the case the search compares in.
char FileByte(const SearchState& s, int64_t position) {
  std::string b = plat::ReadBlock(s.fileNum, static_cast<int32_t>(position), 1);
  char c = b.empty() ? '\0' : b[0];
  if (!s.caseSensitive) UpperAscii(&c, 1);
  return c;
}

// The first place in hay[0, n) where `text` (at least 2 characters) occurs, or null. Tests
// 32 places at a time for the text's first and last characters and compares the rest only
// where both agree, which is fast whatever characters the text holds.
const char* FindInBlock(const char* hay, std::size_t n, const std::string& text) {
  const std::size_t m = text.size();
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i first = _mm_set1_epi8(text.front());
  const __m128i last = _mm_set1_epi8(text.back());
  const auto candidates = [&](std::size_t at) {
    const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at));
    const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at + m - 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, first), _mm_cmpeq_epi8(atLast, last))));
  };
  for (; i + m - 1 + 32 <= n; i += 32) {
    const unsigned mask = candidates(i) | (candidates(i + 16) << 16);
    for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(rest));
      if (std::memcmp(hay + at + 1, text.data() + 1, m - 2) == 0) return hay + at;
    }
  }
#endif
  if (n - i < m) return nullptr;
  return static_cast<const char*>(memmem(hay + i, n - i, text.data(), m));
}

// The first occurrence of `text` in buffer positions from..limit (1-based, the whole
// occurrence inside), 0 when none.
int32_t FindText(const std::string& buffer, int32_t limit, const std::string& text, int32_t from) {
  if (from < 1 || text.empty()) return 0;
  const auto start = static_cast<std::size_t>(from - 1);
  const auto end = static_cast<std::size_t>(limit);
  if (start >= end || end - start < text.size()) return 0;
  const char* hay = buffer.data() + start;
  const char* hit = text.size() == 1 ? static_cast<const char*>(std::memchr(hay, text[0], end - start))
                                     : FindInBlock(hay, end - start, text);
  return hit ? static_cast<int32_t>(hit - buffer.data()) + 1 : 0;
}

// How far an occurrence can reach into the buffer: past the file's end the buffer holds
// NUL padding, which only a text holding NUL can match.
int32_t SearchLimit(const SearchState& s, const std::string& text) {
  if (text.find('\0') != std::string::npos) return s.bufLen;
  int64_t inFile = static_cast<int64_t>(s.fileLen) - s.bufStart + 1;
  return static_cast<int32_t>(std::clamp<int64_t>(inFile, 0, s.bufLen));
}

// One search of the loaded buffer from state.pos (advanced past rejected whole-word
// occurrences); the hit's buffer position, 0 when none.
int32_t SearchBuffer(SearchState& s, const std::string& buffer, const std::string& text) {
  if (s.skipBlanks) return MatchSkippingBlanks(s, buffer, text);
  const int32_t limit = SearchLimit(s, text);
  int32_t hit = FindText(buffer, limit, text, s.pos);
  if (!s.wholeWord) return hit;
  while (hit > 0) {
    int32_t checked = hit;
    CheckWholeWord(s, buffer, text, checked);
    if (checked > 0) break;
    s.pos = hit + 1;
    hit = FindText(buffer, limit, text, s.pos);
  }
  return hit;
}

bool CrBefore(const SearchState& s, const std::string& buffer, int32_t i) {
  if (i > 1) return buffer[static_cast<std::size_t>(i - 2)] == kCr;
  return s.bufStart > 1 && FileByte(s, static_cast<int64_t>(s.bufStart) - 1) == kCr;
}

bool LfAfter(const SearchState& s, const std::string& buffer, int32_t i) {
  if (i < s.bufLen) return buffer[static_cast<std::size_t>(i)] == kLf;
  int64_t next = static_cast<int64_t>(s.bufStart) + s.bufLen;
  return next <= s.fileLen && FileByte(s, next) == kLf;
}

// Counts the line ends after `mark` and before `hit` (the whole buffer when there is no
// hit): a CR, a CR LF pair or an LF alone. `mark` is the buffer position after which
// the current line begins; lineCarry holds the characters of that line before mark + 1,
// so a line that spans several buffers is measured whole.
void CountLines(SearchState& s, const std::string& buffer, int32_t& mark, int32_t hit) {
  const int32_t limit = hit > 0 ? hit : s.bufLen + 1;
  for (int32_t i = mark + 1; i < limit; ++i) {
    const char c = buffer[static_cast<std::size_t>(i - 1)];
    if (c != kCr && c != kLf) continue;
    if (c == kLf && CrBefore(s, buffer, i)) continue;  // the second half of CR LF
    const int32_t length = i + s.lineCarry - mark - 1;
    s.maxLineLen = std::max(s.maxLineLen, length);
    ++s.lineNo;
    s.lineCarry = 0;
    mark = i;
    if (c == kCr && LfAfter(s, buffer, i)) {
      mark = i + 1;
      ++i;
    }
  }
  // The characters of the unfinished line up to the hit, or to the buffer's end.
  s.lineCarry += (hit > 0 ? hit : s.bufLen) - mark;
  if (hit > 0) mark = hit;
}

}  // namespace

void LoadSearchBuffer(SearchState& s, std::string& buffer, int32_t& overrun, bool caseSensitive) {
  const int32_t len = s.bufLen;
  // Only the part inside the file is read; the rest of the buffer is NUL.
  const int64_t over = static_cast<int64_t>(s.bufStart) + len - s.fileLen - 1;
  const auto inFile = static_cast<std::size_t>(std::clamp<int64_t>(len - std::max<int64_t>(over, 0), 0, len));
  std::string block = plat::ReadBlock(s.fileNum, s.bufStart, static_cast<int32_t>(inFile));
  if (block.size() == static_cast<std::size_t>(len)) {
    buffer = std::move(block);
  } else {
    buffer.resize(static_cast<std::size_t>(std::max(len, 0)));
    std::memcpy(buffer.data(), block.data(), std::min(inFile, block.size()));
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(std::min(inFile, block.size())), buffer.end(), '\0');
  }

  // The buffer lives in the program's free memory; what is left beside it is the room for
  // the work on it, done in chunks of a third of the buffer or of that room. The work here
  // is done in place, so the chunk only decides when there is too little room: below 1024
  // bytes the program stops, as with a full string heap.
  const long room = plat::FreeMemory() - len;
  const long chunk = room > len ? len / 3 : room / 3;
  if (room <= len && chunk < 1024) StopOutOfMemory();

  overrun = static_cast<int32_t>(std::clamp<int64_t>(over, INT32_MIN, INT32_MAX));
  if (!caseSensitive) UpperAscii(buffer.data(), inFile);
}

int32_t MatchSkippingBlanks(const SearchState& s, const std::string& buffer, const std::string& text) {
  if (text.empty() || s.pos < 1) return 0;
  const std::string_view buf(buffer);
  const auto n = static_cast<int64_t>(buf.size());
  const auto skippable = [&](char c) {
    auto code = static_cast<unsigned char>(c);
    return code <= 32 || code == s.skipChar1 || code == s.skipChar2;
  };
  // File bytes after the buffer, read only when a comparison runs into its end.
  std::string ahead;
  const int64_t afterBuffer = static_cast<int64_t>(s.bufStart) + n;  // file position of "ahead"[0]
  const auto charAt = [&](int64_t i, char& c) {                     // i: 0-based buffer index
    if (i < n) {
      c = buf[static_cast<std::size_t>(i)];
      return true;
    }
    int64_t k = i - n;
    if (afterBuffer + k > s.fileLen) return false;
    while (k >= static_cast<int64_t>(ahead.size())) {
      int64_t from = afterBuffer + static_cast<int64_t>(ahead.size());
      auto count = static_cast<int32_t>(std::min<int64_t>(4096, s.fileLen - from + 1));
      std::string more = plat::ReadBlock(s.fileNum, static_cast<int32_t>(from), count);
      if (!s.caseSensitive) UpperAscii(more.data(), more.size());
      ahead += more;
    }
    c = ahead[static_cast<std::size_t>(k)];
    return true;
  };

  const char first = text[0];
  for (auto start = static_cast<std::size_t>(s.pos - 1); start < buf.size(); ++start) {
    start = buf.find(first, start);
    if (start == std::string_view::npos) return 0;
    std::size_t t = 1;
    int64_t i = static_cast<int64_t>(start) + 1;
    char c;
    while (t < text.size() && charAt(i, c)) {
      if (c == text[t]) ++t;
      else if (!skippable(c)) break;
      ++i;
    }
    if (t == text.size()) return static_cast<int32_t>(start) + 1;
  }
  return 0;
}

void CheckWholeWord(const SearchState& s, const std::string& buffer, const std::string& text, int32_t& hit) {
  if (hit < 1) return;
  const int64_t beforePos = static_cast<int64_t>(hit) - 1;  // buffer position
  const int64_t afterPos = static_cast<int64_t>(hit) + static_cast<int64_t>(text.size());
  char before = ' ';
  if (beforePos >= 1) before = buffer[static_cast<std::size_t>(beforePos - 1)];
  else if (s.bufStart > 1) before = FileByte(s, static_cast<int64_t>(s.bufStart) - 1);
  char after = ' ';
  if (afterPos <= static_cast<int64_t>(buffer.size())) {
    after = buffer[static_cast<std::size_t>(afterPos - 1)];
  } else {
    int64_t filePos = static_cast<int64_t>(s.bufStart) + afterPos - 1;
    if (filePos <= s.fileLen) after = FileByte(s, filePos);
  }
  const auto joins = [&](char c) {
    return text.find(c) != std::string::npos || WordChars.find(c) != std::string::npos;
  };
  if (joins(before) || joins(after)) hit = 0;
}

int SearchNext(SearchState& s, std::string& buffer, std::string& text) {
  s.bufLen = static_cast<int32_t>(buffer.size());
  s.textLen = static_cast<int32_t>(text.size());
  if (s.textLen == 0) {
    s.pos = 0;
    return 0;
  }
  if (s.bufLen < s.textLen) StopOutOfMemory();

  const int32_t searchStart = s.bufStart;
  const bool fromTheStart = s.pos <= 1;
  // The file position the search began at: after going round, everything before it is
  // searched, up to the first buffer that starts there.
  const int64_t startPosition = static_cast<int64_t>(s.bufStart) + s.pos - 1;
  int32_t mark = s.pos - 1;
  bool bell = false;
  bool lastBuffer = false;  // the end flag: past the file's end, or gone round
  bool wentRound = false;
  int32_t overrun = 0;
  int32_t loadedStart = s.bufStart;  // the file position the buffer holds from

  if (s.firstCall) {
    s.firstCall = false;
    LoadSearchBuffer(s, buffer, overrun, s.caseSensitive);
    if (!s.caseSensitive) UpperAscii(text.data(), text.size());
  }

  int result = 0;
  for (;;) {
    const int32_t hit = SearchBuffer(s, buffer, text);
    if (s.countLines && !s.wrapAround) CountLines(s, buffer, mark, hit);
    if (hit > 0) {
      if (bell) plat::Beep();
      s.pos = hit;
      return 0;
    }

    if (s.bufStart == 1 && s.bufLen >= s.fileLen) {
      // The whole file is in the buffer: go round once, unless there is nothing before
      // the start.
      if (fromTheStart || !s.wrapAround || wentRound) break;
      bell = s.wrapBeep;
      wentRound = true;
    } else {
      // Slide: the new buffer starts at the old one's character n, so that the last
      // characters are searched again and an occurrence cut by the end is found whole.
      // n is at least 2 (the search moves on) and never so large that an occurrence
      // could fall between two buffers.
      auto n = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(s.bufLen) - 2 * s.textLen, s.pos));
      if (n < 2) n = s.bufLen - s.textLen + 2;
      s.bufStart += n - 1;
      mark = s.bufLen - n + 1;
      if (lastBuffer && s.bufStart >= (wentRound ? startPosition : searchStart)) break;
      if (s.bufStart > s.fileLen) {
        if (!s.wrapAround || wentRound || startPosition <= 1) break;
        bell = s.wrapBeep;
        lastBuffer = true;
        wentRound = true;
        s.bufStart = 1;
      }
      LoadSearchBuffer(s, buffer, overrun, s.caseSensitive);
      loadedStart = s.bufStart;
      if (overrun > 0 && !s.wrapAround) {
        bell = s.wrapBeep;
        lastBuffer = true;
      }
    }
    s.pos = 1;
    if (PollKeyCode() == kSearchEscape) {
      result = kSearchEscape;
      break;
    }
  }

  // Failed: the buffer holds the part of the file where this search began, in its own case.
  // When it still holds that part, only its bytes inside the file need reading again (and
  // none when they were not folded); its NUL tail is already in place.
  s.pos = 0;
  s.bufStart = searchStart;
  if (loadedStart != searchStart) {
    LoadSearchBuffer(s, buffer, overrun, true);
  } else if (!s.caseSensitive) {
    const int64_t inFile = std::clamp<int64_t>(static_cast<int64_t>(s.fileLen) - s.bufStart + 1, 0, s.bufLen);
    const std::string block = plat::ReadBlock(s.fileNum, s.bufStart, static_cast<int32_t>(inFile));
    std::memcpy(buffer.data(), block.data(), std::min(block.size(), static_cast<std::size_t>(inFile)));
  }
  return result;
}
