#pragma once
// The start-up tables that every console tool builds before it reads its command line.
#include <array>
#include <cstdint>
#include <string>

/// Element n (1 to 8): n rounded up to an even number of NUL bytes; element 0 empty.
inline std::array<std::string, 9> ZeroStrings;
/// Element c (0 to 255): the one-character string of code c; 256 to 287 empty.
inline std::array<std::string, 288> CharTable;
/// 2E9, 2E10, ... 2E16.
inline std::array<double, 8> RoundingSteps{};
/// 80 blanks.
inline std::string Blank80;
/// 79 blanks.
inline std::string Blank79;
/// 2^31 - 1.
inline int32_t MaxLong = 0;
/// 2^32.
inline double TwoPow32 = 0;
/// 2^64.
inline double TwoPow64 = 0;
/// The characters of a word for whole-word search.
inline std::string WordChars;

/// Which tables a tool builds beyond ZeroStrings, CharTable, Blank80 and Blank79.
struct StartupTableSet {
  bool numberTables = false;  ///< RoundingSteps, TwoPow32, TwoPow64
  bool maxLong = false;       ///< MaxLong
  bool wordChars = false;     ///< WordChars (tools that use the text search engine)
};

/// Builds the start-up tables in the order the tools build them.
void BuildStartupTables(const StartupTableSet& set = {});
