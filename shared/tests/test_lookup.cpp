#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/files.h"
#include "shared/lookup.h"
#include "testing/sandbox.h"

namespace {

using Strings = std::vector<std::string>;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string FieldOf(const std::string& s, int column, int length, bool caseSensitive) {
  std::string f = static_cast<std::size_t>(column - 1) < s.size()
                      ? s.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length))
                      : "";
  return caseSensitive ? f : Upper(f);
}

// The first index in low..high (within the array) whose field equals the key, or -1.
int LinearFind(const Strings& a, const std::string& key, int low, int high, int column, int length,
               bool caseSensitive) {
  std::string wanted = caseSensitive ? key : Upper(key);
  for (int i = std::max(low, 0); i <= high && i < static_cast<int>(a.size()); ++i)
    if (FieldOf(a[static_cast<std::size_t>(i)], column, length, caseSensitive) == wanted) return i;
  return -1;
}

TEST(FindInSortedArray, FindsTheFirstOfEqualFields) {
  const Strings a{"apple", "berry", "berry", "berry", "cherry", "date"};
  struct Case {
    std::string key;
    int16_t low, high;
    int16_t expected;
  } cases[] = {
      {"berry", 0, 5, 1},   {"apple", 0, 5, 0},  {"date", 0, 5, 5},   {"aardvark", 0, 5, -1},
      {"zebra", 0, 5, -1},  {"blue", 0, 5, -1},  {"berry", 2, 5, 2},  {"berry", 4, 5, -1},
      {"cherry", 0, 3, -1}, {"date", 5, 5, 5},   {"apple", 0, 0, 0},
      // An empty range finds nothing, even where the element at high holds the key.
      {"berry", 3, 2, -1},  {"berry", 0, -1, -1},
      // A range that reaches outside the array is cut to it.
      {"date", 0, 40, 5},   {"apple", -7, 2, 0}, {"zebra", 3, 99, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.low << ".." << c.high);
    EXPECT_EQ(FindInSortedArray(a, c.key, c.low, c.high, 1, 10, true), c.expected);
  }
}

TEST(FindInSortedArray, ComparesTheFieldAndTheCaseRule) {
  // Sorted by the two characters from column 3.
  const Strings a{"zzAAq", "aaABz", "xxab", "  b"};
  EXPECT_EQ(FindInSortedArray(a, "AB", 0, 3, 3, 2, true), 1);
  EXPECT_EQ(FindInSortedArray(a, "ab", 0, 3, 3, 2, true), 2);
  EXPECT_EQ(FindInSortedArray(a, "b", 0, 3, 3, 2, true), 3);
  EXPECT_EQ(FindInSortedArray(a, "Ab", 0, 3, 3, 2, true), -1);
  // Without case-sensitive, "aB" matches "AB" and "Ab" alike: the first of them.
  const Strings b{"AB", "Ab\xe9", "CD"};
  EXPECT_EQ(FindInSortedArray(b, "aB", 0, 2, 1, 2, false), 0);
  EXPECT_EQ(FindInSortedArray(b, "cd", 0, 2, 1, 2, false), 2);
  EXPECT_EQ(FindInSortedArray(b, "cd", 0, 2, 1, 2, true), -1);
  EXPECT_EQ(FindInSortedArray({}, "x", 0, -1, 1, 1, true), -1);
  EXPECT_EQ(FindInSortedArray({}, "x", 0, 0, 1, 1, true), -1);
}

TEST(FindInSortedArray, AgreesWithALinearSearchOnRandomArrays) {
  std::mt19937 rng(1104);
  const std::string alphabet = "aAbBc";
  auto randomText = [&](std::size_t n) {
    std::string s(n, ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 400; ++round) {
    bool caseSensitive = rng() % 2 == 0;
    Strings a(rng() % 20);
    for (auto& s : a) s = randomText(1 + rng() % 3);
    std::sort(a.begin(), a.end(), [&](const std::string& x, const std::string& y) {
      return caseSensitive ? x < y : Upper(x) < Upper(y);
    });
    int low = static_cast<int>(rng() % (a.size() + 2)) - 1;
    int high = static_cast<int>(rng() % (a.size() + 2)) - 1;
    std::string key = randomText(1 + rng() % 3);
    ASSERT_EQ(FindInSortedArray(a, key, static_cast<int16_t>(low), static_cast<int16_t>(high), 1, 3, caseSensitive),
              LinearFind(a, key, low, high, 1, 3, caseSensitive))
        << key << " " << low << ".." << high << " case " << caseSensitive;
  }
}

// A file of fixed-length records, open on one file number for the test.
class RecordFile {
 public:
  RecordFile(const Strings& records, std::size_t length, const std::string& tail = "") {
    std::string bytes;
    for (const auto& r : records) bytes += r + std::string(length - r.size(), ' ');
    box_.Write("rec.dat", bytes + tail);
    no_ = plat::FreeFileNumber();
    EXPECT_TRUE(plat::Open(no_, (box_.Dir() / "rec.dat").string(), plat::OpenMode::BinaryReadOnly));
  }
  ~RecordFile() { plat::Close(no_); }
  int16_t No() const { return static_cast<int16_t>(no_); }

 private:
  suite_testing::Sandbox box_;
  int no_ = 0;
};

TEST(FindInSortedFile, FindsTheFirstOfEqualRecords) {
  const Strings names{"ALPHA", "BETA", "BETA", "BETA", "GAMMA", "OMEGA"};
  RecordFile file(names, 8);
  struct Case {
    std::string key;
    int32_t first, last;
    bool caseSensitive;
    int32_t expected;
  } cases[] = {
      {"BETA", 1, 41, true, 9},      {"ALPHA", 1, 41, true, 1},   {"OMEGA", 1, 41, true, 41},
      {"AARDVARK", 1, 41, true, -1}, {"ZULU", 1, 41, true, -1},   {"DELTA", 1, 41, true, -1},
      {"beta", 1, 41, false, 9},     {"beta", 1, 41, true, -1},   {"BETA", 17, 41, true, 17},
      {"GAMMA", 33, 33, true, 33},   {"BETA", 33, 33, true, -1},  {"OM", 1, 41, true, 41},
      // An empty range and a position before the file read nothing.
      {"BETA", 25, 17, true, -1},    {"ALPHA", 1, -7, true, -1},  {"ALPHA", -7, 41, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.first << ".." << c.last);
    std::string record(8, '?');
    EXPECT_EQ(FindInSortedFile(record, c.key, c.first, c.last, 1, file.No(), c.caseSensitive), c.expected);
  }
}

TEST(FindInSortedFile, LeavesTheLastRecordReadInTheBuffer) {
  RecordFile file({"AAAA", "BBBB", "CCCC"}, 4);
  std::string record(4, ' ');
  EXPECT_EQ(FindInSortedFile(record, "CCCC", 9, 9, 1, file.No(), true), 9);
  EXPECT_EQ(record, "CCCC");
  EXPECT_EQ(FindInSortedFile(record, "BB", 1, 9, 1, file.No(), true), 5);
  EXPECT_EQ(record, "BBBB");
  record = "xxxx";
  EXPECT_EQ(FindInSortedFile(record, "BBBB", 9, 5, 1, file.No(), true), -1);
  EXPECT_EQ(record, "xxxx");  // nothing was read
  std::string empty;
  EXPECT_EQ(FindInSortedFile(empty, "A", 1, 9, 1, file.No(), true), -1);
}

TEST(FindInSortedFile, ComparesTheFieldFromItsColumn) {
  RecordFile file({"9 apple", "1 berry", "5 cherry"}, 10);
  std::string record(10, ' ');
  EXPECT_EQ(FindInSortedFile(record, "berry", 1, 21, 3, file.No(), true), 11);
  EXPECT_EQ(FindInSortedFile(record, "CHERRY", 1, 21, 3, file.No(), false), 21);
  EXPECT_EQ(FindInSortedFile(record, "cherry", 1, 21, 1, file.No(), true), -1);
}

TEST(FindInSortedFile, EndsWhenTheLastPositionIsNotOnARecord) {
  // A partial record at the end: the caller's last position falls between boundaries.
  RecordFile file({"AA", "BB", "CC", "DD"}, 4, "E");
  std::string record(4, ' ');
  for (int32_t last : {13, 14, 15, 16, 17}) {
    SCOPED_TRACE(last);
    EXPECT_EQ(FindInSortedFile(record, "DD", 1, last, 1, file.No(), true), 13);
    EXPECT_EQ(FindInSortedFile(record, "ZZ", 1, last, 1, file.No(), true), -1);
    EXPECT_EQ(FindInSortedFile(record, "CC", 1, last, 1, file.No(), true), 9);
  }
  EXPECT_EQ(FindInSortedFile(record, "DD", 1, 12, 1, file.No(), true), -1);
}

TEST(FindInSortedFile, AgreesWithALinearSearchOnRandomFiles) {
  std::mt19937 rng(2104);
  for (int round = 0; round < 60; ++round) {
    Strings names(1 + rng() % 25);
    for (auto& s : names) s = std::string(1, static_cast<char>('A' + rng() % 6)) + static_cast<char>('a' + rng() % 2);
    std::sort(names.begin(), names.end());
    RecordFile file(names, 3);
    std::string key = std::string(1, static_cast<char>('@' + rng() % 8)) + static_cast<char>('a' + rng() % 2);
    int32_t expected = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == key) {
        expected = static_cast<int32_t>(1 + 3 * i);
        break;
      }
    std::string record(3, ' ');
    ASSERT_EQ(FindInSortedFile(record, key, 1, static_cast<int32_t>(1 + 3 * (names.size() - 1)), 1, file.No(), true),
              expected)
        << key;
  }
}

}  // namespace
