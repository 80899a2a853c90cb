#pragma once
// A cipher run never changes its file in place: the first pass reads the file and writes
// a work copy beside it, the later passes work on the copy, and the copy takes the file's
// place in one step only when every pass is complete. Until then the file stays as it was.
#include <cstdint>
#include <string>

#include "cipher/passes.h"

/// The work copy of one run on one file of the current directory.
class WorkCopy {
 public:
  /// `fileNo` is open on `name` (`length` bytes) for reading.
  WorkCopy(int fileNo, std::string name, int32_t length);
  WorkCopy(const WorkCopy&) = delete;
  WorkCopy& operator=(const WorkCopy&) = delete;
  /// Removes a work copy that did not take the file's place.
  ~WorkCopy();

  /// The files of the next pass: the first reads the file and writes a new work copy,
  /// the others read and write the work copy. False when the copy cannot be made.
  bool NextPass(PassFiles& files);
  /// Puts the work copy in the file's place, with the file's permissions and DOS
  /// attributes, and closes both. False when it could not; the file is then as it was
  /// and the work copy is gone.
  bool Replace();
  /// Drops the work copy; the file stays as it was.
  void Abandon();

 private:
  int fileNo_;
  std::string name_;
  int32_t length_;
  int work_ = 0;          // the work copy's file number, 0 before the first pass
  std::string workName_;  // its name beside the file
};
