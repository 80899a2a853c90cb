// The free-memory budget.
#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/settings.h"

namespace plat {

long FreeMemory() { return std::clamp(SettingNumber("DOS_FREEMEM", 614400), 0L, kMostFreeMemory); }

int64_t MemoryLeft(int64_t inUse, int64_t reserve) { return static_cast<int64_t>(FreeMemory()) - inUse - reserve; }

bool RoomForChunks(int64_t inUse, int parts, int64_t leastChunk) {
  const int64_t room = MemoryLeft(inUse);
  // With 614400 bytes free and 400000 in use, 214400 remain, so four parts give chunks of 53600
  // bytes.
  return room > inUse || room / parts >= leastChunk;
}

bool ReserveMemory(int64_t bytes) {
  const int64_t left = MemoryLeft(bytes);
  // A negative count would raise the budget instead of lowering it.
  if (bytes < 0 || left < 0) return false;
  // FreeMemory reads the setting afresh on each call, so successive reservations add up.
  return setenv("DOS_FREEMEM", std::to_string(left).c_str(), 1) == 0;
}

}  // namespace plat
