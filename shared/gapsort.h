#pragma once
// Sorting string arrays by diminishing gaps (not stable), in byte order.
#include <cstdint>
#include <string>
#include <vector>

/// Sorts a[0] to a[n - 1] ascending; n is cut to the array's size.
void GapSortStrings(std::vector<std::string>& a, int16_t n);

/// Sorts keys[0] to keys[n - 1] ascending and makes every exchange in others too, so that
/// others[i] stays with keys[i]; n is cut to the smaller array's size.
void GapSortStringPairs(std::vector<std::string>& keys, std::vector<std::string>& others, int16_t n);
