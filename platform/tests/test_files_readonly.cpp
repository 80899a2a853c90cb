// Files opened read-only, which are read straight from memory: every read agrees with the
// file, the end reads as before, and a file that is cut under the number (by another
// number, or by another program once FlushAll has run) is read safely.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/tests/temp_dir.h"

using files_test::TempDir;

namespace {

TEST(ReadOnlyBlocks, RandomReadsAgreeWithTheFileAndTheEndReadsAsBefore) {
  TempDir t;
  std::mt19937 rng(11);
  std::string model(300'001, '\0');
  for (char& c : model) {
    c = static_cast<char>(rng());
    if (c == 0x1a) c = 'z';  // no Ctrl-Z, so AtEnd on input depends on the position alone
  }
  t.Write("r.bin", model);
  for (plat::OpenMode mode : {plat::OpenMode::BinaryReadOnly, plat::OpenMode::Input}) {
    const bool input = mode == plat::OpenMode::Input;
    SCOPED_TRACE(input ? "input" : "read-only blocks");
    ASSERT_TRUE(plat::Open(1, "r.bin", mode));
    EXPECT_EQ(plat::FileLength(1), static_cast<int32_t>(model.size()));
    for (int op = 0; op < 3000; ++op) {
      std::size_t pos = rng() % 2 == 0 ? rng() % (model.size() + 20) : model.size() - rng() % 40;
      std::size_t count = rng() % 8 == 0 ? rng() % 400'000 : rng() % 5000;
      std::string expected(count, '\0');
      if (pos < model.size()) expected.replace(0, std::min(count, model.size() - pos), model, pos, count);
      ASSERT_EQ(plat::ReadBlock(1, static_cast<int32_t>(pos + 1), static_cast<int32_t>(count)),
                expected)
          << "op " << op << " at " << pos << " count " << count;
      if (count > 0) {
        ASSERT_EQ(plat::AtEnd(1), input ? pos + count >= model.size() : pos + count > model.size())
            << "op " << op << " at " << pos << " count " << count;
      }
    }
    EXPECT_EQ(plat::FileLength(1), static_cast<int32_t>(model.size()));
    EXPECT_TRUE(plat::Close(1));
  }
}

// Reads into a caller's buffer at every alignment within a page (copies whose destination
// lies just after their source in a page take another path) fill exactly the bytes asked
// for, from every kind of open, and PeekBlock shows the same bytes where it can.
TEST(ReadOnlyBlocks, ReadsIntoABufferAtAnyAlignmentFillExactlyTheirBytes) {
  TempDir t;
  std::mt19937 rng(5);
  std::string model(200'000, '\0');
  for (char& c : model) c = static_cast<char>(rng());
  t.Write("a.bin", model);
  for (plat::OpenMode mode : {plat::OpenMode::BinaryReadOnly, plat::OpenMode::Input, plat::OpenMode::Binary}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_TRUE(plat::Open(2, "a.bin", mode));
    std::vector<char> page(4096 * 40 + 8192, '#');
    for (int op = 0; op < 400; ++op) {
      std::size_t pos = rng() % (model.size() + 100);
      std::size_t count = rng() % 4 == 0 ? 4096 + rng() % (4096 * 36) : rng() % 600;
      // Every other read puts the destination a few bytes after the source within a page
      // (the source being a page-aligned mapping of the file).
      const auto base = reinterpret_cast<uintptr_t>(page.data()) % 4096;
      std::size_t offset = op % 2 == 0 ? rng() % 8192 : (pos + 1 + rng() % 63 + 4096 - base) % 4096;
      std::fill(page.begin(), page.end(), '#');
      int32_t got = plat::ReadBlockInto(2, static_cast<int32_t>(pos + 1), page.data() + offset,
                                        static_cast<int32_t>(count));
      std::size_t fromFile = pos < model.size() ? std::min(count, model.size() - pos) : 0;
      ASSERT_EQ(got, static_cast<int32_t>(fromFile)) << "op " << op;
      for (std::size_t i = 0; i < count; ++i) {
        char want = i < fromFile ? model[pos + i] : '\0';
        ASSERT_EQ(page[offset + i], want) << "op " << op << " byte " << i;
      }
      ASSERT_EQ(page[offset + count], '#') << "op " << op << ": a byte past the block was written";
      if (offset > 0) {
        ASSERT_EQ(page[offset - 1], '#') << "op " << op << ": a byte before the block was written";
      }
      std::string_view peek = plat::PeekBlock(2, static_cast<int32_t>(pos + 1), static_cast<int32_t>(count));
      if (!peek.empty()) {
        ASSERT_EQ(peek, std::string_view(model).substr(pos, peek.size())) << "op " << op;
      }
    }
    EXPECT_TRUE(plat::Close(2));
  }
}

TEST(ReadOnlyBlocks, LineInputGoesOnWhereTheLastBlockEnded) {
  TempDir t;
  t.Write("l.txt", "ab\r\ncd\r\nef");
  ASSERT_TRUE(plat::Open(1, "l.txt", plat::OpenMode::BinaryReadOnly));
  EXPECT_EQ(plat::ReadBlock(1, 2, 2), "b\r");
  std::string line;
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "cd");
  ASSERT_TRUE(plat::LineInput(1, line));
  EXPECT_EQ(line, "ef");
  EXPECT_FALSE(plat::LineInput(1, line));
  EXPECT_EQ(plat::ReadBlock(1, 9, 3), std::string("ef\0", 3));
  EXPECT_TRUE(plat::AtEnd(1));
}

TEST(ReadOnlyBlocks, AFileCutByAnotherProgramIsReadSafely) {
  TempDir t;
  t.Write("cut.bin", std::string(200'000, 'S'));
  std::string text;
  for (int i = 0; i < 20'000; ++i) text += "line " + std::to_string(i) + "\r\n";
  t.Write("cut.txt", text);
  ASSERT_TRUE(plat::Open(1, "cut.bin", plat::OpenMode::BinaryReadOnly));
  ASSERT_TRUE(plat::Open(2, "cut.txt", plat::OpenMode::Input));
  EXPECT_EQ(plat::ReadBlock(1, 150'001, 4), "SSSS");
  std::string line;
  ASSERT_TRUE(plat::LineInput(2, line));
  EXPECT_EQ(line, "line 0");
  // What a tool does before it starts another program, which then rewrites both in place.
  EXPECT_TRUE(plat::FlushAll());
  ASSERT_EQ(truncate(t.At("cut.bin").c_str(), 10), 0);
  ASSERT_EQ(truncate(t.At("cut.txt").c_str(), 10), 0);
  EXPECT_EQ(plat::ReadBlock(1, 150'001, 100), std::string(100, '\0'));
  EXPECT_EQ(plat::ReadBlock(1, 1, 12), std::string(10, 'S') + std::string(2, '\0'));
  ASSERT_TRUE(plat::LineInput(2, line));
  EXPECT_EQ(line, "li");
  EXPECT_FALSE(plat::LineInput(2, line));
  EXPECT_TRUE(plat::AtEnd(2));
  EXPECT_TRUE(plat::CloseAll());
}

TEST(ReadOnlyBlocks, AFileOpenForReadingIsNeverEmptiedThroughAnotherNumber) {
  TempDir t;
  t.Write("big.bin", std::string(100'000, 'B'));
  ASSERT_TRUE(plat::Open(1, "big.bin", plat::OpenMode::BinaryReadOnly));
  EXPECT_EQ(plat::ReadBlock(1, 50'001, 4), "BBBB");
  EXPECT_FALSE(plat::Open(2, "BIG.BIN", plat::OpenMode::Output));
  EXPECT_EQ(plat::LastFileError(), plat::FileError::Denied);
  EXPECT_EQ(plat::FileLength(1), 100'000);
  EXPECT_EQ(plat::ReadBlock(1, 50'001, 4), "BBBB");
  EXPECT_TRUE(plat::CloseAll());
  EXPECT_EQ(t.Read("big.bin"), std::string(100'000, 'B'));
}

TEST(ReadOnlyBlocks, EmptyFilesAndDevicesReadAsNul) {
  TempDir t;
  t.Write("empty.txt", "");
  for (const char* name : {"empty.txt", "nul", "C:\\dev\\null"}) {
    for (plat::OpenMode mode : {plat::OpenMode::BinaryReadOnly, plat::OpenMode::Input}) {
      SCOPED_TRACE(std::string(name) + (mode == plat::OpenMode::Input ? " input" : " blocks"));
      ASSERT_TRUE(plat::Open(1, name, mode));
      EXPECT_EQ(plat::FileLength(1), 0);
      EXPECT_TRUE(plat::AtEnd(1));
      EXPECT_EQ(plat::ReadBlock(1, 1, 5), std::string(5, '\0'));
      EXPECT_TRUE(plat::AtEnd(1));
      std::string line = "old";
      EXPECT_FALSE(plat::LineInput(1, line));
      EXPECT_TRUE(line.empty());
      EXPECT_TRUE(plat::Close(1));
    }
  }
}

}  // namespace
