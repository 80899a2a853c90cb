/*
 * Times a run with a clock text that changes once a second, and estimates the hundredths by
 * counting polls. StartTiming counts the polls in one full second, StopTiming those left in the
 * last second, and ElapsedFields combines them. Both calls need the same time source.
 */
#include "text/stopwatch/stopwatch.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "shared/numparse.h"

namespace {

std::string TwoDigits(int64_t v) {
  const std::string s = "0" + std::to_string(v);
  return s.substr(s.size() - 2);
}

// The remainder turns a time rounded up to 86400 into 00:00:00.
std::string TimeText(int64_t secondsOfDay) {
  secondsOfDay %= 86400;
  return TwoDigits(secondsOfDay / 3600) + ":" + TwoDigits(secondsOfDay / 60 % 60) + ":" + TwoDigits(secondsOfDay % 60);
}

int32_t Field(const std::string& text, std::size_t at) { return ParseInt(text.substr(at, 2)); }

}  // namespace

std::string TickTimeText() { return TimeText(static_cast<int64_t>(plat::BiosTicks() / 18.2)); }

std::string ClockTimeText() { return TimeText(std::llround(plat::SecondsSinceMidnight())); }

int StartTiming(std::string& start, std::string& end, std::string& elapsed, int32_t& loopsPerSecond,
                const TimeTextSource& now) {
  loopsPerSecond = 0;
  elapsed = "00:00:00.00";
  end = "00:00:00";
  start = now();
  // Skips the rest of the current second, so the count below covers a whole one.
  while (now() == start) {
  }
  start = now();
  while (now() == start) ++loopsPerSecond;
  start = now();
  return 0;
}

int StopTiming(const std::string& start, std::string& end, std::string& elapsed, int32_t loopsPerSecond,
               const TimeTextSource& now) {
  end = now();
  int32_t left = 0;
  while (now() == end) ++left;
  ElapsedFields(start, end, elapsed, loopsPerSecond, left);
  return 0;
}

void ElapsedFields(const std::string& start, const std::string& end, std::string& elapsed, int32_t loopsPerSecond,
                   int32_t loopsLeft) {
  const int32_t sh = Field(start, 0), sm = Field(start, 3), ss = Field(start, 6);
  int32_t eh = Field(end, 0), em = Field(end, 3), es = Field(end, 6);
  const int64_t l = loopsPerSecond, q = loopsLeft;
  // With 1000 loops per second and 250 left, 75 hundredths had passed; none left would give 100,
  // hence the cap at 99.
  const int64_t hundredths = l <= 0 || q >= l ? 0 : std::min<int64_t>((l - q) * 100 / l, 99);
  // Borrows run from seconds to hours: 23:59:59 to 00:00:01 leaves hour -1, which 24 raises to 23,
  // giving 00:00:02.
  if (ss > es) {
    es += 60;
    --em;
  }
  if (sm > em) {
    em += 60;
    --eh;
  }
  if (sh > eh) eh += 24;
  if (elapsed.size() < 11) elapsed = "00:00:00.00";
  elapsed.replace(0, 2, TwoDigits(eh - sh));
  elapsed.replace(3, 2, TwoDigits(em - sm));
  elapsed.replace(6, 2, TwoDigits(es - ss));
  elapsed.replace(9, 2, TwoDigits(hundredths));
}
