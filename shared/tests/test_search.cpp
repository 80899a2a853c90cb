// The text search engine against a brute-force search of the whole file, on random files
// and buffers from the text's own length up, and on the cases where a block search goes
// wrong: boundaries, going round, line counts across blocks, whole words, skipped blanks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/files.h"
#include "platform/screen.h"
#include "shared/search.h"
#include "shared/startup.h"
#include "testing/reference_search.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  bool caseSensitive = false;
  bool wholeWord = false;
  bool skipBlanks = false;
  int skip1 = 0, skip2 = 0;
  bool readsBuffer = true;  // the caller reads the buffer between calls
};

struct Hit {
  int64_t position;  // 1-based file position
  int32_t line;
  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Hit& h) { return os << h.position << "@" << h.line; }

// A file in a scratch directory, open for block access on one file number.
class OpenFile {
 public:
  explicit OpenFile(const std::string& bytes) {
    dir_ = fs::temp_directory_path() / ("search-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_);
    path_ = (dir_ / "data.txt").string();
    std::ofstream(path_, std::ios::binary) << bytes;
    no_ = plat::FreeFileNumber();
    EXPECT_TRUE(plat::Open(no_, path_, plat::OpenMode::BinaryReadOnly));
    length_ = static_cast<int32_t>(bytes.size());
  }
  ~OpenFile() {
    plat::Close(no_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  int no() const { return no_; }
  int32_t length() const { return length_; }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
  std::string path_;
  int no_ = 0;
  int32_t length_ = 0;
};

SearchState Fresh(const OpenFile& f, const Options& o, bool countLines = true) {
  SearchState s;
  s.pos = 1;
  s.bufStart = 1;
  s.fileNum = static_cast<int16_t>(f.no());
  s.fileLen = f.length();
  s.firstCall = true;
  s.lineNo = 1;
  s.countLines = countLines;
  s.caseSensitive = o.caseSensitive;
  s.wholeWord = o.wholeWord;
  s.skipBlanks = o.skipBlanks;
  s.skipChar1 = static_cast<int16_t>(o.skip1);
  s.skipChar2 = static_cast<int16_t>(o.skip2);
  s.readsBuffer = o.readsBuffer;
  return s;
}

// Every hit from the start of the file, one call per hit, as the search tools ask for them.
std::vector<Hit> EngineHits(const OpenFile& f, std::string text, int bufLen, const Options& o,
                            int32_t* maxLine = nullptr) {
  SearchState s = Fresh(f, o);
  std::string buffer(static_cast<std::size_t>(bufLen), ' ');
  std::vector<Hit> hits;
  for (int guard = 0; guard < 100000; ++guard) {
    EXPECT_EQ(SearchNext(s, buffer, text), 0);
    if (s.pos == 0) break;
    hits.push_back({static_cast<int64_t>(s.bufStart) + s.pos - 1, s.lineNo});
    ++s.pos;
  }
  if (maxLine) *maxLine = s.maxLineLen;
  return hits;
}

// The same search over the whole file at once.
std::vector<Hit> ReferenceHits(const std::string& file, const std::string& text, const Options& o) {
  std::vector<Hit> hits;
  for (const suite_testing::Occurrence& h : suite_testing::ReferenceOccurrences(
           file, text, {o.caseSensitive, o.wholeWord, o.skipBlanks, o.skip1, o.skip2}))
    hits.push_back({h.position, static_cast<int32_t>(h.line)});
  return hits;
}

// The longest line ended by CR, LF or CR LF.
int32_t ReferenceLongestLine(const std::string& f) {
  int32_t longest = 0, current = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\n' && i > 0 && f[i - 1] == '\r') continue;
    if (f[i] == '\r' || f[i] == '\n') {
      longest = std::max(longest, current);
      current = 0;
    } else {
      ++current;
    }
  }
  return longest;
}

class SearchEngine : public ::testing::Test {
 protected:
  void SetUp() override { BuildStartupTables({.wordChars = true}); }
};

TEST_F(SearchEngine, FindsWhatABruteForceSearchFindsOnRandomFiles) {
  std::mt19937 rng(1234);
  const std::string alphabet = "aAbB c,.\r\n\tx";
  auto pick = [&](const std::string& from, int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += from[rng() % from.size()];
    return s;
  };
  const Options variants[] = {
      {},
      {.caseSensitive = true},
      {.wholeWord = true},
      {.caseSensitive = true, .wholeWord = true},
      {.skipBlanks = true},
      {.skipBlanks = true, .skip1 = ',', .skip2 = '.'},
      {.caseSensitive = true, .skipBlanks = true, .skip1 = 'x'},
  };
  for (int round = 0; round < 60; ++round) {
    const std::string file = pick(alphabet, 200 + static_cast<int>(rng() % 3000));
    OpenFile f(file);
    for (Options o : variants) {
      // Every other round as a caller that never reads the buffer.
      o.readsBuffer = round % 2 == 0;
      const std::string textAlphabet = o.skipBlanks ? "aAbB," : "aAbB c,.\r\n";
      std::string text = pick(textAlphabet, 1 + static_cast<int>(rng() % 4));
      const auto m = static_cast<int>(text.size());
      const std::vector<Hit> expected = ReferenceHits(file, text, o);
      for (int bufLen : {m, m + 1, 2 * m + 1, 2 * m + 2, 3 * m + 5, 64, 1000, 8192}) {
        SCOPED_TRACE("round " + std::to_string(round) + " text '" + text + "' bufLen " + std::to_string(bufLen) +
                     " cs " + std::to_string(o.caseSensitive) + " ww " + std::to_string(o.wholeWord) + " sb " +
                     std::to_string(o.skipBlanks));
        EXPECT_EQ(EngineHits(f, text, bufLen, o), expected);
      }
    }
  }
}

TEST_F(SearchEngine, FindsTheSameHitsAndLinesAtEveryBufferSize) {
  // Line ends inside an occurrence, at its start and cut by a buffer's end, and whole
  // words that begin or end the file: whatever the buffer's length, the hits and their
  // line numbers are those of the whole file.
  struct Case {
    std::string file, text;
    Options o;
  } cases[] = {
      {"x\r\nya\nb z\r\nqq\na\r\nb\n\nb", "a\nb", {}},
      {"x\r\nya\nb z\r\nqq\na\r\nb\n\nb", "\nb", {}},
      {"x\r\nya\nb z\r\nqq\na\r\nb\n\nb", "\r\nb", {}},
      {"\r\r\n\n\rab\r\r\n\r", "\r", {.caseSensitive = true}},
      {"ab\r\n\r\nab\r\n", "\r\n", {}},
      {"x.a b.x.a b", "a b", {.wholeWord = true}},  // a blank beyond the end joins the last
      {"a b.x.a b.", "a b", {.wholeWord = true}},
      {"cd.x.cd", "cd", {.wholeWord = true}},
      {"x.a-b", "a-b", {.wholeWord = true}},
      {"x.ab\ncd.ab\ncd", "ab\ncd", {.wholeWord = true}},
  };
  for (const Case& c : cases) {
    OpenFile f(c.file);
    const std::vector<Hit> expected = ReferenceHits(c.file, c.text, c.o);
    const auto longest = static_cast<int>(c.file.size()) + 3;
    for (bool readsBuffer : {true, false}) {
      Options o = c.o;
      o.readsBuffer = readsBuffer;
      for (int bufLen = static_cast<int>(c.text.size()); bufLen <= longest; ++bufLen) {
        SCOPED_TRACE(::testing::PrintToString(c.file) + " / " + ::testing::PrintToString(c.text) + " bufLen " +
                     std::to_string(bufLen) + (readsBuffer ? "" : " (buffer not read)"));
        EXPECT_EQ(EngineHits(f, c.text, bufLen, o), expected);
      }
    }
  }
}

TEST_F(SearchEngine, FindsATextCutByEveryBufferBoundaryOnceAtItsTruePosition) {
  for (int at = 1; at <= 40; ++at) {
    std::string file(60, '.');
    file.replace(static_cast<std::size_t>(at - 1), 5, "NEEDL");
    OpenFile f(file);
    SCOPED_TRACE(at);
    auto hits = EngineHits(f, "needl", 16, {});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].position, at);
  }
}

TEST_F(SearchEngine, ReportsOverlappingOccurrencesOneByOne) {
  OpenFile f("AAAA");
  auto hits = EngineHits(f, "aa", 4, {});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].position, 1);
  EXPECT_EQ(hits[1].position, 2);
  EXPECT_EQ(hits[2].position, 3);
}

TEST_F(SearchEngine, CountsEveryLineEndAndTheLongestLineAcrossBuffers) {
  struct Case {
    std::string file;
    int32_t lines;  // line ends + 1
    int32_t longest;
  } cases[] = {
      {"ab\r\ncd\r\n", 3, 2},
      {"ab\ncd\n", 3, 2},                     // LF alone ends a line
      {"ab\rcd\r", 3, 2},                     // CR alone too
      {"a\r\n\r\nbcd\r\n", 4, 3},             // an empty line between
      {std::string(100, 'x') + "\r\nab\r\n", 3, 100},  // a line over several buffers
      {"ab\r\n" + std::string(57, 'y') + "\n" + std::string(23, 'z') + "\r", 4, 57},
      {std::string(15, 'q') + "\r\n" + std::string(15, 'q') + "\r\n", 3, 15},  // CR LF cut by a boundary
  };
  for (const auto& c : cases) {
    for (int bufLen : {3, 4, 7, 16, 17, 1000}) {
      SCOPED_TRACE(c.file.substr(0, 20) + " bufLen " + std::to_string(bufLen));
      OpenFile f(c.file);
      SearchState s = Fresh(f, {});
      std::string buffer(static_cast<std::size_t>(bufLen), ' ');
      std::string text = "#";
      EXPECT_EQ(SearchNext(s, buffer, text), 0);
      EXPECT_EQ(s.pos, 0);
      EXPECT_EQ(s.lineNo, c.lines);
      EXPECT_EQ(s.maxLineLen, c.longest);
      EXPECT_EQ(s.maxLineLen, ReferenceLongestLine(c.file));
    }
  }
}

TEST_F(SearchEngine, MeasuresLinesExactlyAlsoBetweenHits) {
  std::mt19937 rng(99);
  for (int round = 0; round < 30; ++round) {
    std::string file;
    for (int i = 0; i < 400; ++i) {
      int r = static_cast<int>(rng() % 40);
      file += r == 0 ? "\r\n" : r == 1 ? "\n" : r == 2 ? "\r" : r < 6 ? "k" : "-";
    }
    OpenFile f(file);
    for (int bufLen : {5, 13, 64, 4096}) {
      SCOPED_TRACE(bufLen);
      int32_t longest = 0;
      auto hits = EngineHits(f, "k", bufLen, {}, &longest);
      EXPECT_EQ(hits, ReferenceHits(file, "k", {}));
      // The last line may end without a line end; only ended lines are measured.
      EXPECT_EQ(longest, ReferenceLongestLine(file));
    }
  }
}

TEST_F(SearchEngine, GoesRoundToFindAHitBeforeTheStartAndBeeps) {
  for (int bufLen : {8, 12, 100}) {
    SCOPED_TRACE(bufLen);
    OpenFile f("xxHITxxxxxxxxxxxxxxxxxxxxxxx");
    for (bool wrap : {true, false}) {
      SearchState s = Fresh(f, {}, false);
      s.wrapAround = wrap;
      s.wrapBeep = true;
      s.pos = 6;  // after the only occurrence
      std::string buffer(static_cast<std::size_t>(bufLen), ' ');
      std::string text = "hit";
      const int bells = plat::BellCount();
      EXPECT_EQ(SearchNext(s, buffer, text), 0);
      if (wrap) {
        EXPECT_EQ(static_cast<int64_t>(s.bufStart) + s.pos - 1, 3);
        EXPECT_EQ(plat::BellCount(), bells + 1);
      } else {
        EXPECT_EQ(s.pos, 0);
        EXPECT_EQ(plat::BellCount(), bells);
      }
    }
  }
}

TEST_F(SearchEngine, GoingRoundSearchesTheStartBufferUpToTheStartPosition) {
  // The search begins in the middle of a buffer; the only occurrence lies in that buffer
  // before the start position, beyond the end of the buffer before it (buffers of 50
  // characters from position 1 start at 1, 44, 87, 130, ...).
  std::string file(200, '.');
  file.replace(137, 3, "HIT");
  OpenFile f(file);
  SearchState s = Fresh(f, {}, false);
  s.wrapAround = true;
  s.bufStart = 101;
  s.pos = 45;  // file position 145
  std::string buffer(50, ' ');
  std::string text = "HIT";
  s.firstCall = true;
  EXPECT_EQ(SearchNext(s, buffer, text), 0);
  ASSERT_GT(s.pos, 0);
  EXPECT_EQ(static_cast<int64_t>(s.bufStart) + s.pos - 1, 138);
}

TEST_F(SearchEngine, GoingRoundFromABufferThatStartsInsideTheFileReachesItsStart) {
  // The buffer is longer than the file but starts at position 20: going round must read
  // the file from position 1, not search the same buffer again.
  std::string file(50, '.');
  file.replace(4, 3, "HIT");
  OpenFile f(file);
  SearchState s = Fresh(f, {}, false);
  s.wrapAround = true;
  s.bufStart = 20;
  std::string buffer(100, ' ');
  std::string text = "HIT";
  EXPECT_EQ(SearchNext(s, buffer, text), 0);
  ASSERT_GT(s.pos, 0);
  EXPECT_EQ(static_cast<int64_t>(s.bufStart) + s.pos - 1, 5);
}

TEST_F(SearchEngine, GoingRoundEndsWhenThereIsNothing) {
  for (const std::string& file : {std::string("short file"), std::string(500, 'z')}) {
    for (int pos : {1, 5}) {
      OpenFile f(file);
      SearchState s = Fresh(f, {}, false);
      s.wrapAround = true;
      s.pos = pos;
      std::string buffer(64, ' ');
      std::string text = "none";
      EXPECT_EQ(SearchNext(s, buffer, text), 0);
      EXPECT_EQ(s.pos, 0);
    }
  }
}

TEST_F(SearchEngine, GoingRoundWithWholeWordsEndsOnARejectedOccurrence) {
  OpenFile f("a CATALOG of cats");
  SearchState s = Fresh(f, {.wholeWord = true}, false);
  s.wrapAround = true;
  s.pos = 5;
  std::string buffer(100, ' ');
  std::string text = "cat";
  EXPECT_EQ(SearchNext(s, buffer, text), 0);
  EXPECT_EQ(s.pos, 0);
}

TEST_F(SearchEngine, SkipsBlanksLineBreaksAndTheTwoSkipCharacters) {
  struct Case {
    std::string file, text;
    Options o;
    int64_t expected;  // file position, 0 for none
  } cases[] = {
      {"xx ab\r\nc yy", "abc", {.skipBlanks = true}, 4},
      {"xx ab,c yy", "abc", {.skipBlanks = true}, 0},
      {"xx ab,c yy", "abc", {.skipBlanks = true, .skip1 = ','}, 4},
      {"xx ab,c yy", "abc", {.skipBlanks = true, .skip2 = ','}, 4},
      {"xx a b yy", "a b", {.skipBlanks = true}, 4},  // a blank of the text is matched
      {"xx ab yy", "a b", {.skipBlanks = true}, 0},
      {"xx aBc", "ABC", {.caseSensitive = true, .skipBlanks = true}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " / " + c.text);
    OpenFile f(c.file);
    auto hits = EngineHits(f, c.text, 64, c.o);
    if (c.expected == 0) EXPECT_TRUE(hits.empty());
    else {
      ASSERT_FALSE(hits.empty());
      EXPECT_EQ(hits[0].position, c.expected);
    }
  }
}

TEST_F(SearchEngine, FindsASkipBlanksMatchWhoseBlanksRunPastTheBuffer) {
  std::string file = "....A" + std::string(300, ' ') + "B....";
  OpenFile f(file);
  for (int bufLen : {2, 10, 64, 1000}) {
    SCOPED_TRACE(bufLen);
    auto hits = EngineHits(f, "AB", bufLen, {.skipBlanks = true});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].position, 5);
  }
}

TEST_F(SearchEngine, AcceptsOnlyWholeWords) {
  struct Case {
    std::string file, text;
    std::vector<int64_t> expected;
  } cases[] = {
      {"CATALOG", "cat", {}},
      {"a cat.", "cat", {3}},
      {"cat", "cat", {1}},              // blanks stand for the file's start and end
      {"xAB CD.", "ab cd", {}},
      {"x AB CD.", "ab cd", {}},         // a blank before it is a character of the text
      {"x.AB CD.", "ab cd", {3}},
      {"x.CDCD.", "cd", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " / " + c.text);
    OpenFile f(c.file);
    for (int bufLen : {static_cast<int>(c.text.size()), static_cast<int>(c.text.size()) + 3, 64}) {
      std::vector<int64_t> got;
      for (const Hit& h : EngineHits(f, c.text, bufLen, {.wholeWord = true})) got.push_back(h.position);
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST_F(SearchEngine, LeavesTheBufferInTheFilesOwnCaseAfterAFailedSearch) {
  std::string file;
  for (int i = 0; i < 100; ++i) file += "abcDEF\r\n"[i % 8];
  OpenFile f(file);
  for (bool caseSensitive : {false, true}) {
    SearchState s = Fresh(f, {.caseSensitive = caseSensitive});
    std::string buffer(30, ' ');
    std::string text = "zzz";
    EXPECT_EQ(SearchNext(s, buffer, text), 0);
    EXPECT_EQ(s.pos, 0);
    EXPECT_EQ(s.bufStart, 1);
    EXPECT_EQ(buffer, file.substr(0, 30));
  }
}

TEST_F(SearchEngine, RestoresTheStartBufferAfterGoingRoundToJustBeforeIt) {
  // Buffers of 50 for a text of 3 step by 43 from position 1: 1, 44, 87, ... A search that
  // starts at 44 and goes round stops when the slide reaches 44 again, with the buffer at
  // 1 loaded; it must still end holding the part from 44.
  std::string file;
  for (int i = 0; i < 400; ++i) file += static_cast<char>('a' + i % 23);
  OpenFile f(file);
  for (bool caseSensitive : {true, false}) {
    SearchState s = Fresh(f, {.caseSensitive = caseSensitive}, false);
    s.wrapAround = true;
    s.bufStart = 44;
    std::string buffer(50, ' ');
    std::string text = "zzz";
    EXPECT_EQ(SearchNext(s, buffer, text), 0);
    EXPECT_EQ(s.pos, 0);
    EXPECT_EQ(s.bufStart, 44);
    EXPECT_EQ(buffer, file.substr(43, 50));
  }
}

TEST_F(SearchEngine, UpperCasesTheTextOnTheFirstCallUnlessCaseSensitive) {
  OpenFile f("some Text here");
  for (bool caseSensitive : {false, true}) {
    SearchState s = Fresh(f, {.caseSensitive = caseSensitive});
    std::string buffer(64, ' ');
    std::string text = "Text";
    EXPECT_EQ(SearchNext(s, buffer, text), 0);
    EXPECT_EQ(s.pos, 6);
    EXPECT_EQ(text, caseSensitive ? "Text" : "TEXT");
  }
}

TEST_F(SearchEngine, LoadPadsPastTheEndWithNulAndReportsTheOverrun) {
  OpenFile f("abcdef");
  SearchState s = Fresh(f, {});
  s.bufLen = 10;
  s.bufStart = 3;
  std::string buffer;
  int32_t overrun = 0;
  LoadSearchBuffer(s, buffer, overrun, false);
  EXPECT_EQ(buffer, std::string("CDEF") + std::string(6, '\0'));
  EXPECT_EQ(overrun, 6);
  s.bufStart = 1;
  s.bufLen = 4;
  LoadSearchBuffer(s, buffer, overrun, true);
  EXPECT_EQ(buffer, "abcd");
  EXPECT_LE(overrun, 0);
}

// The file is made outside the stopping child, so that its folder is removed afterwards.
TEST_F(SearchEngine, StopsWhenTheBufferCannotHoldTheText) {
  OpenFile f("abcdef");
  EXPECT_EXIT(
      {
        SearchState s = Fresh(f, {});
        std::string buffer(2, ' ');
        std::string text = "abc";
        SearchNext(s, buffer, text);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(SearchEngine, StopsWhenTooLittleMemoryIsLeftBesideTheBuffer) {
  OpenFile f("abcdef");
  EXPECT_EXIT(
      {
        setenv("DOS_FREEMEM", "4000", 1);
        SearchState s = Fresh(f, {});
        std::string buffer(2000, ' ');
        std::string text = "abc";
        SearchNext(s, buffer, text);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
