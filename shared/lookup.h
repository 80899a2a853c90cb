#pragma once
// Binary search for a key in a sorted string array or in a sorted file of fixed-length
// records. Both find the first entry whose field equals the key, compared as bytes (a
// string that begins a longer one comes first); without case-sensitive, field and key are
// compared upper-cased (a to z only).
#include <cstdint>
#include <string>
#include <vector>

/// The index of the first element of a(low..high) whose field (length characters from the
/// 1-based column) equals key, or -1. The array must be sorted by that field. An empty
/// range, or the part of the range outside the array, is never read.
int16_t FindInSortedArray(const std::vector<std::string>& a, const std::string& key, int16_t low,
                          int16_t high, int16_t column, int16_t length, bool caseSensitive);

/// The 1-based position of the first record, from position first to position last, whose
/// field (key's length from the 1-based column) equals key, or -1. File fileNo is open for
/// block access and holds records of record.size() bytes sorted by that field; record is
/// the read buffer and is left holding the last record read. A last position that does not
/// fall on a record boundary counts down to the record before it; an empty range, an empty
/// record or a first position below 1 reads nothing and gives -1.
int32_t FindInSortedFile(std::string& record, const std::string& key, int32_t first, int32_t last,
                         int16_t column, int16_t fileNo, bool caseSensitive);
