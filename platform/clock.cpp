// The time of day from the system clock.
#include "platform/clock.h"

#include <ctime>

namespace plat {

namespace {

// The local time now and the nanoseconds of its second.
std::tm LocalNow(long& nanoseconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  nanoseconds = now.tv_nsec;
  return local;
}

}  // namespace

TimeOfDay CurrentTime() {
  long ns = 0;
  std::tm t = LocalNow(ns);
  return TimeOfDay{t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ns / 10000000)};
}

double SecondsSinceMidnight() {
  long ns = 0;
  std::tm t = LocalNow(ns);
  return t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + ns / 1e9;
}

int32_t BiosTicks() {
  // The BIOS timer counts 1193180 / 65536 ticks a second from midnight.
  return static_cast<int32_t>(SecondsSinceMidnight() * (1193180.0 / 65536.0));
}

}  // namespace plat
