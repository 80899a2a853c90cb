// Files opened read-only, which are read straight from memory: every read agrees with the
// file, the end reads as before, and a file that is cut under the number (by another
// number, or by another program once FlushAll has run) is read safely.
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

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

TEST(ReadOnlyBlocks, AFileEmptiedThroughAnotherNumberIsReadSafely) {
  TempDir t;
  t.Write("big.bin", std::string(100'000, 'B'));
  ASSERT_TRUE(plat::Open(1, "big.bin", plat::OpenMode::BinaryReadOnly));
  EXPECT_EQ(plat::ReadBlock(1, 50'001, 4), "BBBB");
  ASSERT_TRUE(plat::Open(2, "BIG.BIN", plat::OpenMode::Output));
  EXPECT_EQ(plat::FileLength(1), 0);
  EXPECT_EQ(plat::ReadBlock(1, 50'001, 4), std::string(4, '\0'));
  EXPECT_TRUE(plat::AtEnd(1));
  ASSERT_TRUE(plat::PrintText(2, "new"));
  EXPECT_EQ(plat::ReadBlock(1, 1, 4), std::string("new\0", 4));
  EXPECT_EQ(plat::FileLength(1), 3);
  EXPECT_TRUE(plat::CloseAll());
  EXPECT_EQ(t.Read("big.bin"), "new");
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
