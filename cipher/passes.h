#pragma once
// The passes of the cipher tools over one file: the XOR layer (the bit mask of the layered
// cipher is the same transformation) and the bit-permutation layer. A pass reads each
// block from one file number and writes it to another (or the same); every pass starts
// with blocks of 2048 bytes, the last one shorter.
#include <cstdint>
#include <functional>
#include <string>

/// The block of the cipher tools' files.
inline constexpr int16_t kCipherBlock = 2048;

/// The files of one pass: blocks are read from `in` and written to `out` at the same
/// positions; `length` is the file's length.
struct PassFiles {
  int in = 0;
  int out = 0;
  int32_t length = 0;
};

/// Writes a text on row 5 at a 1-based screen column without clearing the screen.
using ShowBehind = std::function<void(const std::string& text, int column)>;

/// The percentage a pass shows before each block of a file longer than one block: four
/// blanks, then the block's position \ (length \ 100) and "%", on row 5 at `column`.
class PassProgress {
 public:
  PassProgress(ShowBehind show, int column) : show_(std::move(show)), column_(column) {}
  /// Starts a pass: the next block shows its percentage again.
  void Restart() { shown_ = -1; }
  /// Shows the percentage for the block at 0-based position of a file of length bytes.
  /// Writing the same percentage again would change no cell, so it is written once.
  void Block(int32_t position, int32_t length);

 private:
  ShowBehind show_;
  int column_;
  int32_t shown_ = -1;
};

/// How a pass ended.
enum class PassResult { Ok, ReadFailed, WriteFailed };

/// XORs every byte of the file with a mask of eight generator bits from state, bit 0 first,
/// each bit from one NextRandom20 step by BitFromState.
PassResult XorLayer(int16_t blockSize, const PassFiles& files, int32_t state, PassProgress& progress);

/// The bit mask of the layered cipher: the XOR layer, bit by bit.
inline PassResult ApplyBitmask(int16_t blockSize, const PassFiles& files, int32_t state, PassProgress& progress) {
  return XorLayer(blockSize, files, state, progress);
}

/// One permutation layer: the bits of each block are cut into chunks of ChunkSize bits and
/// each chunk's bits are put into the order of their draws (direction 1), or back
/// (direction 0). A chunk that does not fit ends the block, and the next block starts at
/// the byte that holds the chunk's first bit.
PassResult PermuteBitLayer(int16_t blockSize, const PassFiles& files, int direction, int32_t state,
                           PassProgress& progress);

/// The size of the block at position: blockSize, or what is left of the file when that
/// is no more (the last block). The caller's block size is not changed.
int32_t ShrinkLastBlock(int32_t fileLength, int32_t position, int16_t blockSize);
