// The stopwatch on a fake clock: each read of the time is one idle loop, so the clock
// decides how many loops a second holds and where the work ends within its second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/stopwatch/stopwatch.h"

namespace {

// A clock that shows each second of `seconds` (seconds since midnight, in order) for a
// number of reads.
struct FakeClock {
  struct Span {
    int second;
    int reads;
  };
  std::vector<Span> spans;
  std::size_t at = 0;
  int used = 0;
  std::string Read() {
    while (at + 1 < spans.size() && used >= spans[at].reads) {
      ++at;
      used = 0;
    }
    ++used;
    const int s = spans[at].second % 86400;
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
    return two(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
  }
};

TEST(Stopwatch, StartsOnASecondBoundaryAndCountsTheLoopsOfOneSecond) {
  // 10:00:00 for 5 reads, waited out; 10:00:01 for 102 reads: one ends the wait, one
  // sets the start text, 100 calibrate; the watch starts at 10:00:02.
  FakeClock clock{{{36000, 5}, {36001, 102}, {36002, 1000}}};
  std::string start, end, elapsed;
  int32_t loops = -1;
  EXPECT_EQ(StartTiming(start, end, elapsed, loops, [&] { return clock.Read(); }), 0);
  EXPECT_EQ(loops, 100);
  EXPECT_EQ(start, "10:00:02");
  EXPECT_EQ(end, "00:00:00");
  EXPECT_EQ(elapsed, "00:00:00.00");
}

TEST(Stopwatch, StopsWithThePartOfTheEndSecondThatWasUsed) {
  // The work ends in 10:00:05 with 25 of its 100 loops still to come: 3.75 seconds.
  FakeClock clock{{{36005, 1 + 25}, {36006, 10}}};
  std::string end, elapsed = "00:00:00.00";
  EXPECT_EQ(StopTiming("10:00:02", end, elapsed, 100, [&] { return clock.Read(); }), 0);
  EXPECT_EQ(end, "10:00:05");
  EXPECT_EQ(elapsed, "00:00:03.75");
}

TEST(Stopwatch, ElapsedFieldsAcrossMidnightAndAtTheEdges) {
  struct Case {
    std::string start, end;
    int32_t loops, left;
    std::string elapsed;
  } cases[] = {
      {"23:59:58", "00:00:03", 100, 50, "00:00:05.50"},
      {"09:14:07", "09:14:19", 1000, 440, "00:00:12.56"},
      {"10:59:59", "11:00:00", 100, 99, "00:00:01.01"},
      {"10:00:00", "10:00:01", 100, 100, "00:00:01.00"},  // q = L
      {"10:00:00", "10:00:01", 100, 250, "00:00:01.00"},  // q above L
      {"10:00:00", "10:00:01", 0, 0, "00:00:01.00"},      // L = 0
      {"10:00:00", "10:00:01", 100, 0, "00:00:01.99"},    // the whole end second used
      {"10:00:00", "10:00:01", 1000000000, 1, "00:00:01.99"},
      {"10:00:00", "10:00:01", 1000000000, 500000000, "00:00:01.50"},
      {"10:00:00", "10:00:01", 2147483647, 2147483646, "00:00:01.00"},
  };
  for (const auto& c : cases) {
    std::string elapsed = "00:00:00.00";
    ElapsedFields(c.start, c.end, elapsed, c.loops, c.left);
    EXPECT_EQ(elapsed, c.elapsed) << c.start << " " << c.end << " " << c.loops << " " << c.left;
  }
}

}  // namespace
