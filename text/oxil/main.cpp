// oxil - add up the values of all bytes of a file.
//
// Usage:  OXIL  filename
//
// The sum is kept in 32 bits and wraps around; it is shown unsigned.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "shared/message.h"
#include "shared/toolframe.h"

namespace {

constexpr int32_t kBlock = 32766;

// The sum of n bytes, 16 at a time where the processor can; the caller keeps it in 32 bits.
uint64_t SumBytes(const unsigned char* p, std::size_t n) {
  uint64_t total = 0;
  std::size_t i = 0;
#ifdef __SSE2__
  __m128i sums = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16)
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), _mm_setzero_si128()));
  total = static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) + static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
  for (; i < n; ++i) total += p[i];
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  SetMessagePlace({.column = 5, .parkRow = 25, .parkColumn = 80});
  if (cmd.empty()) EndWithMessage("Usage:  OXIL  filename");

  // The file name is the only word; any other reads as part of a bad name.
  const ToolCommand command = SplitToolCommand(cmd);
  if (command.count > 0) StopWithError(message::kInvalidFilename);
  CheckFileName(command);
  constexpr int16_t input = 1;
  const int32_t length = OpenInputOrStop(input, command.fileSpec, InputMode::Blocks);
  Say(message::kPleaseStandby);

  const int32_t block = std::max<int32_t>(1, std::min<int64_t>({kBlock, plat::MemoryLeft(0, 4096), length}));
  std::vector<char> buffer(static_cast<std::size_t>(block));
  uint32_t sum = 0;
  for (int64_t position = 1; position <= length; position += block) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(block, length - position + 1));
    plat::ReadBlockInto(input, static_cast<int32_t>(position), buffer.data(), n);
    sum += static_cast<uint32_t>(SumBytes(reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<std::size_t>(n)));
  }

  EndWithMessage("Total count: " + std::to_string(sum));
}
