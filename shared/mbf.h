#pragma once
// The numeric library of the shared routines: numbers in the Microsoft Binary Format
// (MBF) single and double layouts, held as texts of 4 and 8 bytes, the exact power of two
// they use, rounding to decimals, and the 15-bit random step. They read the start-up
// tables (RoundingSteps, TwoPow32, TwoPow64, MaxLong), which the tool builds first.
//
// MBF double: bytes 1-7 hold the 55-bit fraction (little-endian) with the sign in bit 7
// of byte 7; byte 8 is the exponent e, 0 for the value 0. The value is
// (1 + f / 2^55) × 2^(e - 129). MBF single: 23 fraction bits in bytes 1-3, the sign in
// bit 7 of byte 3, the exponent in byte 4.
#include <cstdint>
#include <string>

/// x as an MBF double. |x| below 7.63E-06 (and NaN) gives 8 zero bytes; magnitudes above
/// 2^64 (and infinities) are stored as 2^64.
std::string MbfDoubleString(double x);
/// x as an MBF single, with the thresholds of MbfDoubleString.
std::string MbfSingleString(float x);
/// As MbfDoubleString, with zero bytes for |x| below 1.6E-05.
std::string MbfDoubleStringWideZero(double x);
/// As MbfSingleString, with zero bytes for |x| below 1.6E-05.
std::string MbfSingleStringWideZero(float x);
/// x as an MBF double found through its logarithm: no small-value threshold and no 2^64
/// clamp; a magnitude beyond the format (and an infinity) gives the largest one with the
/// sign of x, one below it (and 0 and NaN) 8 zero bytes.
std::string MbfDoubleStringLog(double x);
/// As MbfDoubleStringLog, for an MBF single.
std::string MbfSingleStringLog(float x);

/// The MBF double in bytes 1-8 of s (missing bytes read as 0); an exponent byte of 0 is 0.
double MbfDoubleValue(const std::string& s);
/// The MBF single in bytes 1-4 of s (missing bytes read as 0).
float MbfSingleValue(const std::string& s);

/// 2^n, exact wherever a double holds it.
double PowerOfTwo(int16_t n);

/// x rounded half away from zero to n decimals (n of 0 to 8; any other n gives 9). The
/// whole part is collected in steps so that its integer conversion stays within 32 bits;
/// where |x| × 10^n is above 2E17 the one-step rule of RoundDecimalsDirect is taken. NaN
/// and infinities come back unchanged.
double RoundDecimals(double x, int16_t n);
/// x rounded to n decimals in one step: (x × q + SGN(x) × 0.5 without its fraction) / q.
double RoundDecimalsDirect(double x, int16_t n);

/// The next state of the 15-bit generator: ((214013 × x + 2531011) MOD 2^31) MOD 32768,
/// computed without overflow. A negative state is taken by its low 15 bits.
void NextRandom(int16_t& x);
/// The same sequence computed in double precision.
void NextRandomFloat(int16_t& x);

/// A pseudo-random integer from 0 to n: the generator's next number in [0, 1) times n,
/// rounded to the nearest integer.
int16_t RandomBelow(int16_t n);
/// Restarts the generator behind RandomBelow from n.
void Reseed(int16_t n);

/// Prints text through the console at row and column in the colours of attribute
/// (foreground attribute MOD 16, background attribute \ 16), the cursor hidden; the
/// colours stay set.
void ConsolePrintAt(const std::string& text, int16_t row, int16_t column, int16_t attribute);

/// Does nothing.
void EmptyRoutine(int16_t x);
