/*
 * Fills the shared start-up tables by plain assignment; tables whose flag is clear keep their
 * previous values.
 */
#include "shared/startup.h"

void BuildStartupTables(const StartupTableSet& set) {
  // Integer division rounds up to even: n = 5 gives 6 / 2 * 2 = 6.
  for (int n = 1; n <= 8; ++n) ZeroStrings[n] = std::string(static_cast<std::size_t>((n + 1) / 2 * 2), '\0');
  for (int c = 0; c < 256; ++c) CharTable[c] = std::string(1, static_cast<char>(c));
  if (set.numberTables) {
    RoundingSteps[0] = 2e9;
    for (std::size_t i = 1; i < RoundingSteps.size(); ++i) RoundingSteps[i] = RoundingSteps[i - 1] * 10;
  }
  Blank80.assign(80, ' ');
  Blank79.assign(79, ' ');
  if (set.numberTables) {
    TwoPow32 = 4294967296.0;
    TwoPow64 = TwoPow32 * TwoPow32;
  }
  if (set.maxLong) MaxLong = 2147483647;
  // While this is empty, whole-word search rejects only neighbours that occur in the text itself.
  if (set.wordChars) WordChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
}
