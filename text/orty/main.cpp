// orty - count how often each byte value occurs in a file.
//
// Usage:  ORTY  filename
//
// The table goes to "orty.asc" in the current directory, one line per byte value 0 to
// 255 (the value, the character itself above 32, the count), and is shown with "pelk".
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "shared/message.h"
#include "shared/result.h"
#include "shared/toolframe.h"

namespace {

constexpr int32_t kBlock = 32640;
const std::string kTable = "orty.asc";

// Right-aligns the decimal digits of value in `width` characters; a longer number takes
// the room it needs.
std::string RightAligned(uint32_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  return std::string(width > digits.size() ? width - digits.size() : 0, ' ') + digits;
}

// Counts the bytes of `data` into `counts`: eight bytes are loaded at once and spread over
// four tables, so that runs of one byte value do not wait on one counter.
void CountBytes(const unsigned char* data, std::size_t n, std::array<uint32_t, 256>& counts) {
  std::array<std::array<uint32_t, 256>, 4> part{};
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, data + i, sizeof eight);
    ++part[0][eight & 0xff];
    ++part[1][(eight >> 8) & 0xff];
    ++part[2][(eight >> 16) & 0xff];
    ++part[3][(eight >> 24) & 0xff];
    ++part[0][(eight >> 32) & 0xff];
    ++part[1][(eight >> 40) & 0xff];
    ++part[2][(eight >> 48) & 0xff];
    ++part[3][eight >> 56];
  }
  for (; i < n; ++i) ++part[0][data[i]];
  for (std::size_t v = 0; v < 256; ++v) counts[v] += part[0][v] + part[1][v] + part[2][v] + part[3][v];
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  SetMessagePlace({.column = 5, .parkRow = 25, .parkColumn = 80});
  if (cmd.empty()) EndWithMessage("Usage:  ORTY  filename");

  // The file name is the only word; any other reads as part of a bad name.
  const ToolCommand command = SplitToolCommand(cmd);
  if (command.count > 0) StopWithError(message::kInvalidFilename);
  CheckFileName(command);
  constexpr int16_t input = 1;
  const int32_t length = OpenInputOrStop(input, command.fileSpec, InputMode::Blocks);
  // The table must never replace the file it counts.
  CheckResultOrStop(kTable);
  Say(message::kPleaseStandby);

  const int32_t block = std::max<int32_t>(1, std::min<int64_t>({kBlock, plat::MemoryLeft(0, 4096), length}));
  std::vector<unsigned char> buffer(static_cast<std::size_t>(block));
  std::array<uint32_t, 256> counts{};
  for (int64_t position = 1; position <= length; position += block) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(block, length - position + 1));
    plat::ReadBlockInto(input, static_cast<int32_t>(position), reinterpret_cast<char*>(buffer.data()), n);
    CountBytes(buffer.data(), static_cast<std::size_t>(n), counts);
  }

  constexpr int table = 2;
  OpenResultOrStop(table, kTable);
  for (int value = 0; value < 256; ++value) {
    const std::string shown = value > 32 ? std::string(1, static_cast<char>(value)) : " ";
    if (!plat::PrintLine(table, RightAligned(static_cast<uint32_t>(value), 3) + "  " + shown + "  " +
                                    RightAligned(counts[static_cast<std::size_t>(value)], 9)))
      StopOnWriteError(kTable);
  }
  if (!plat::CloseAll()) StopOnWriteError(kTable);

  BrowseResult(kTable);
  EndWithMessage("");
}
