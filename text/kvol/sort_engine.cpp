#include "text/kvol/sort_engine.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "platform/memory.h"
#include "shared/fileopen.h"
#include "shared/result.h"

namespace kvol {

namespace {

// Entry e (1-based) of an index of 3-byte numbers, least significant byte first.
int32_t EntryAt(const std::string& index, int32_t entry) {
  const auto* p = reinterpret_cast<const unsigned char*>(index.data()) + 3 * (entry - 1);
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
}

void SetEntry(std::string& index, int32_t entry, int32_t value) {
  char* p = index.data() + 3 * (entry - 1);
  p[0] = static_cast<char>(value & 0xFF);
  p[1] = static_cast<char>((value >> 8) & 0xFF);
  p[2] = static_cast<char>((value >> 16) & 0xFF);
}

SortError OpenError() { return LastFileSortError(SortError::FileAccess); }

// The key number at a merge position: a byte position of the index in memory, or a
// 3-byte record of the index file.
int32_t IndexEntryAt(const SortState& state, SortBuffers& buffers, int32_t position) {
  if (state.indexInMemory) return EntryAt(buffers.indexBuffer, (position - 1) / 3 + 1);
  GetRecord(state.indexFileNo, 3, position, buffers.indexBuffer);
  return EntryAt(buffers.indexBuffer, 1);
}

// The merge position of global index entry e.
int32_t IndexPosition(const SortState& state, int32_t entry) {
  return state.indexInMemory ? 3 * (entry - 1) + 1 : entry;
}

void ReadKey(const SortState& state, SortBuffers& buffers, int32_t keyNumber) {
  buffers.key.resize(static_cast<std::size_t>(state.keyLen));
  GetRecord(state.keyFileNo, state.keyLen, keyNumber, buffers.key);
}

// Asks for the memory under key `keyNumber` of the key file ahead of its reading, where
// the file is held in memory: the keys of a run are read in key order, from anywhere in
// its block.
void PrefetchKey(const SortState& state, int32_t keyNumber) {
  const int64_t position = static_cast<int64_t>(keyNumber - 1) * state.keyLen + 1;
  const std::string_view head = plat::PeekBlock(state.keyFileNo, static_cast<int32_t>(position), 1);
  if (!head.empty()) __builtin_prefetch(head.data());
}

SortError SetUp(SortState& state, SortBuffers& buffers, const KeyDescription& description) {
  state.phase = -1;
  state.direction = description.direction[0] < 0 ? -1 : 1;
  // Another sort in this folder uses the same names: it ends before this one touches them.
  // The work files go however the run ends (an error, Esc, Ctrl-C, a signal).
  TakeWorkFile(state.keyFileNo, kKeyFileName);
  TakeWorkFile(state.indexFileNo, kIndexFileName);
  if (!plat::Open(state.keyFileNo, kKeyFileName, plat::OpenMode::Binary)) return OpenError();
  if (!plat::Open(state.indexFileNo, kIndexFileName, plat::OpenMode::Binary)) return OpenError();

  int32_t avail = AvailableMemory(kMemoryReserve, kRunMemoryCap);
  int32_t capacity = avail / (state.keyLen + 6);
  capacity = std::min(capacity, kMaxStringBytes / state.keyLen);
  if (capacity < 1) return SortError::OutOfMemory;
  state.runCapacity = static_cast<int16_t>(capacity);
  buffers.keyBlock.assign(static_cast<std::size_t>(capacity * state.keyLen), ' ');
  buffers.runIndex.assign(static_cast<std::size_t>(3 * capacity + 3), ' ');
  state.nextKey = 1;
  state.fill = 1;
  state.slot = 1;
  return SortError::None;
}

SortError Insert(SortState& state, SortBuffers& buffers) {
  if (state.fill > state.runCapacity) {
    // The merge table holds kMaxRuns runs: a key that would open one more run ends the
    // sort now rather than after every key has been written to the work files.
    if (state.runCount >= kMaxRuns - 1) return SortError::TooManyRuns;
    if (state.runCount == 0) {
      state.runSize = static_cast<int16_t>(state.fill - 1);
      state.indexRecLen = static_cast<int16_t>(3 * state.fill - 3);
    }
    if (SortError e = FlushRun(state, buffers); e != SortError::None) return e;
    state.baseKey = state.nextKey - 1;
    state.fill = 1;
    state.slot = 1;
  }
  InsertKeySorted(state, buffers);
  ++state.nextKey;
  ++state.fill;
  state.slot = state.fill;
  return SortError::None;
}

void EndSort(SortState& state, SortBuffers& buffers) {
  // The names go free now: another sort in this folder need not wait while this run
  // writes and shows its result.
  DeleteWorkFile(state.keyFileNo, kKeyFileName);
  DeleteWorkFile(state.indexFileNo, kIndexFileName);
  buffers.keyBlock.clear();
  buffers.runIndex.clear();
  buffers.indexBuffer.clear();
  buffers.key.clear();
}

// Puts everything written to the work files on disk before the merge reads it back, so a
// write that fails late (a full disk) ends the sort here.
SortError SettleWorkFiles(const SortState& state) {
  const bool keysWritten = plat::Close(state.keyFileNo);
  const bool indexWritten = plat::Close(state.indexFileNo);
  if (!keysWritten || !indexWritten) return LastFileSortError(SortError::DiskFull);
  if (!plat::Open(state.keyFileNo, kKeyFileName, plat::OpenMode::BinaryReadOnly)) return OpenError();
  if (!plat::Open(state.indexFileNo, kIndexFileName, plat::OpenMode::BinaryReadOnly)) return OpenError();
  return SortError::None;
}

SortError RetrievalSetUp(SortState& state, SortBuffers& buffers) {
  state.phase = -2;
  state.totalKeys = state.nextKey - 1;
  state.lastRunCount = static_cast<int16_t>(state.fill - 1);
  state.headPos = 1;
  if (state.runCount > 0) {
    if (SortError e = FlushRun(state, buffers); e != SortError::None) return e;
    if (state.runCount > kMaxRuns) return SortError::TooManyRuns;
    buffers.keyBlock.assign(static_cast<std::size_t>(state.runCount * state.keyLen), ' ');
    buffers.runIndex.assign(static_cast<std::size_t>(3 * state.runCount + 3), ' ');
    // The heads are kept by run number: slot r of the key block holds run r's head.
    state.baseKey = 0;
  } else {
    state.keysLeft = static_cast<int16_t>(state.totalKeys);
    state.runCapacity = static_cast<int16_t>(state.totalKeys);
    state.indexRecLen = static_cast<int16_t>(3 * state.totalKeys);
    if (SortError e = FlushRun(state, buffers); e != SortError::None) return e;
    buffers.keyBlock.clear();
    buffers.runIndex.clear();
    state.runCount = 0;
  }
  if (SortError e = SettleWorkFiles(state); e != SortError::None) return e;

  int32_t inUse = static_cast<int32_t>(buffers.keyBlock.size() + buffers.runIndex.size());
  int32_t avail = AvailableMemory(kMemoryReserve, kMaxStringBytes, inUse);
  int32_t indexBytes = 3 * state.totalKeys;
  state.indexInMemory = (indexBytes <= kMaxStringBytes && indexBytes <= avail) ? -1 : 0;
  if (state.indexInMemory) {
    state.indexRecLen = static_cast<int16_t>(indexBytes);
    buffers.indexBuffer.assign(static_cast<std::size_t>(indexBytes), ' ');
    GetRecord(state.indexFileNo, indexBytes, 1, buffers.indexBuffer);
  } else {
    state.indexRecLen = 3;
    buffers.indexBuffer.assign(3, ' ');
  }

  if (state.runCount > 0) {
    for (int16_t r = 1; r <= state.runCount; ++r) {
      int32_t first = (r - 1) * static_cast<int32_t>(state.runSize) + 1;
      int32_t count = r == state.runCount ? state.lastRunCount : state.runSize;
      int32_t from = IndexPosition(state, first);
      int32_t to = IndexPosition(state, first + count - 1);
      if (state.direction < 0) std::swap(from, to);
      buffers.mergeRange[0][r - 1] = from;
      buffers.mergeRange[1][r - 1] = to;
      state.fill = r;
      state.slot = r;
      ReadKey(state, buffers, IndexEntryAt(state, buffers, from));
      InsertKeySorted(state, buffers);
    }
    state.fill = state.runCount;
    if (state.direction < 0) state.headPos = state.fill;
  } else if (state.direction < 0) {
    state.headPos = state.keysLeft;
  }
  return SortError::None;
}

void RetrieveFromRuns(SortState& state, SortBuffers& buffers) {
  if (state.fill == 0) {
    EndSort(state, buffers);
    return;
  }
  int32_t r = EntryAt(buffers.runIndex, state.headPos);
  state.slot = static_cast<int16_t>(r);
  int32_t& at = buffers.mergeRange[0][r - 1];
  state.nextKey = IndexEntryAt(state, buffers, at);
  // The key handed out is run r's head, which slot r of the key block holds until the
  // run's next key replaces it below.
  const std::size_t headOffset = static_cast<std::size_t>((r - 1) * state.keyLen);
  std::string out = buffers.keyBlock.substr(headOffset, static_cast<std::size_t>(state.keyLen));

  if (state.direction > 0) {
    char* index = buffers.runIndex.data();
    std::memmove(index, index + 3, static_cast<std::size_t>(3 * (state.fill - 1)));
  }
  if (at == buffers.mergeRange[1][r - 1]) {
    --state.fill;
    if (state.direction < 0) state.headPos = state.fill;
  } else {
    const int32_t step = state.indexInMemory ? 3 * state.direction : state.direction;
    at += step;
    ReadKey(state, buffers, IndexEntryAt(state, buffers, at));
    // The run's next key is read when this one is handed out, many keys from now.
    if (at != buffers.mergeRange[1][r - 1]) PrefetchKey(state, IndexEntryAt(state, buffers, at + step));
    InsertKeySorted(state, buffers);
  }
  buffers.key = std::move(out);
}

void RetrieveFromSingleRun(SortState& state, SortBuffers& buffers) {
  if (state.keysLeft == 0) {
    EndSort(state, buffers);
    return;
  }
  ReadKey(state, buffers, IndexEntryAt(state, buffers, IndexPosition(state, state.headPos)));
  state.headPos = static_cast<int16_t>(state.headPos + state.direction);
  --state.keysLeft;
}

}  // namespace

const char* SortErrorText(SortError error) {
  switch (error) {
    case SortError::None: return "";
    case SortError::DiskFull: return "Disk full";
    case SortError::PermissionDenied: return "Permission denied";
    case SortError::FileAccess: return kResultAccessError;
    case SortError::OutOfMemory: return "Out of memory";
    case SortError::TooManyRuns: return "Subscript out of range";
  }
  return "";
}

SortError LastFileSortError(SortError otherwise) {
  return plat::LastFileError() == plat::FileError::Denied ? SortError::PermissionDenied : otherwise;
}

SortError SortEngine(SortState& state, SortBuffers& buffers, const KeyDescription& description) {
  if (state.mode == 0) {
    if (state.phase == 0) {
      if (SortError e = SetUp(state, buffers, description); e != SortError::None) return e;
    }
    return Insert(state, buffers);
  }
  if (state.phase == 0) {
    // Nothing was inserted: no run and no key to hand out.
    EndSort(state, buffers);
    return SortError::None;
  }
  if (state.phase == -1) {
    if (SortError e = RetrievalSetUp(state, buffers); e != SortError::None) return e;
  }
  if (state.runCount > 0)
    RetrieveFromRuns(state, buffers);
  else
    RetrieveFromSingleRun(state, buffers);
  return SortError::None;
}

void InsertKeySorted(SortState& state, SortBuffers& buffers) {
  const std::size_t keyLen = static_cast<std::size_t>(state.keyLen);
  buffers.key.resize(keyLen, ' ');
  const char* keyBlock = buffers.keyBlock.data();
  int32_t lo = 0, hi = state.fill;
  while (hi - lo > 1) {
    int32_t mid = lo + (hi - lo) / 2;
    int32_t slotOfMid = EntryAt(buffers.runIndex, mid) - state.baseKey;
    const char* stored = keyBlock + static_cast<std::size_t>(slotOfMid - 1) * keyLen;
    if (std::memcmp(stored, buffers.key.data(), keyLen) >= 0)
      hi = mid;
    else
      lo = mid;
  }
  std::memcpy(buffers.keyBlock.data() + static_cast<std::size_t>(state.slot - 1) * keyLen,
              buffers.key.data(), keyLen);
  char* index = buffers.runIndex.data();
  std::memmove(index + 3 * hi, index + 3 * (hi - 1), static_cast<std::size_t>(3 * (state.fill - hi)));
  SetEntry(buffers.runIndex, hi, state.baseKey + state.slot);
}

SortError FlushRun(SortState& state, SortBuffers& buffers) {
  ++state.runCount;
  std::string_view index(buffers.runIndex);
  SortError e = PutRecord(state.indexFileNo, state.indexRecLen, state.runCount,
                          index.substr(0, static_cast<std::size_t>(state.indexRecLen)));
  if (e != SortError::None) return e;
  int32_t blockLength = static_cast<int32_t>(state.runCapacity) * state.keyLen;
  int32_t block = plat::FileLength(state.keyFileNo) / blockLength + 1;
  return PutRecord(state.keyFileNo, blockLength, static_cast<int16_t>(block), buffers.keyBlock);
}

int32_t AvailableMemory(int16_t reserve, int32_t cap, int32_t inUse) {
  const int64_t avail = plat::MemoryLeft(inUse, reserve);
  return static_cast<int32_t>(std::clamp<int64_t>(avail, INT32_MIN, cap));
}

void GetRecord(int fileNo, int32_t recordLength, int32_t n, std::string& buffer) {
  int64_t position = static_cast<int64_t>(n - 1) * recordLength + 1;
  plat::ReadBlockInto(fileNo, static_cast<int32_t>(position), buffer.data(), static_cast<int32_t>(buffer.size()));
}

SortError PutRecord(int fileNo, int32_t recordLength, int16_t n, std::string_view buffer) {
  int64_t position = static_cast<int64_t>(n - 1) * recordLength + 1;
  if (plat::WriteBlock(fileNo, static_cast<int32_t>(position), buffer)) return SortError::None;
  return LastFileSortError(SortError::DiskFull);
}

}  // namespace kvol
