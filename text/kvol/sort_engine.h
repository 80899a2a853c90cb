#pragma once
// The external merge sort engine of the sorter: fixed-length keys are inserted one at a
// time, sorted in memory in runs, each full run written to two work files in the current
// directory, and handed back one at a time in ascending or descending byte order by
// merging the runs.
//
// A key is a string of bytes compared as unsigned values; all keys of one sort have the
// same length. Keys and runs are numbered from 1 and stored as 3-byte numbers, least
// significant byte first.
//
// Work files: "sortdata.sdx" (the keys, one block of runCapacity * keyLen bytes per run)
// and "sortdata.ndx" (the index: per run the numbers of its keys in ascending key order).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvol {

/// Name of the key work file.
inline constexpr const char* kKeyFileName = "sortdata.sdx";
/// Name of the index work file.
inline constexpr const char* kIndexFileName = "sortdata.ndx";
/// Longest string the engine keeps in memory (key block, index).
constexpr int32_t kMaxStringBytes = 32640;
/// Cap on the memory one run may take.
constexpr int32_t kRunMemoryCap = 195840;
/// Memory left free beside the engine's buffers.
constexpr int16_t kMemoryReserve = 4096;
/// Runs the merge table can hold.
constexpr int kMaxRuns = 701;

/// Why a sort could not go on; each has the standard text of its error.
enum class SortError { None, DiskFull, PermissionDenied, FileAccess, OutOfMemory, TooManyRuns };

/// The standard text of an error ("Disk full", "Subscript out of range", ...).
const char* SortErrorText(SortError error);

/// The error of the last failed file operation: PermissionDenied when it was refused,
/// `otherwise` for any other cause.
SortError LastFileSortError(SortError otherwise);

/// The engine's record. The caller sets keyFileNo, indexFileNo, keyLen and mode before the
/// first call, leaves the rest 0 and passes it on every call.
struct SortState {
  int16_t headPos = 0;        ///< retrieval: entry to hand out next (single run / heads index)
  int16_t keysLeft = 0;       ///< retrieval from a single run: keys not yet handed out
  int16_t slot = 0;           ///< key block slot that receives the key being inserted
  int16_t runSize = 0;        ///< keys in each written run
  int16_t phase = 0;          ///< 0 before the first key, -1 collecting, -2 retrieving
  int16_t indexInMemory = 0;  ///< -1 when the whole index is held in memory for retrieval
  int16_t indexFileNo = 0;    ///< file number of the index work file
  int16_t indexRecLen = 0;    ///< record length used with the index file
  int16_t runCount = 0;       ///< runs written to the work files
  int32_t baseKey = 0;        ///< keys inserted before the current run; 0 during the merge
  int16_t mode = 0;           ///< 0 inserts the key, any other value returns the next key
  int16_t fill = 0;           ///< collecting: keys in the run + 1; merging: runs with a head
  int16_t runCapacity = 0;    ///< keys one run can hold
  int32_t nextKey = 0;        ///< number of the next inserted key; merging: key handed out
  int32_t totalKeys = 0;      ///< keys inserted, fixed at the retrieval set-up
  int16_t keyFileNo = 0;      ///< file number of the key work file
  int16_t keyLen = 0;         ///< key length in bytes
  int16_t direction = 0;      ///< 1 ascending, -1 descending
  int16_t lastRunCount = 0;   ///< keys in the last run, fixed at the retrieval set-up
};

/// The description of the key fields: entry 0 holds start 1, the key length and the
/// direction (1 or -1). The engine reads only the direction of entry 0 and compares whole
/// keys.
struct KeyDescription {
  std::array<int16_t, 11> start{};
  std::array<int16_t, 11> length{};
  std::array<int16_t, 11> direction{};
};

/// The buffers that the caller keeps beside the SortState, empty at the start.
struct SortBuffers {
  /// Collecting: the keys of the current run by slot; merging: the head key of each run.
  std::string keyBlock;
  /// 3-byte numbers in ascending order of the keys they denote: key numbers of the
  /// current run while collecting, run numbers ordered by their head keys while merging.
  std::string runIndex;
  /// Retrieval: the whole index file, or one 3-byte entry.
  std::string indexBuffer;
  /// Insertion: the key to insert; retrieval: the next key, empty when none is left.
  std::string key;
  /// Per run r: [0][r - 1] the position of its next index entry, [1][r - 1] that of its
  /// last (bytes of indexBuffer when in memory, 3-byte records of the index file otherwise).
  std::array<std::array<int32_t, kMaxRuns>, 2> mergeRange{};
};

/// With mode 0 inserts buffers.key; otherwise places the next key in buffers.key, or the
/// empty string when every key has been handed out (the work files are then deleted).
SortError SortEngine(SortState& state, SortBuffers& buffers, const KeyDescription& description);

/// Stores buffers.key in slot `slot` of the key block and enters baseKey + slot into the
/// run index before the first entry whose key is greater than or equal to it; `fill` is
/// the number of entries including the new one.
void InsertKeySorted(SortState& state, SortBuffers& buffers);

/// Writes the current run: the first indexRecLen bytes of the run index as record
/// runCount + 1 of the index file and the whole key block after the key file's last block.
SortError FlushRun(SortState& state, SortBuffers& buffers);

/// The free memory (the platform's free memory less `inUse` bytes already taken) less
/// `reserve`, but at most `cap`.
int32_t AvailableMemory(int16_t reserve, int32_t cap, int32_t inUse = 0);

/// Reads buffer.size() bytes from byte position (n - 1) * recordLength + 1 of a file.
void GetRecord(int fileNo, int32_t recordLength, int32_t n, std::string& buffer);

/// Writes the whole buffer at byte position (n - 1) * recordLength + 1 of a file.
SortError PutRecord(int fileNo, int32_t recordLength, int16_t n, std::string_view buffer);

}  // namespace kvol
