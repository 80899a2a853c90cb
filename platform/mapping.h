#pragma once
// A read-only view of a whole file in memory that survives the file being cut under it.
//
// Another program may shorten a file while this one reads it through the view; touching
// a page past the new end would end the program with SIGBUS. Here such a page reads as
// zeros instead and the view is marked cut, so the file services can stop the work with a
// read error rather than go on with bytes the file no longer holds.
#include <cstddef>

namespace plat::detail {

/// The first `size` bytes of a file, mapped read-only; unmapped when dropped.
class ReadOnlyMapping {
 public:
  ReadOnlyMapping() = default;
  ReadOnlyMapping(const ReadOnlyMapping&) = delete;
  ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;
  ~ReadOnlyMapping() { Reset(); }

  /// Maps the first `size` bytes of `fd`; false (and nothing mapped) where that fails or
  /// where no more views can be watched.
  bool Map(int fd, std::size_t size);
  /// Unmaps the view.
  void Reset();
  /// The bytes; nullptr when nothing is mapped.
  const char* Data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }
  /// Whether a read met a page that the file no longer holds (those read as zeros).
  bool WasCut() const;

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  int slot_ = -1;
};

/// Whether any view was cut since the last call to ClearCutViews.
bool AnyViewCut();
/// Forgets the cuts seen so far.
void ClearCutViews();

}  // namespace plat::detail
