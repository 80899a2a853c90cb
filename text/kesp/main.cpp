// kesp - set the eighth bit of evenly spaced bytes of a file until half of its bits are
// one (/p), or clear the eighth bit of every byte again (/u); in place.
//
// Usage:  KESP  filename  [/p /u]
//
// Padding refuses a file in which any byte has its eighth bit set. The totals it shows
// count in 64 bits, so files from 256 MiB on are counted right.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "shared/bits.h"
#include "shared/fileopen.h"
#include "shared/message.h"
#include "shared/toolframe.h"
#include "shared/usage.h"

namespace {

constexpr int32_t kBlock = 2048;

// What one run of BitPadFile found and did.
struct PadCount {
  int64_t onesFound = 0;  ///< one-bits in the file before padding
  int64_t bitsSet = 0;    ///< eighth bits set by padding
};

// The eighth bit of byte i of a block is bit i * 8 + 7.
int16_t EighthBit(int32_t i) { return static_cast<int16_t>(i * 8 + 7); }

// Reads the block at the 0-based start, as long as what is left of the file.
void ReadAt(int fileNo, int64_t start, int64_t length, std::string& block) {
  block.resize(static_cast<std::size_t>(std::min<int64_t>(kBlock, length - start)));
  plat::ReadBlockInto(fileNo, static_cast<int32_t>(start + 1), block.data(), static_cast<int32_t>(block.size()));
}

void WriteAt(int fileNo, int64_t start, const std::string& block, const std::string& name) {
  if (!plat::WriteBlock(fileNo, static_cast<int32_t>(start + 1), block)) StopWithError(message::ErrorWriting(name));
}

// Pads (set the eighth bit of evenly spaced bytes until half of all bits are one) or
// unpads (clears every eighth bit) the file open for block access on fileNo.
PadCount BitPadFile(int fileNo, bool pad, int64_t length, const std::string& name) {
  PadCount count;
  std::string block;
  for (int64_t start = 0; start < length; start += kBlock) {
    ReadAt(fileNo, start, length, block);
    if (!pad) {
      for (char& c : block) c = static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
      WriteAt(fileNo, start, block, name);
      continue;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(block.size()); ++i) {
      if (GetBit(block, EighthBit(i))) ShowMessage("8th bit(s) are ON - can't do bit-pad", 4, 24, 79, true, true, 1);
      count.onesFound += std::popcount(static_cast<unsigned char>(block[static_cast<std::size_t>(i)]));
    }
  }
  if (!pad) return count;

  // Half of all bits less those already one, at most one bit a byte.
  int64_t left = std::min(length * 4 - count.onesFound, length);
  if (left <= 0) return count;
  count.bitsSet = left;
  for (int64_t start = 0; start < length && left > 0; start += kBlock) {
    ReadAt(fileNo, start, length, block);
    // The spacing from the bytes and bits that remain, never 0 since left <= bytes left.
    const int64_t spacing = (length - start) / left;
    for (int64_t i = 0; i < static_cast<int64_t>(block.size()) && left > 0; i += spacing, --left)
      SetBit(block, EighthBit(static_cast<int32_t>(i)), true);
    WriteAt(fileNo, start, block, name);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cmd = TakeCommandTail(argc, argv, true, {.numberTables = true});
  if (cmd.empty()) ShowUsage(5, {"    Usage:  KESP  filename  [/p /u]"});

  const ToolCommand command = SplitToolCommand(cmd);
  CheckFileName(command);
  constexpr int file = 1;
  int16_t fileNo = file;
  std::string status = "B";
  int32_t size = 0;
  OpenNamedFile(fileNo, command.fileSpec, status, size);
  if (size == -1) StopWithError(message::kInvalidFilename);
  if (size == 0) StopWithError(message::NotFound(command.fileSpec));
  const std::string& word = command.words[0];
  if (command.count < 1 || (word != "P" && word != "U"))
    StopWithError("'P'ad or 'U'npad parameter not specified");
  // A file that cannot be written is refused before any byte changes.
  if (status != "W") StopWithError("Path/File access error");

  Say(message::kPleaseStandby);
  const bool pad = word == "P";
  const PadCount count = BitPadFile(file, pad, size, command.fileSpec);
  if (!plat::CloseAll()) StopWithError(message::ErrorWriting(command.fileSpec));
  if (!pad) ShowMessage("Bit-unpadding complete", 4, 24, 79, false, true);

  ShowMessage("Bit-padding complete", 4, 24, 79, false, false);
  plat::ShowCursor(true);
  auto number = [](int64_t n) { return (n >= 0 ? " " : "") + std::to_string(n); };
  const std::pair<int, std::string> rows[] = {{7, "Total bits in source: " + number(int64_t(size) * 8)},
                                              {9, "Total one-bits begin: " + number(count.onesFound)},
                                              {11, "Total one-bits added: " + number(count.bitsSet)}};
  for (const auto& [row, text] : rows) {
    plat::SetCursor(row, 1);
    plat::WriteTty(text);
  }
  plat::SetCursor(12, 1);
  plat::EndProgram(0);
}
