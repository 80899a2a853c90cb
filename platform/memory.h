#pragma once
// The free-memory budget: how much memory the tools may take for their buffers. The
// setting DOS_FREEMEM is read here and nowhere else; every engine asks these routines.
#include <cstdint>

namespace plat {

/// The most free memory a program can have: 640 KB, all of the memory a DOS program runs
/// in. Every buffer the tools size from the free memory stays within what a 16-bit
/// program could hold, whatever the setting says.
constexpr long kMostFreeMemory = 655360;

/// The memory left to a program: DOS_FREEMEM bytes (default 614400), never below 0 nor
/// above kMostFreeMemory.
long FreeMemory();

/// What is left of the free memory when `inUse` bytes are taken and `reserve` bytes are
/// kept back; negative when they exceed it.
int64_t MemoryLeft(int64_t inUse, int64_t reserve = 0);

/// Whether the work on a buffer of `inUse` bytes finds room beside it: work done in chunks
/// of the memory left (a `parts`-th of it, unless more than the buffer is left) needs
/// chunks of at least `leastChunk` bytes.
bool RoomForChunks(int64_t inUse, int parts, int64_t leastChunk);

/// Takes `bytes` away from the free memory of this program and of every program it starts
/// later (DOS_FREEMEM is lowered for them). Nothing is taken when the bytes exceed the free
/// memory; returns whether they were taken.
bool ReserveMemory(int64_t bytes);

}  // namespace plat
