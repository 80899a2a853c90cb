#pragma once
// The stopwatch of the small aids: it starts on a second boundary, counts the idle loops of
// one whole second (L), and at the end counts the loops left in the end second (q), so that
// the elapsed time is the whole seconds plus (L - q) / L of a second.
//
// Time texts are "hh:mm:ss"; the elapsed text is "HH:MM:SS.hh".
#include <cstdint>
#include <functional>
#include <string>

/// Where the stopwatch reads the time of day as a time text.
using TimeTextSource = std::function<std::string()>;

/// The time of day from the BIOS tick count (NIMB's clock).
std::string TickTimeText();
/// The time of day from DOS's clock, rounded to the nearest second (the benchmarks' clock).
std::string ClockTimeText();

/// Sets elapsed to "00:00:00.00" and end to "00:00:00", waits for the next second, counts
/// the idle loops of one whole second into loopsPerSecond and starts the watch at the
/// following second, whose text goes to start. Returns 0.
int StartTiming(std::string& start, std::string& end, std::string& elapsed, int32_t& loopsPerSecond,
                const TimeTextSource& now);

/// Stops the watch: end gets the current second, the loops left in it are counted, and
/// the four fields of elapsed are written (see ElapsedFields). Returns 0.
int StopTiming(const std::string& start, std::string& end, std::string& elapsed, int32_t loopsPerSecond,
               const TimeTextSource& now);

/// Writes the hours, minutes, seconds from start to end (across midnight) and the
/// hundredths (L - q) × 100 \ L into columns 1, 4, 7 and 10 of elapsed. The hundredths are
/// computed in 64 bits, 0 when L is 0 or q >= L, and never above 99.
void ElapsedFields(const std::string& start, const std::string& end, std::string& elapsed, int32_t loopsPerSecond,
                   int32_t loopsLeft);
