// The two replacers on their own: the line replacer on a table of lines, and the block
// replacer on files against one plain left-to-right pass, with occurrences planted at the
// block edges and long search texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/files.h"
#include "search/trov/replace.h"

namespace {

using trov::Replacement;

char Fold(char c, bool caseSensitive) {
  return !caseSensitive && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The plain reference: one pass from the left over the original bytes; at each position
// where the search text begins an occurrence is taken and the pass goes on after it.
// Overwriting keeps the length; otherwise the occurrence gives way to the replacement.
std::string Reference(const std::string& in, const Replacement& r, bool overwrite) {
  std::string out;
  std::size_t i = 0;
  const std::size_t m = r.search.size();
  while (i < in.size()) {
    bool hit = i + m <= in.size();
    for (std::size_t k = 0; hit && k < m; ++k) hit = Fold(in[i + k], r.caseSensitive) == r.search[k];
    if (!hit) {
      out += in[i++];
      continue;
    }
    out += r.replacement;
    if (overwrite) out += in.substr(i + r.replacement.size(), m - r.replacement.size());
    i += m;
  }
  return out;
}

TEST(ReplaceInLine, TakesOccurrencesLeftToRightAndNeverSearchesAReplacement) {
  struct Case {
    std::string line, search, replacement;
    bool caseSensitive;
    std::string expected;
    int64_t count;
  } cases[] = {
      {"A xA", "A", "AA", true, "AA xAA", 2},
      {"ABC Abc abc aBc", "ABC", "xYz", false, "xYz xYz xYz xYz", 4},
      {"ABC Abc abc aBc", "abc", "x", true, "ABC Abc x aBc", 1},
      {"aaaa", "AA", "a", false, "aa", 2},
      {"aaa", "AA", "b", false, "ba", 1},
      {"the cat", "THE ", "", false, "cat", 1},
      {"none here", "XYZ", "q", false, "none here", 0},
      {"", "A", "b", false, "", 0},
      {std::string("a\0b\0", 4), std::string("\0B", 2), "-", false, std::string("a-\0", 3), 1},
      {"abab", "ABAB", "abababab", false, "abababab", 1},
  };
  std::string out, folded;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Replacement r{c.search, c.replacement, c.caseSensitive};
    EXPECT_EQ(trov::ReplaceInLine(c.line, r, out, folded), c.count);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(out, Reference(c.line, r, false));
  }
}

TEST(BlockSize, HoldsTwiceALongSearchText) {
  EXPECT_EQ(trov::BlockSize(1), 8192);
  EXPECT_EQ(trov::BlockSize(4096), 8192);
  EXPECT_EQ(trov::BlockSize(4097), 8194);
  EXPECT_EQ(trov::BlockSize(10000), 20000);
}

// A scratch folder entered for the test, removed afterwards.
class BlockReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "trovblk.XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    plat::CloseAll();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  // Runs the block replacer over `bytes` and returns the file's new contents.
  std::string Run(const std::string& bytes, const Replacement& r, int64_t* count = nullptr) {
    std::ofstream("f.bin", std::ios::binary) << bytes;
    EXPECT_TRUE(plat::Open(1, "f.bin", plat::OpenMode::BinaryExisting));
    int64_t n = 0;
    EXPECT_TRUE(trov::ReplaceInBlocks(1, plat::FileLength(1), r, n));
    EXPECT_TRUE(plat::Close(1));
    if (count != nullptr) *count = n;
    std::ifstream in("f.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir_, old_;
};

TEST_F(BlockReplace, AcrossABoundaryNoOccurrenceTakesAReplacedByte) {
  // "ABB" across the first boundary: AB becomes BA, and the B it wrote must not begin
  // another AB with the B after it.
  std::string file(8190, '.');
  file += "ABB";
  file += std::string(100, '.');
  Replacement r{"AB", "BA", true};
  int64_t count = 0;
  std::string out = Run(file, r, &count);
  EXPECT_EQ(out.substr(8190, 3), "BAB");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(out, Reference(file, r, true));
}

TEST_F(BlockReplace, KeepsTheLengthAndOverwritesOnlyTheFirstBytes) {
  Replacement r{"ABC", "XY", true};
  EXPECT_EQ(Run("ABCABC", r), "XYCXYC");
  std::string shortLast(8192 + 10, 'z');
  shortLast.replace(8192 + 5, 3, "ABC");
  std::string out = Run(shortLast, r);
  EXPECT_EQ(out.size(), shortLast.size());
  EXPECT_EQ(out.substr(8192 + 5, 3), "XYC");
}

TEST_F(BlockReplace, ASearchTextLongerThanABlockEnds) {
  std::string text(9000, 'q');
  text[0] = 'S';
  std::string file = "..." + text + "..." + text;
  Replacement r{text, "R", true};
  int64_t count = 0;
  EXPECT_EQ(Run(file, r, &count), Reference(file, r, true));
  EXPECT_EQ(count, 2);
}

// Random files over an alphabet that makes near misses common, with occurrences planted
// across and right beside every block edge, compared with the plain pass.
TEST_F(BlockReplace, AgreesWithOnePlainPassOnRandomFiles) {
  std::mt19937 rng(20261231);
  const std::string alphabet = "abAB\r\n";
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const std::size_t m = 1 + rng() % (round % 10 == 9 ? 40 : 4);
    std::string search;
    for (std::size_t k = 0; k < m; ++k) search += alphabet[rng() % 4];
    const bool caseSensitive = rng() % 2 == 0;
    std::string replacement = search.substr(0, rng() % (m + 1));
    for (char& c : replacement)
      if (rng() % 2) c = alphabet[rng() % 4];
    const int32_t block = trov::BlockSize(m);
    const std::size_t size = 1 + rng() % (3 * 8192 + 100);
    std::string file;
    for (std::size_t i = 0; i < size; ++i) file += alphabet[rng() % alphabet.size()];
    // Block k starts at k * (block - m + 1): plant around each start and each block end.
    for (std::size_t start = 0; start < size; start += static_cast<std::size_t>(block) - m + 1) {
      for (std::size_t edge : {start, start + static_cast<std::size_t>(block)}) {
        for (std::size_t back = 0; back <= m + 1 && back <= edge; back += 1 + rng() % 2) {
          std::size_t at = edge - back;
          if (at + m <= size && rng() % 3 == 0) file.replace(at, m, search);
        }
      }
    }
    Replacement r{caseSensitive ? search : std::string(), replacement, caseSensitive};
    if (!caseSensitive)
      for (char c : search) r.search += Fold(c, false);
    EXPECT_EQ(Run(file, r), Reference(file, r, true));
  }
}

}  // namespace
