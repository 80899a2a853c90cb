#pragma once
// What a fuzz harness is made of: the one entry every harness defines, the check that ends
// a run on a broken property, and a reader that takes an input apart into the parts the
// harness needs (option bytes, texts between NUL bytes).
//
// Every harness builds twice over: with the seeded random driver (driver.cpp), run by CTest
// over its fixed corpus and a number of random changes of it, and, with clang and
// SUITE_LIBFUZZER, as a libFuzzer program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The harness: checks every property of one input; a broken one ends the run by FUZZ_CHECK.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace suite_fuzz {

/// Reports the property `what` (at file:line) as broken and aborts; the driver then shows
/// the input.
[[noreturn]] void Fail(const char* what, const char* file, int line);

/// An input taken apart from its start.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
  /// The next byte (0 when none is left).
  uint8_t Byte();
  /// A number from `least` to `most` made from the next byte.
  int Pick(int least, int most) { return least + Byte() % (most - least + 1); }
  /// The bytes up to the next NUL (which is passed over), or the rest.
  std::string Part();
  /// Everything not taken yet.
  std::string Rest();

 private:
  std::string_view rest_;
};

/// A new empty folder in the temporary directory, made the current folder and known by its
/// real path; removed with the object (a harness keeps one for its whole run).
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  /// The folder's Linux path.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace suite_fuzz

/// Ends the run with the input shown when `condition` does not hold.
#define FUZZ_CHECK(condition)                                                 \
  do {                                                                        \
    if (!(condition)) ::suite_fuzz::Fail(#condition, __FILE__, __LINE__);     \
  } while (false)
