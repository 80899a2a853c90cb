#include "shared/search.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define SEARCH_AVX2 1
#endif

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/screen.h"
#include "shared/keypoll.h"
#include "shared/message.h"
#include "shared/startup.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

[[noreturn]] void StopOutOfMemory() {
  StopWithError(message::kNotEnoughMemory);
}

#ifdef SEARCH_AVX2
// Whether the processor has the 32-byte instructions, which the folding and the case-blind
// scan use where it does.
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }

// UpperAscii for the first n - n % 32 bytes, 32 at a time; returns how many it did.
__attribute__((target("avx2"))) std::size_t UpperAsciiAvx2(char* p, std::size_t n) {
  const __m256i shift = _mm256_set1_epi8(static_cast<char>(128 - 'a'));
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(-128 + 26));
  const __m256i caseBit = _mm256_set1_epi8(0x20);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i lower = _mm256_cmpgt_epi8(limit, _mm256_add_epi8(x, shift));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), _mm256_sub_epi8(x, _mm256_and_si256(lower, caseBit)));
  }
  return i;
}
#endif

// Upper-cases a to z only, leaving every other byte as it is. The buffers are large, so
// sixteen or thirty-two bytes are done at a time where the processor can.
void UpperAscii(char* p, std::size_t n) {
  std::size_t i = 0;
#ifdef SEARCH_AVX2
  if (n >= 32 && HasAvx2()) i = UpperAsciiAvx2(p, n);
#endif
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

char UpperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

// The byte of the file at a 1-based position, in the case the search compares in.
char FileByte(const SearchState& s, int64_t position) {
  char c = '\0';
  plat::ReadBlockInto(s.fileNum, static_cast<int32_t>(position), &c, 1);
  return s.caseSensitive ? c : UpperByte(c);
}

// A byte matches an upper-cased letter when it equals the lower-case one after setting the
// case bit; any other character must be equal.
char CaseProbe(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c; }
char CaseBit(char c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? 0x20 : 0); }

// Whether the text's characters between its first and last one match at `at`: upper-cased
// when `folding`, as they stand otherwise.
template <bool folding>
bool MiddleMatches(const char* at, const std::string& text) {
  if constexpr (!folding) {
    return std::memcmp(at + 1, text.data() + 1, text.size() - 2) == 0;
  } else {
    for (std::size_t k = 1; k + 1 < text.size(); ++k)
      if (UpperByte(at[k]) != text[k]) return false;
    return true;
  }
}

#ifdef SEARCH_AVX2
// The scan of FindInBlock 32 places at a time, from `i` on as long as whole steps fit: the
// hit, or null with `i` where the scan stopped.
template <bool folding>
__attribute__((target("avx2"))) const char* FindAvx2(const char* hay, std::size_t n, const std::string& text,
                                                     std::size_t& i) {
  const std::size_t m = text.size();
  const auto probe = [](char c) { return folding ? CaseProbe(c) : c; };
  const auto bit = [](char c) { return folding ? CaseBit(c) : '\0'; };
  const __m256i first = _mm256_set1_epi8(probe(text.front())), firstBit = _mm256_set1_epi8(bit(text.front()));
  const __m256i last = _mm256_set1_epi8(probe(text.back())), lastBit = _mm256_set1_epi8(bit(text.back()));
  for (; i + m - 1 + 32 <= n; i += 32) {
    const __m256i atFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + i));
    const __m256i atLast = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + i + m - 1));
    const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(atFirst, firstBit), first),
                                          _mm256_cmpeq_epi8(_mm256_or_si256(atLast, lastBit), last));
    for (auto rest = static_cast<unsigned>(_mm256_movemask_epi8(both)); rest != 0; rest &= rest - 1) {
      const char* at = hay + i + static_cast<std::size_t>(__builtin_ctz(rest));
      if (MiddleMatches<folding>(at, text)) return at;
    }
  }
  return nullptr;
}
#endif

#ifdef __SSE2__
// The same scan with 16-byte instructions, two to a step.
template <bool folding>
const char* FindSse2(const char* hay, std::size_t n, const std::string& text, std::size_t& i) {
  const std::size_t m = text.size();
  const auto probe = [](char c) { return folding ? CaseProbe(c) : c; };
  const auto bit = [](char c) { return folding ? CaseBit(c) : '\0'; };
  const __m128i first = _mm_set1_epi8(probe(text.front())), firstBit = _mm_set1_epi8(bit(text.front()));
  const __m128i last = _mm_set1_epi8(probe(text.back())), lastBit = _mm_set1_epi8(bit(text.back()));
  const auto candidates = [&](std::size_t at) {
    const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at));
    const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at + m - 1));
    const __m128i firstHit = _mm_cmpeq_epi8(_mm_or_si128(atFirst, firstBit), first);
    const __m128i lastHit = _mm_cmpeq_epi8(_mm_or_si128(atLast, lastBit), last);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit)));
  };
  for (; i + m - 1 + 32 <= n; i += 32) {
    const unsigned mask = candidates(i) | (candidates(i + 16) << 16);
    for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
      const char* at = hay + i + static_cast<std::size_t>(__builtin_ctz(rest));
      if (MiddleMatches<folding>(at, text)) return at;
    }
  }
  return nullptr;
}
#endif

// The first place in hay[0, n) where `text` (at least 2 characters) occurs, or null; with
// `folding`, hay is in its own case and `text` upper-cased without a to z, and a place
// matches when its upper-cased characters equal the text. Tests 32 places at a time for
// the text's first and last characters (both cases of them when folding, so the hay needs
// no folding first) and compares the rest only where both agree, which is fast whatever
// characters the text holds.
template <bool folding>
const char* FindInBlock(const char* hay, std::size_t n, const std::string& text) {
  const std::size_t m = text.size();
  if (n < m) return nullptr;
  std::size_t i = 0;
#ifdef SEARCH_AVX2
  if (HasAvx2()) {
    if (const char* hit = FindAvx2<folding>(hay, n, text, i)) return hit;
  }
#endif
#ifdef __SSE2__
  if (const char* hit = FindSse2<folding>(hay, n, text, i)) return hit;
#endif
  if constexpr (!folding) {
    return static_cast<const char*>(memmem(hay + i, n - i, text.data(), m));
  } else {
    for (; i + m <= n; ++i)
      if (UpperByte(hay[i]) == text.front() && UpperByte(hay[i + m - 1]) == text.back() &&
          MiddleMatches<true>(hay + i, text))
        return hay + i;
    return nullptr;
  }
}

// Whether the text holds a to z, which an upper-cased buffer never does.
bool HoldsLowerCase(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Whether the text holds NUL, the only text that can match the padding past a file's end.
bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// The first occurrence of `text` in buffer positions from..limit (1-based, the whole
// occurrence inside), 0 when none.
int32_t FindText(const char* data, bool folding, int32_t limit, const std::string& text, int32_t from) {
  if (from < 1 || text.empty()) return 0;
  const auto start = static_cast<std::size_t>(from - 1);
  const auto end = static_cast<std::size_t>(limit);
  if (start >= end || end - start < text.size()) return 0;
  const char* hay = data + start;
  const char* hit = folding              ? FindInBlock<true>(hay, end - start, text)
                    : text.size() == 1 ? static_cast<const char*>(std::memchr(hay, text[0], end - start))
                                       : FindInBlock<false>(hay, end - start, text);
  return hit ? static_cast<int32_t>(hit - data) + 1 : 0;
}

// The number of buffer characters that lie inside the file.
int32_t InFile(const SearchState& s) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(s.fileLen) - s.bufStart + 1, 0, s.bufLen));
}

// How many buffer characters lie past the file's end (0 or less when none).
int32_t Overrun(const SearchState& s) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(s.bufStart) + s.bufLen - s.fileLen - 1, INT32_MIN, INT32_MAX));
}

// The characters of the file that the buffer at state.bufStart holds, where the search
// looks at them: the loaded buffer, or the same part of the file straight in its memory.
// Only the first inFile of them are the file's; what lies after is not looked at, except
// the NUL padding of a loaded buffer by a text that holds NUL.
struct Block {
  const char* data = nullptr;
  int32_t inFile = 0;
  bool unfolded = false;  ///< in the file's own case, compared upper-cased

  /// The character at 1-based `position` (1 to inFile) in the case the search compares in.
  char At(int32_t position) const {
    const char c = data[position - 1];
    return unfolded ? UpperByte(c) : c;
  }
};

Block BufferBlock(const SearchState& s, const std::string& buffer, bool unfolded) {
  return {buffer.data(), std::min(InFile(s), static_cast<int32_t>(buffer.size())), unfolded};
}

// Upper-cases a buffer that the engine left in the file's own case (`unfolded`).
void FoldBuffer(const SearchState& s, std::string& buffer, bool& unfolded) {
  if (!unfolded) return;
  UpperAscii(buffer.data(), static_cast<std::size_t>(BufferBlock(s, buffer, false).inFile));
  unfolded = false;
}

// The buffer lives in the program's free memory; what is left beside it is the room for
// the work on it, done in chunks of a third of the buffer or, when the room is not larger
// than the buffer, of that room. The work here is done in place, so the chunk only decides
// when there is too little room: a chunk below 1024 bytes stops the program, as with a
// full string heap.
void CheckRoom(int32_t len) {
  if (!plat::RoomForChunks(len, 3, 1024)) StopOutOfMemory();
}

// Fills `buffer` as LoadSearchBuffer does, upper-cased when `fold` is set; the part past
// the file's end is set to NUL only when `padded`, and left as it was otherwise.
void FillBuffer(SearchState& s, std::string& buffer, int32_t& overrun, bool fold, bool padded) {
  buffer.resize(static_cast<std::size_t>(std::max(s.bufLen, 0)));
  const auto inFile = static_cast<std::size_t>(InFile(s));
  plat::ReadBlockInto(s.fileNum, s.bufStart, buffer.data(), static_cast<int32_t>(inFile));
  if (padded) std::memset(buffer.data() + inFile, 0, buffer.size() - inFile);

  CheckRoom(s.bufLen);
  overrun = Overrun(s);
  if (fold) UpperAscii(buffer.data(), inFile);
}

// The engine's own loads: only the part inside the file (the padding only for a text
// that can match it), and without upper-casing where the search can compare without
// regard to case as it goes (a hit upper-cases the buffer then, so that between calls it
// is as loaded by LoadSearchBuffer). Returns whether it left the buffer in the file's own
// case.
bool LoadForSearch(SearchState& s, std::string& buffer, int32_t& overrun, const std::string& text) {
  const bool late = !s.caseSensitive && !s.skipBlanks && !HoldsLowerCase(text);
  FillBuffer(s, buffer, overrun, !s.caseSensitive && !late, HoldsNul(text));
  return late;
}

// How far an occurrence can reach into the block: past the file's end a loaded buffer
// holds NUL padding, which only a text holding NUL can match.
int32_t SearchLimit(const SearchState& s, const Block& block, const std::string& text) {
  return HoldsNul(text) ? s.bufLen : block.inFile;
}

// Whether a block can be searched straight in the file's memory instead of being loaded:
// any search but the one that passes over blanks (which compares loaded characters) for a
// text without NUL (which can match only a loaded buffer's padding).
bool SearchableInPlace(const SearchState& s, const std::string& text) {
  return !s.skipBlanks && !HoldsNul(text) && (s.caseSensitive || !HoldsLowerCase(text));
}

// The part of the file that the buffer at state.bufStart would hold, straight from the
// file's memory; empty when the file is not held there whole.
std::string_view FileView(const SearchState& s) {
  const auto inFile = static_cast<std::size_t>(InFile(s));
  const std::string_view view = plat::PeekBlock(s.fileNum, s.bufStart, static_cast<int32_t>(inFile));
  return view.size() == inFile && inFile > 0 ? view : std::string_view();
}

Block ViewBlock(const SearchState& s, std::string_view view) {
  return {view.data(), static_cast<int32_t>(view.size()), !s.caseSensitive};
}

// CheckWholeWord on a block. The character after an occurrence that ends the file is a
// blank, wherever the buffer ends.
void CheckWholeWordIn(const SearchState& s, const Block& block, const std::string& text, int32_t& hit) {
  if (hit < 1) return;
  const int64_t beforePos = static_cast<int64_t>(hit) - 1;  // buffer positions
  const int64_t afterPos = static_cast<int64_t>(hit) + static_cast<int64_t>(text.size());
  char before = ' ';
  if (beforePos >= 1) before = block.At(static_cast<int32_t>(beforePos));
  else if (s.bufStart > 1) before = FileByte(s, static_cast<int64_t>(s.bufStart) - 1);
  char after = ' ';
  const int64_t afterInFile = static_cast<int64_t>(s.bufStart) + afterPos - 1;
  if (afterPos <= block.inFile) after = block.At(static_cast<int32_t>(afterPos));
  else if (afterInFile <= s.fileLen) after = FileByte(s, afterInFile);
  const auto joins = [&](char c) {
    return text.find(c) != std::string::npos || WordChars.find(c) != std::string::npos;
  };
  if (joins(before) || joins(after)) hit = 0;
}

// One search of the block from state.pos (advanced past rejected whole-word occurrences);
// the hit's buffer position, 0 when none. A search that passes over blanks is made in the
// loaded buffer, which its loads always upper-case.
int32_t SearchBlock(SearchState& s, const std::string& buffer, const Block& block, const std::string& text) {
  if (s.skipBlanks) return MatchSkippingBlanks(s, buffer, text);
  const int32_t limit = SearchLimit(s, block, text);
  int32_t hit = FindText(block.data, block.unfolded, limit, text, s.pos);
  if (!s.wholeWord) return hit;
  while (hit > 0) {
    int32_t checked = hit;
    CheckWholeWordIn(s, block, text, checked);
    if (checked > 0) break;
    s.pos = hit + 1;
    hit = FindText(block.data, block.unfolded, limit, text, s.pos);
  }
  return hit;
}

bool CrBefore(const SearchState& s, const Block& block, int32_t i) {
  if (i > 1) return block.data[i - 2] == kCr;
  return s.bufStart > 1 && FileByte(s, static_cast<int64_t>(s.bufStart) - 1) == kCr;
}

// Counts the line ends after `mark` up to buffer position `upTo`: a CR, a CR LF pair or an
// LF alone. `mark` is the buffer position after which the current line begins; lineCarry
// holds the characters of that line up to mark, so that a line that spans several buffers
// is measured whole. Afterwards the counted part ends at mark.
void CountLines(SearchState& s, const Block& block, int32_t& mark, int32_t upTo) {
  for (int32_t i = mark + 1; i <= upTo; ++i) {
    const char c = block.data[i - 1];
    if (c != kCr && c != kLf) continue;
    if (c == kLf && CrBefore(s, block, i)) {
      // The second half of CR LF: not a line end, and no part of the line it begins.
      if (mark == i - 1 && s.lineCarry == 0) mark = i;
      continue;
    }
    const int32_t length = i + s.lineCarry - mark - 1;
    s.maxLineLen = std::max(s.maxLineLen, length);
    ++s.lineNo;
    s.lineCarry = 0;
    mark = i;
  }
  if (upTo > mark) {
    s.lineCarry += upTo - mark;
    mark = upTo;
  }
}

// The line count of one search of a block: the line ends before the hit; without a hit,
// those of the part that the next buffer does not search again (from its character `next`
// on), or of the whole block where the file ends in it. So a line end inside an
// occurrence cut by the buffer's end is counted only after that occurrence is found in
// the next buffer.
void CountBlockLines(SearchState& s, const Block& block, int32_t& mark, int32_t hit, int32_t next) {
  const bool endsFile = static_cast<int64_t>(s.bufStart) + s.bufLen - 1 >= s.fileLen;
  const int32_t upTo = hit > 0 ? hit - 1 : endsFile ? block.inFile : std::min(next - 1, block.inFile);
  CountLines(s, block, mark, upTo);
}

}  // namespace

void LoadSearchBuffer(SearchState& s, std::string& buffer, int32_t& overrun, bool caseSensitive) {
  FillBuffer(s, buffer, overrun, !caseSensitive, true);
}

int32_t MatchSkippingBlanks(const SearchState& s, const std::string& buffer, const std::string& text) {
  if (text.empty() || s.pos < 1) return 0;
  // The characters of the file in the buffer; its NUL padding only for a text that holds NUL.
  const std::string_view buf =
      std::string_view(buffer).substr(0, HoldsNul(text) ? buffer.size() : static_cast<std::size_t>(InFile(s)));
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
  CheckWholeWordIn(s, BufferBlock(s, buffer, false), text, hit);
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
  // The line mark: line ends are counted after it. A search from the start counts from
  // its start position; the next search after a hit (pos one past it) from the hit itself,
  // up to which the search before counted.
  int32_t mark = s.firstCall ? s.pos - 1 : std::max(s.pos - 2, 0);
  bool bell = false;
  bool lastBuffer = false;  // the end flag: past the file's end, or gone round
  bool wentRound = false;
  int32_t overrun = 0;
  int32_t loadedStart = s.bufStart;  // the file position the buffer holds from
  bool unfolded = false;             // the buffer is in the file's own case, compared upper-cased

  if (s.firstCall && !s.caseSensitive) UpperAscii(text.data(), text.size());
  // The block at bufStart in the file's memory, where it is searched there instead of
  // being loaded; empty while the buffer itself is searched. A caller that does not read
  // the buffer finds every block there; for one that does, only the blocks that a slide
  // reaches are, and the buffer is loaded where the search stops.
  const bool inPlace = SearchableInPlace(s, text);
  std::string_view view = inPlace && !s.readsBuffer ? FileView(s) : std::string_view();
  const bool viewsOnly = !view.empty();
  if (s.firstCall) {
    s.firstCall = false;
    if (viewsOnly) CheckRoom(s.bufLen);
    else unfolded = LoadForSearch(s, buffer, overrun, text);
  }

  int result = 0;
  for (;;) {
    const Block block = view.empty() ? BufferBlock(s, buffer, unfolded) : ViewBlock(s, view);
    const int32_t hit = SearchBlock(s, buffer, block, text);
    // Where the next buffer starts if this one has no hit: at its character n, so that
    // the last characters are searched again and an occurrence cut by the end is found
    // whole. n is at least 2 (the search moves on) and never so large that an occurrence
    // could fall between two buffers.
    auto n = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(s.bufLen) - 2 * s.textLen, s.pos));
    if (n < 2) n = s.bufLen - s.textLen + 2;
    if (s.countLines && !s.wrapAround) CountBlockLines(s, block, mark, hit, n);
    if (hit > 0) {
      if (!view.empty() && s.readsBuffer) LoadSearchBuffer(s, buffer, overrun, s.caseSensitive);
      else if (view.empty()) FoldBuffer(s, buffer, unfolded);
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
      s.bufStart += n - 1;
      mark = std::max(mark - (n - 1), 0);
      if (lastBuffer && s.bufStart >= (wentRound ? startPosition : searchStart)) break;
      if (s.bufStart > s.fileLen) {
        if (!s.wrapAround || wentRound || startPosition <= 1) break;
        bell = s.wrapBeep;
        lastBuffer = true;
        wentRound = true;
        s.bufStart = 1;
      }
      view = inPlace ? FileView(s) : std::string_view();
      if (!view.empty()) {
        CheckRoom(s.bufLen);
        overrun = Overrun(s);
      } else {
        unfolded = LoadForSearch(s, buffer, overrun, text);
        loadedStart = s.bufStart;
      }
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
  // none when they were not folded). A caller that does not read the buffer finds it as
  // the search left it.
  s.pos = 0;
  s.bufStart = searchStart;
  if (!s.readsBuffer) return result;
  if (loadedStart != searchStart) {
    FillBuffer(s, buffer, overrun, false, HoldsNul(text));
  } else if (!s.caseSensitive && !unfolded) {
    plat::ReadBlockInto(s.fileNum, s.bufStart, buffer.data(), InFile(s));
  }
  return result;
}
