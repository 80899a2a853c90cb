// The passes against plain models of their rules, on real file numbers: the XOR layer bit
// by bit, the permutation layer block by block in place as the file is read and written
// back, both between two files and on one, and the rule that every layer starts with
// blocks of 2048 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cipher/generator.h"
#include "cipher/index_sort.h"
#include "cipher/passes.h"
#include "testing/folder.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

using PassTest = suite_testing::InSandboxTest;

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// The mask, one generator step per bit.
std::string XorModel(std::string data, int32_t state) {
  for (char& c : data)
    for (int b = 0; b < 8; ++b) {
      NextRandom20(state);
      c = static_cast<char>(c ^ (BitFromState(state) << b));
    }
  return data;
}

int GetBitOf(const std::string& s, int32_t n) { return (static_cast<uint8_t>(s[static_cast<std::size_t>(n / 8)]) >> (n % 8)) & 1; }
void SetBitOf(std::string& s, int32_t n, int bit) {
  auto& c = reinterpret_cast<uint8_t&>(s[static_cast<std::size_t>(n / 8)]);
  c = static_cast<uint8_t>(bit ? c | (1 << (n % 8)) : c & ~(1 << (n % 8)));
}

// The layer as its steps read, on the whole file in memory: a block is read at pos,
// changed and written back, and the next block is read again from the file.
std::string LayerModel(std::string file, int direction, int32_t state) {
  const int32_t length = static_cast<int32_t>(file.size());
  int32_t pos = 0, offset = 0;
  std::vector<int16_t> idx(kMaxChunkBits);
  std::vector<int32_t> keys(kMaxChunkBits);
  std::vector<IndexRange> stack;
  while (pos < length) {
    int32_t c = 2048;
    const bool last = pos + c >= length;
    if (last) c = length - pos;
    std::string block = file.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(c));
    const int32_t e = 8 * c;
    bool nextBlock = false;
    while (!nextBlock) {
      NextRandom20(state);
      int k = ChunkSize(state);
      if (offset + k > e) {
        if (!last) {
          file.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(c), block);
          pos += offset / 8;
          offset %= 8;
          break;
        }
        k = e - offset;
      }
      for (int i = 0; i < k; ++i) {
        idx[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
        NextRandom20(state);
        keys[static_cast<std::size_t>(i)] = state;
      }
      SortIndexByKeys(idx, keys, stack, static_cast<int16_t>(k - 1));
      std::string copy = block;
      for (int i = 0; i < k; ++i) {
        const int j = idx[static_cast<std::size_t>(i)];
        if (direction == 1)
          SetBitOf(copy, i + offset, GetBitOf(block, j + offset));
        else
          SetBitOf(copy, j + offset, GetBitOf(block, i + offset));
      }
      block = copy;
      offset += k;
      if (offset == e) {
        file.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(c), block);
        offset = 0;
        pos += c;
        nextBlock = true;
      }
    }
  }
  return file;
}

struct ShownText {
  std::string text;
  int column;
};

TEST(ShrinkLastBlock, GivesTheRestOnlyForTheLastBlock) {
  EXPECT_EQ(ShrinkLastBlock(5000, 0, 2048), 2048);
  EXPECT_EQ(ShrinkLastBlock(5000, 2952, 2048), 2048);
  EXPECT_EQ(ShrinkLastBlock(5000, 2953, 2048), 2047);
  EXPECT_EQ(ShrinkLastBlock(2048, 0, 2048), 2048);
  EXPECT_EQ(ShrinkLastBlock(1, 0, 2048), 1);
}

TEST(PassProgress, ShowsEachNewPercentageBehindFourBlanks) {
  std::vector<ShownText> shown;
  PassProgress p([&](const std::string& t, int c) { shown.push_back({t, c}); }, 25);
  p.Block(0, 2048);  // one block: nothing
  EXPECT_TRUE(shown.empty());
  p.Block(0, 2049);
  p.Block(2048, 2049);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "    ");
  EXPECT_EQ(shown[1].text, "0%");
  EXPECT_EQ(shown[3].text, "102%");
  EXPECT_EQ(shown[3].column, 25);
  shown.clear();
  p.Block(2048, 2049);  // the same percentage again changes nothing on the screen
  EXPECT_TRUE(shown.empty());
  p.Restart();
  p.Block(2048, 2049);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PassTest, XorLayerMatchesTheBitByBitMaskAtEverySize) {
  PassProgress quiet([](const std::string&, int) {}, 25);
  for (std::size_t n : {1u, 2047u, 2048u, 2049u, 5000u, 65537u, 140000u}) {
    SCOPED_TRACE(n);
    const std::string data = RandomBytes(n, static_cast<unsigned>(n));
    box_.Write("in.bin", data);
    ASSERT_TRUE(plat::Open(1, "in.bin", plat::OpenMode::BinaryReadOnly));
    ASSERT_TRUE(plat::Open(2, "out.bin", plat::OpenMode::Binary));
    EXPECT_EQ(XorLayer(2048, {1, 2, static_cast<int32_t>(n)}, 4711, quiet), PassResult::Ok);
    ASSERT_TRUE(plat::CloseAll());
    EXPECT_EQ(box_.Read("out.bin"), XorModel(data, 4711));
    fs::remove("out.bin");
  }
}

TEST_F(PassTest, PermuteBitLayerMatchesTheBlockModelBetweenFilesAndInPlace) {
  PassProgress quiet([](const std::string&, int) {}, 25);
  for (std::size_t n : {1u, 2u, 2047u, 2048u, 2049u, 5000u, 20000u}) {
    for (int direction : {1, 0}) {
      SCOPED_TRACE(testing::Message() << n << " bytes, direction " << direction);
      const std::string data = RandomBytes(n, static_cast<unsigned>(n) + 3);
      const std::string expected = LayerModel(data, direction, 90125);
      box_.Write("in.bin", data);
      ASSERT_TRUE(plat::Open(1, "in.bin", plat::OpenMode::BinaryReadOnly));
      ASSERT_TRUE(plat::Open(2, "out.bin", plat::OpenMode::Binary));
      EXPECT_EQ(PermuteBitLayer(2048, {1, 2, static_cast<int32_t>(n)}, direction, 90125, quiet), PassResult::Ok);
      ASSERT_TRUE(plat::CloseAll());
      EXPECT_EQ(box_.Read("out.bin"), expected);
      fs::remove("out.bin");

      ASSERT_TRUE(plat::Open(3, "in.bin", plat::OpenMode::BinaryExisting));
      EXPECT_EQ(PermuteBitLayer(2048, {3, 3, static_cast<int32_t>(n)}, direction, 90125, quiet), PassResult::Ok);
      ASSERT_TRUE(plat::CloseAll());
      EXPECT_EQ(box_.Read("in.bin"), expected);
    }
  }
}

TEST_F(PassTest, LayersUndoEachOtherAndEveryLayerStartsWithFullBlocks) {
  // Three layers in a row, each on what the one before wrote: deciphered in reverse they
  // give the file back. A layer that inherited the short last block of the one before
  // would cut the file into other chunks and not give it back.
  PassProgress quiet([](const std::string&, int) {}, 25);
  const std::string data = RandomBytes(5000, 1);
  box_.Write("f.bin", data);
  ASSERT_TRUE(plat::Open(1, "f.bin", plat::OpenMode::BinaryExisting));
  const PassFiles f{1, 1, 5000};
  const int32_t states[] = {11, 22, 33};
  for (int32_t s : states) ASSERT_EQ(PermuteBitLayer(2048, f, 1, s, quiet), PassResult::Ok);
  ASSERT_TRUE(plat::Close(1));
  std::string model = data;
  for (int32_t s : states) model = LayerModel(model, 1, s);
  EXPECT_EQ(box_.Read("f.bin"), model);
  EXPECT_NE(model, data);
  ASSERT_TRUE(plat::Open(1, "f.bin", plat::OpenMode::BinaryExisting));
  for (int i = 2; i >= 0; --i) ASSERT_EQ(PermuteBitLayer(2048, f, 0, states[i], quiet), PassResult::Ok);
  ASSERT_TRUE(plat::Close(1));
  EXPECT_EQ(box_.Read("f.bin"), data);
}

TEST_F(PassTest, ShortReadsAndRefusedWritesAreReported) {
  PassProgress quiet([](const std::string&, int) {}, 25);
  box_.Write("in.bin", "abc");
  ASSERT_TRUE(plat::Open(1, "in.bin", plat::OpenMode::BinaryReadOnly));
  ASSERT_TRUE(plat::Open(2, "out.bin", plat::OpenMode::Binary));
  EXPECT_EQ(XorLayer(2048, {1, 2, 10}, 1, quiet), PassResult::ReadFailed);
  EXPECT_EQ(PermuteBitLayer(2048, {1, 2, 10}, 1, 1, quiet), PassResult::ReadFailed);
  EXPECT_EQ(XorLayer(2048, {1, 1, 3}, 1, quiet), PassResult::WriteFailed);  // opened read-only
}

}  // namespace
