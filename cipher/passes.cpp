#include "cipher/passes.h"

#include <algorithm>
#include <vector>

#include "cipher/console.h"
#include "cipher/generator.h"
#include "cipher/index_sort.h"

void PassProgress::Block(int32_t position, int32_t length) {
  if (length <= kCipherBlock) return;
  const int32_t percent = position / (length / 100);
  if (percent == shown_) return;
  shown_ = percent;
  show_("    ", column_);
  show_(std::to_string(percent) + "%", column_);
}

int32_t ShrinkLastBlock(int32_t fileLength, int32_t position, int16_t blockSize) {
  return position + blockSize >= fileLength ? fileLength - position : blockSize;
}

namespace {

// The generator's state returns after 2^20 steps, eight to a byte, so a key's masks
// repeat every 2^17 bytes: they are made once per pass.
constexpr int32_t kMaskPeriod = kRandomModulus / 8;

std::vector<uint8_t> MaskTable(int32_t state) {
  std::vector<uint8_t> masks(kMaskPeriod);
  for (auto& m : masks) {
    int bits = 0;
    for (int b = 0; b < 8; ++b) {
      NextRandom20(state);
      bits |= BitFromState(state) << b;
    }
    m = static_cast<uint8_t>(bits);
  }
  return masks;
}

}  // namespace

PassResult XorLayer(int16_t blockSize, const PassFiles& files, int32_t state, PassProgress& progress) {
  const std::vector<uint8_t> masks = MaskTable(state);
  // Blocks are read and written a run at a time; the mask and the percentage stay those
  // of each block.
  const int32_t run = blockSize * 32;
  std::vector<char> buffer(static_cast<std::size_t>(run));
  progress.Restart();
  for (int32_t start = 0; start < files.length; start += run) {
    const int32_t count = std::min(run, files.length - start);
    if (!console::ReadBlockAt(buffer.data(), start, count, files.in)) return PassResult::ReadFailed;
    for (int32_t pos = start; pos < start + count; pos += blockSize) progress.Block(pos, files.length);
    for (int32_t i = 0; i < count; ++i)
      buffer[static_cast<std::size_t>(i)] ^= static_cast<char>(masks[static_cast<std::size_t>((start + i) % kMaskPeriod)]);
    if (!console::WriteBlockAt(buffer.data(), start, count, files.out)) return PassResult::WriteFailed;
  }
  return PassResult::Ok;
}

namespace {

// The work of one permutation layer: the draws of a chunk, their order and its bits.
struct ChunkWork {
  std::vector<int16_t> idx = std::vector<int16_t>(kMaxChunkBits);
  std::vector<int32_t> keys = std::vector<int32_t>(kMaxChunkBits);
  DrawSortWork sortWork;
  std::vector<uint8_t> bits = std::vector<uint8_t>(kMaxChunkBits);
};

int BitAt(const std::string& block, int32_t n) { return (static_cast<uint8_t>(block[static_cast<std::size_t>(n >> 3)]) >> (n & 7)) & 1; }

void PutBit(std::string& block, int32_t n, int bit) {
  char& byte = block[static_cast<std::size_t>(n >> 3)];
  const char mask = static_cast<char>(1 << (n & 7));
  byte = static_cast<char>(bit ? (byte | mask) : (byte & ~mask));
}

// Draws k keys, orders them and moves the chunk's bits from the bit offset on.
void PermuteChunk(std::string& block, int32_t bitOffset, int k, int direction, int32_t& state, ChunkWork& w) {
  for (int i = 0; i < k; ++i) {
    NextRandom20(state);
    w.keys[static_cast<std::size_t>(i)] = state;
  }
  SortDistinctDraws(w.idx, w.keys, w.sortWork, static_cast<int16_t>(k - 1));
  for (int i = 0; i < k; ++i) w.bits[static_cast<std::size_t>(i)] = static_cast<uint8_t>(BitAt(block, bitOffset + i));
  for (int i = 0; i < k; ++i) {
    const int j = w.idx[static_cast<std::size_t>(i)];
    if (direction == 1)
      PutBit(block, bitOffset + i, w.bits[static_cast<std::size_t>(j)]);
    else
      PutBit(block, bitOffset + j, w.bits[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

PassResult PermuteBitLayer(int16_t blockSize, const PassFiles& files, int direction, int32_t state,
                     PassProgress& progress) {
  ChunkWork work;
  std::string block;
  int32_t pos = 0;
  int32_t bitOffset = 0;
  // Bytes at the front of block that the block before left (from pos on): they are taken
  // over as that block changed them, never read again.
  int32_t carried = 0;
  progress.Restart();
  while (pos < files.length) {
    progress.Block(pos, files.length);
    const int32_t c = ShrinkLastBlock(files.length, pos, blockSize);
    const bool last = pos + c >= files.length;
    block.resize(static_cast<std::size_t>(c));
    if (c > carried && !console::ReadBlockAt(block.data() + carried, pos + carried, c - carried, files.in)) return PassResult::ReadFailed;
    const int32_t e = 8 * c;
    for (;;) {
      NextRandom20(state);
      int k = ChunkSize(state);
      if (bitOffset + k > e) {
        if (last) {
          k = e - bitOffset;
        } else {
          // The bytes before the chunk's first bit are finished; the rest goes on in the
          // next block.
          const int32_t done = bitOffset / 8;
          if (!console::WriteBlockAt(block.data(), pos, done, files.out)) return PassResult::WriteFailed;
          block.erase(0, static_cast<std::size_t>(done));
          carried = c - done;
          pos += done;
          bitOffset %= 8;
          break;
        }
      }
      PermuteChunk(block, bitOffset, k, direction, state, work);
      bitOffset += k;
      if (bitOffset == e) {
        if (!console::WriteBlockAt(block.data(), pos, c, files.out)) return PassResult::WriteFailed;
        bitOffset = 0;
        pos += c;
        carried = 0;
        break;
      }
    }
  }
  return PassResult::Ok;
}
