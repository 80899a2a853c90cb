#pragma once
// Forward and backward scans over strings. Positions are 1-based; a forward scan that
// finds nothing returns the length + 1, a backward scan 0. A character argument counts by
// its first character only.
#include <string>

/// Forward to the first character equal to ch.
int ScanToChar(int start, const std::string& s, const std::string& ch);
/// Forward to the first character that differs from ch.
int ScanPastChar(int start, const std::string& s, const std::string& ch);
/// Forward past digits.
int ScanPastDigits(int start, const std::string& s);
/// Forward past blanks, then past digits and commas.
int ScanPastNumberComma(int start, const std::string& s);
/// Forward past blanks, then past digits and dots.
int ScanPastNumberDot(int start, const std::string& s);
/// Backward to the first character equal to ch.
int BackToChar(int start, const std::string& s, const std::string& ch);
/// Backward to the first character that differs from ch.
int BackPastChar(int start, const std::string& s, const std::string& ch);
/// Backward past digits.
int BackPastDigits(int start, const std::string& s);
/// Backward past blanks, then past digits and commas.
int BackPastNumberComma(int start, const std::string& s);
/// Backward past blanks, then past digits and dots.
int BackPastNumberDot(int start, const std::string& s);
/// Backward to the first position that begins an occurrence of t.
int BackFindText(int start, const std::string& s, const std::string& t);
/// s without leading and trailing blanks and NULs.
std::string TrimBlanks(const std::string& s);
