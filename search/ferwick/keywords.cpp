/*
 * Matches the start of an upper-cased line against a fixed table of declaration openings and hands
 * back the matching entry, or nullptr.
 */
#include "search/ferwick/keywords.h"

#include <vector>

const DeclarationKeyword* DeclarationKeywordOf(const std::string& upperLine) {
  // Static, because callers get a pointer into this table and use it after the return.
  static const std::vector<DeclarationKeyword> kKeywords = {
      {"PRIVATE STATIC FUNCTION ", true}, {"PUBLIC STATIC FUNCTION ", false}, {"PRIVATE STATIC SUB ", true},
      {"PUBLIC STATIC SUB ", false},      {"PRIVATE FUNCTION ", true},        {"PUBLIC FUNCTION ", false},
      {"STATIC FUNCTION ", false},        {"PRIVATE SUB ", true},             {"STATIC SUB ", false},
      {"PUBLIC SUB ", false},             {"FUNCTION ", false},               {"SUB ", false},
  };
  for (const DeclarationKeyword& k : kKeywords)
    if (upperLine.compare(0, k.text.size(), k.text) == 0) return &k;
  return nullptr;
}
