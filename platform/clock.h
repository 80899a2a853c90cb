#pragma once
// The time of day from the system clock.
#include <cstdint>

namespace plat {

/// Time of day as DOS get-time gives it.
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

/// The local time of day.
TimeOfDay CurrentTime();
/// BIOS ticks since midnight (18.2 a second).
int32_t BiosTicks();
/// Seconds since midnight, with fractions (as the Basic timer).
double SecondsSinceMidnight();

}  // namespace plat
