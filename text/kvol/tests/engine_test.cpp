// The sort engine driven in-process against std::stable_sort, with the run capacity forced
// small through the free-memory setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/folder.h"
#include "testing/sandbox.h"
#include "text/kvol/sort_engine.h"

namespace fs = std::filesystem;
using kvol::SortError;

namespace {

// Runs each test in a fresh current directory, where the engine keeps its work files.
class EngineTest : public suite_testing::InSandboxTest {
 protected:
  void TearDown() override { unsetenv("DOS_FREEMEM"); }
  bool Exists(const char* name) const { return fs::exists(box_.Dir() / name); }
  std::uintmax_t Size(const char* name) const { return fs::file_size(box_.Dir() / name); }
};

// Free memory that gives `capacity` keys per run for keys of `keyLen` bytes.
long MemoryForCapacity(int capacity, int keyLen) { return kvol::kMemoryReserve + capacity * (keyLen + 6L); }

struct Sorter {
  kvol::SortState state;
  kvol::SortBuffers buffers;
  kvol::KeyDescription description;

  Sorter(int keyLen, int direction) {
    state.keyFileNo = 1;
    state.indexFileNo = 2;
    state.keyLen = static_cast<int16_t>(keyLen);
    description.start[0] = 1;
    description.length[0] = state.keyLen;
    description.direction[0] = static_cast<int16_t>(direction);
  }
  SortError Insert(const std::string& key) {
    state.mode = 0;
    buffers.key = key;
    return kvol::SortEngine(state, buffers, description);
  }
  // The next key, "" at the end.
  std::string Next() {
    state.mode = -2;
    EXPECT_EQ(kvol::SortEngine(state, buffers, description), SortError::None);
    return buffers.key;
  }
};

// Keys as the sorter builds them: a field of `fieldLen` bytes from a small alphabet (with
// bytes above 127, so that the comparison must be unsigned), then the 3-byte insertion
// number, most significant byte first, so no two keys are equal.
std::vector<std::string> MakeKeys(int count, int fieldLen, unsigned seed) {
  std::mt19937 random(seed);
  const std::string alphabet = "AB\x7f\x80\xff ";
  std::vector<std::string> keys;
  for (int i = 1; i <= count; ++i) {
    std::string key;
    for (int c = 0; c < fieldLen; ++c) key += alphabet[random() % alphabet.size()];
    key += static_cast<char>((i >> 16) & 0xFF);
    key += static_cast<char>((i >> 8) & 0xFF);
    key += static_cast<char>(i & 0xFF);
    keys.push_back(key);
  }
  return keys;
}

bool FieldLess(const std::string& a, const std::string& b, std::size_t fieldLen) {
  return std::lexicographical_compare(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(fieldLen), b.begin(),
                                      b.begin() + static_cast<std::ptrdiff_t>(fieldLen),
                                      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

struct PropertyCase {
  const char* name;
  int keyLen;
  int capacity;    // keys per run, forced through the free memory (0: the default memory)
  int count;       // keys inserted
  int runs;        // runs the sort must write (0: one run, no merge)
  bool inMemory;   // whether the merge holds the whole index in memory
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

class EngineProperty : public EngineTest, public ::testing::WithParamInterface<std::tuple<PropertyCase, int>> {};

TEST_P(EngineProperty, MatchesStableSort) {
  const auto& [c, direction] = GetParam();
  if (c.capacity > 0) setenv("DOS_FREEMEM", std::to_string(MemoryForCapacity(c.capacity, c.keyLen)).c_str(), 1);
  const std::size_t fieldLen = static_cast<std::size_t>(c.keyLen - 3);
  const std::vector<std::string> keys = MakeKeys(c.count, c.keyLen - 3, static_cast<unsigned>(c.count * 7 + c.keyLen));

  Sorter sorter(c.keyLen, direction);
  for (const std::string& key : keys) ASSERT_EQ(sorter.Insert(key), SortError::None);
  std::vector<std::string> got;
  for (std::string key = sorter.Next(); !key.empty(); key = sorter.Next()) {
    if (got.empty()) {
      EXPECT_EQ(sorter.state.runCount, c.runs);
      EXPECT_EQ(sorter.state.indexInMemory != 0, c.inMemory);
      EXPECT_EQ(sorter.state.baseKey, 0);
      EXPECT_TRUE(Exists(kvol::kKeyFileName));
      EXPECT_TRUE(Exists(kvol::kIndexFileName));
    }
    got.push_back(key);
    ASSERT_LE(got.size(), keys.size());
  }

  // Equal fields keep their insertion order ascending, the reverse descending.
  std::vector<std::string> expected = keys;
  std::stable_sort(expected.begin(), expected.end(),
                   [&](const std::string& a, const std::string& b) { return FieldLess(a, b, fieldLen); });
  if (direction < 0) std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(Exists(kvol::kKeyFileName));
  EXPECT_FALSE(Exists(kvol::kIndexFileName));
  EXPECT_EQ(sorter.Next(), "");  // every further call ends the same way
}

// Capacity 10 with 8-byte keys: the free memory is so small that the merge keeps the index
// on file once the heads take room; 255-byte keys cap a run at 128 keys in plenty of memory.
const PropertyCase kCases[] = {
    {"none", 8, 10, 0, 0, true},
    {"one", 8, 10, 1, 0, true},
    {"capacityLess1", 8, 10, 9, 0, true},
    {"capacity", 8, 10, 10, 0, true},
    {"capacityPlus1", 8, 10, 11, 2, true},
    {"twoFullRuns", 8, 10, 20, 2, true},
    {"manyRunsIndexOnFile", 8, 10, 375, 38, false},
    {"manyRunsIndexInMemory", 255, 0, 2560, 20, true},
    {"manyRunsLongIndexOnFile", 255, 0, 11000, 86, false},
    {"shortestKeys", 5, 3, 1000, 334, false},
    {"maxRuns", 5, 1, 701, 701, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, EngineProperty, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, -1)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) > 0 ? "Ascending" : "Descending");
                         });

TEST_F(EngineTest, RetrievalWithoutKeysEndsAtOnceAndLeavesNoWorkFile) {
  std::ofstream(box_.Dir() / kvol::kKeyFileName) << "old";
  std::ofstream(box_.Dir() / kvol::kIndexFileName) << "old";
  Sorter sorter(8, 1);
  EXPECT_EQ(sorter.Next(), "");
  EXPECT_FALSE(Exists(kvol::kKeyFileName));
  EXPECT_FALSE(Exists(kvol::kIndexFileName));
}

TEST_F(EngineTest, EqualKeysInOneRunComeLatestInsertedFirst) {
  Sorter sorter(5, 1);
  for (const char* key : {"BBBB1", "AAAAA", "BBBB1", "CCCCC", "BBBB1"}) ASSERT_EQ(sorter.Insert(key), SortError::None);
  // The equal keys are told apart by the slot they occupy: the key block holds them in
  // insertion order, the index must list the latest first.
  std::vector<int32_t> order;
  for (int e = 1; e <= 5; ++e) {
    const auto* p = reinterpret_cast<const unsigned char*>(sorter.buffers.runIndex.data()) + 3 * (e - 1);
    order.push_back(p[0] | (p[1] << 8) | (p[2] << 16));
  }
  EXPECT_EQ(order, (std::vector<int32_t>{2, 5, 3, 1, 4}));
  std::vector<std::string> got;
  for (std::string key = sorter.Next(); !key.empty(); key = sorter.Next()) got.push_back(key);
  EXPECT_EQ(got, (std::vector<std::string>{"AAAAA", "BBBB1", "BBBB1", "BBBB1", "CCCCC"}));
}

TEST_F(EngineTest, WorkFilesHoldFullLengthRecordsForEveryRun) {
  setenv("DOS_FREEMEM", std::to_string(MemoryForCapacity(10, 8)).c_str(), 1);
  Sorter sorter(8, 1);
  for (const std::string& key : MakeKeys(23, 5, 1)) ASSERT_EQ(sorter.Insert(key), SortError::None);
  ASSERT_FALSE(sorter.Next().empty());
  ASSERT_EQ(sorter.state.runCount, 3);
  plat::CloseAll();  // the sizes on disk
  EXPECT_EQ(Size(kvol::kKeyFileName), 3u * 10 * 8);
  EXPECT_EQ(Size(kvol::kIndexFileName), 3u * 3 * 10);
  EXPECT_EQ(sorter.state.lastRunCount, 3);
}

TEST_F(EngineTest, SingleRunIsWrittenAsOneRecordOfEachFile) {
  setenv("DOS_FREEMEM", std::to_string(MemoryForCapacity(10, 8)).c_str(), 1);
  Sorter sorter(8, -1);
  for (const std::string& key : MakeKeys(7, 5, 2)) ASSERT_EQ(sorter.Insert(key), SortError::None);
  ASSERT_FALSE(sorter.Next().empty());
  EXPECT_EQ(sorter.state.runCount, 0);
  plat::CloseAll();
  EXPECT_EQ(Size(kvol::kIndexFileName), 3u * 7);
  EXPECT_EQ(Size(kvol::kKeyFileName), 10u * 8);  // the whole key block
}

TEST_F(EngineTest, MoreThanTheMergeTableRunsStopsWithSubscriptOutOfRange) {
  setenv("DOS_FREEMEM", std::to_string(MemoryForCapacity(1, 5)).c_str(), 1);
  Sorter sorter(5, 1);
  const std::vector<std::string> keys = MakeKeys(702, 2, 3);
  for (int i = 0; i < 701; ++i) ASSERT_EQ(sorter.Insert(keys[static_cast<std::size_t>(i)]), SortError::None);
  EXPECT_EQ(sorter.Insert(keys[701]), SortError::TooManyRuns);
  EXPECT_STREQ(kvol::SortErrorText(SortError::TooManyRuns), "Subscript out of range");
  // The work files stay behind; the next sort deletes them before it starts.
  EXPECT_TRUE(Exists(kvol::kKeyFileName));
  plat::CloseAll();
  Sorter next(5, 1);
  ASSERT_EQ(next.Insert(keys[0]), SortError::None);
  EXPECT_EQ(next.Next(), keys[0]);
  EXPECT_EQ(next.Next(), "");
}

TEST_F(EngineTest, TooLittleMemoryForOneKeyIsOutOfMemory) {
  setenv("DOS_FREEMEM", "4100", 1);
  Sorter sorter(5, 1);
  EXPECT_EQ(sorter.Insert("ABCDE"), SortError::OutOfMemory);
  EXPECT_STREQ(kvol::SortErrorText(SortError::OutOfMemory), "Out of memory");
}

TEST_F(EngineTest, RunCapacityFollowsTheMemoryBudgetAndTheStringLimit) {
  struct Budget {
    long freeMemory;
    int keyLen;
    int capacity;
  };
  const Budget budgets[] = {
      {614400, 43, 759},    // 32640 / 43: the string limit
      {614400, 5, 6528},    // 32640 / 5
      {20000, 43, 324},     // (20000 - 4096) / 49
      {4096 + 490, 43, 10}, // exactly ten keys
  };
  for (const Budget& b : budgets) {
    setenv("DOS_FREEMEM", std::to_string(b.freeMemory).c_str(), 1);
    Sorter sorter(b.keyLen, 1);
    ASSERT_EQ(sorter.Insert(std::string(static_cast<std::size_t>(b.keyLen), 'K')), SortError::None);
    EXPECT_EQ(sorter.state.runCapacity, b.capacity) << b.freeMemory << " " << b.keyLen;
    EXPECT_EQ(sorter.Next(), std::string(static_cast<std::size_t>(b.keyLen), 'K'));
    EXPECT_EQ(sorter.Next(), "");
  }
}

TEST(AvailableMemory, IsFreeMemoryLessReserveAndUseCappedAtTheCap) {
  setenv("DOS_FREEMEM", "100000", 1);
  EXPECT_EQ(kvol::AvailableMemory(4096, 195840), 95904);
  EXPECT_EQ(kvol::AvailableMemory(4096, 32640), 32640);
  EXPECT_EQ(kvol::AvailableMemory(4096, 195840, 5904), 90000);
  setenv("DOS_FREEMEM", "1000", 1);
  EXPECT_LT(kvol::AvailableMemory(4096, 32640), 0);
  unsetenv("DOS_FREEMEM");
}

}  // namespace
