// The text search engine against the naive search of the whole file: on any file, text,
// options and buffer length, the engine finds every occurrence the naive search finds, at
// the same positions and on the same lines, and nothing else.
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shared/search.h"
#include "shared/startup.h"
#include "testing/fuzz/fuzz.h"
#include "testing/reference_search.h"

namespace {

using suite_testing::Occurrence;
using suite_testing::ReferenceOptions;

// Every occurrence, one call each, as the search tools ask for them.
std::vector<Occurrence> EngineOccurrences(int fileNo, int32_t fileLen, std::string text, int32_t bufLen,
                                          const ReferenceOptions& o) {
  SearchState s;
  s.fileNum = static_cast<int16_t>(fileNo);
  s.fileLen = fileLen;
  s.countLines = true;
  s.caseSensitive = o.caseSensitive;
  s.wholeWord = o.wholeWord;
  s.skipBlanks = o.skipBlanks;
  s.skipChar1 = static_cast<int16_t>(o.skip1);
  s.skipChar2 = static_cast<int16_t>(o.skip2);
  std::string buffer(static_cast<std::size_t>(bufLen), ' ');
  std::vector<Occurrence> found;
  for (;;) {
    FUZZ_CHECK(SearchNext(s, buffer, text) == 0);
    if (s.pos == 0) break;
    FUZZ_CHECK(s.pos >= 1 && s.pos <= bufLen);
    found.push_back({int64_t{s.bufStart} + s.pos - 1, s.lineNo});
    FUZZ_CHECK(found.size() <= static_cast<std::size_t>(fileLen));
    FUZZ_CHECK(found.size() < 2 || found[found.size() - 2].position < found.back().position);
    ++s.pos;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const suite_fuzz::ScratchFolder folder("search");
  static const bool tables = (BuildStartupTables({.wordChars = true}), true);
  (void)tables;

  suite_fuzz::Input in(data, size);
  const uint8_t options = in.Byte();
  const int extra = in.Byte();
  ReferenceOptions o;
  o.caseSensitive = (options & 1) != 0;
  o.wholeWord = (options & 2) != 0;
  o.skipBlanks = (options & 4) != 0;
  if (o.skipBlanks && (options & 8) != 0) o.skip1 = in.Byte();
  if (o.skipBlanks && (options & 16) != 0) o.skip2 = in.Byte();
  std::string text = in.Part();
  if (o.skipBlanks) {
    // A text to match across blanks holds none of the characters passed over.
    std::erase_if(text, [&](char c) {
      const int code = static_cast<unsigned char>(c);
      return code <= 32 || code == o.skip1 || code == o.skip2;
    });
  }
  if (text.empty() || text.size() > 64) return 0;
  const std::string file = in.Rest();

  std::ofstream("data.txt", std::ios::binary | std::ios::trunc) << file;
  const int no = plat::FreeFileNumber();
  FUZZ_CHECK(plat::Open(no, "data.txt", plat::OpenMode::BinaryReadOnly));
  const auto textLen = static_cast<int32_t>(text.size());
  // Buffers from the text's own length up, and one larger than the file.
  const int32_t bufLen = (options & 32) != 0 ? static_cast<int32_t>(file.size()) + textLen + 1 : textLen + extra;
  const std::vector<Occurrence> expected = suite_testing::ReferenceOccurrences(file, text, o);
  const std::vector<Occurrence> found = EngineOccurrences(no, static_cast<int32_t>(file.size()), text, bufLen, o);
  FUZZ_CHECK(found == expected);
  plat::Close(no);
  return 0;
}
