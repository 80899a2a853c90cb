// The context around a hit and the HitRecord line: placement by /Pnn, the file's start and
// end, control characters, and number fields that never cut a value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/files.h"
#include "search/mirk/hits.h"

namespace {

namespace fs = std::filesystem;

class HitContextTest : public ::testing::Test {
 protected:
  void Open(const std::string& bytes) {
    dir_ = fs::temp_directory_path() / ("hits-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream((dir_ / "f.txt").string(), std::ios::binary) << bytes;
    no_ = plat::FreeFileNumber();
    ASSERT_TRUE(plat::Open(no_, (dir_ / "f.txt").string(), plat::OpenMode::BinaryReadOnly));
    len_ = static_cast<int32_t>(bytes.size());
  }
  void TearDown() override {
    plat::Close(no_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  int no_ = 0;
  int32_t len_ = 0;
};

TEST_F(HitContextTest, PlacesTheHitAtTheLeadAndClampsAtTheFilesStart) {
  std::string file;
  for (int i = 0; i < 500; ++i) file += static_cast<char>('a' + i % 26);
  Open(file);
  // Hit at 201, text of 4: the character 2 after the hit's first stands at position 39.
  HitContext c = ReadHitContext(no_, len_, 201, 4, 39, 235);
  EXPECT_EQ(c.counted, 235);
  EXPECT_EQ(c.text.substr(38, 1), file.substr(202, 1));
  // /P0: the context starts after the hit's first character.
  c = ReadHitContext(no_, len_, 201, 1, 0, 235);
  EXPECT_EQ(c.text.substr(0, 3), file.substr(201, 3));
  // Near the start the context starts at position 1.
  c = ReadHitContext(no_, len_, 10, 4, 39, 235);
  EXPECT_EQ(c.text.substr(0, 5), file.substr(0, 5));
}

TEST_F(HitContextTest, StopsAtTheFilesEndAndShowsControlCodesAsDots) {
  Open(std::string("ab\r\ncd\x01\x7f\xe9") + std::string(100, 'z'));
  HitContext c = ReadHitContext(no_, len_, 1, 2, 39, 235);
  EXPECT_EQ(c.counted, len_);
  EXPECT_EQ(c.text.substr(0, 9), "ab..cd.\x7f\xe9");
  EXPECT_EQ(c.text.size(), 235u);
  EXPECT_EQ(c.text.substr(static_cast<std::size_t>(len_)), std::string(235 - static_cast<std::size_t>(len_), ' '));
  // A lead far below the hit puts the whole context past the end.
  c = ReadHitContext(no_, len_, 50, 2, -10000, 235);
  EXPECT_EQ(c.counted, 0);
}

TEST(HitRecord, LaysOutTheFieldsForEachOptionSet) {
  HitContext context{std::string(235, 'x'), 235};
  struct Case {
    bool lines, offsets;
    std::string head;
  } cases[] = {
      {false, false, "Notes.txt" + std::string(4, ' ')},
      {true, false, "Notes.txt" + std::string(8, ' ') + "12 "},
      {false, true, "Notes.txt" + std::string(10, ' ') + "345 "},
      {true, true, "Notes.txt" + std::string(8, ' ') + "12" + std::string(7, ' ') + "345 "},
  };
  for (const auto& c : cases) {
    context.counted = ContextWidth(c.lines, c.offsets);
    std::string r = FormatHitRecord("Notes.txt", c.lines, 12, c.offsets, 345, context);
    EXPECT_EQ(r.size(), 248u);
    EXPECT_EQ(r.substr(0, c.head.size()), c.head);
  }
}

TEST(HitRecord, WritesANumberTooWideForItsFieldWhole) {
  EXPECT_EQ(RightAligned(7, 6), "     7");
  EXPECT_EQ(RightAligned(999999, 6), "999999");
  EXPECT_EQ(RightAligned(1234567, 6), "1234567");
  EXPECT_EQ(RightAligned(1073741824, 9), "1073741824");
  HitContext context{"ctx", 3};
  EXPECT_EQ(FormatHitRecord("Big.dat", true, 1234567, true, 1073741824, context),
            "Big.dat      1234567 1073741824 ctx");
}

}  // namespace
