#pragma once
// What the two speed tests report: the seconds of an elapsed text and numbers in a fixed
// format of digit positions.
#include <string>

/// The seconds of an elapsed text "HH:MM:SS.hh", its fields read with ParseInt; an
/// elapsed time of 00:00:00.00 counts one hundredth, so that a ratio has a value.
double ElapsedSeconds(const std::string& elapsed);

/// value in a format such as "####.####": rounded to the places after the point and
/// right-aligned in the positions before it. A number too wide is shown whole, with the
/// format's places.
std::string FormatUsing(double value, const std::string& format);

/// The speed tests' start: the start-up tables built, the screen cleared and
/// "Please standby" at row 5, column 5, the cursor shown.
void StartSpeedTest();
