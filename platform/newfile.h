#pragma once
// A new file that takes its name only when it is complete: the one way a result is written.
//
// The bytes go to a file without a name (or, where the file system cannot make one, a
// hidden temporary beside the target); only Publish gives it the target's name, in one
// step that replaces whatever stood there. So a reader never sees half a result, an error
// or a signal leaves the old file as it was, and an existing link under the target's name
// is replaced rather than written through: the file it points to is never touched.
// Linux paths; the DOS-path services in files.h are built on it.
#include <sys/types.h>

#include <string>

#include "platform/files.h"

namespace plat {

/// Whether an existing file may be replaced by a new result: None when `hostPath` is
/// missing or a plain file (or a link) that may be replaced; Denied when it is marked
/// read-only (the owner may not write it, whoever runs the tool) or is a file this
/// program has open (its own input); IsDirectory for a directory.
FileError CheckReplaceable(const std::string& hostPath);

/// One new file under construction. Moved, never copied; one that was not published is
/// removed when it is dropped, and when the program is stopped by a signal.
class NewFile {
 public:
  NewFile() = default;
  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&& other) noexcept;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  /// Starts a new file for `hostPath` (which need not exist) with permissions `mode`
  /// (-1: those of the file it will replace, else read-write for all less the umask).
  /// False, with LastFileError set, when the target may not be replaced (CheckReplaceable)
  /// or nothing can be created in its folder.
  bool Create(const std::string& hostPath, int mode = -1);
  /// The descriptor to write (and read) the new file through; -1 when there is none.
  int Fd() const { return fd_; }
  /// Whether Create succeeded and the file is not closed yet.
  bool IsOpen() const { return fd_ >= 0; }
  /// Whether the file already has its name (Publish succeeded).
  bool Published() const { return published_; }
  /// Gives the file the target's name, replacing what stood there in one step; the
  /// descriptor stays open for more writes. False, with LastFileError set, when it could
  /// not (the file is then still nameless).
  bool Publish();
  /// Closes the descriptor; false when the system reports that written data were lost.
  bool Close();
  /// Closes and removes the file unless it was published.
  void Discard();

 private:
  int fd_ = -1;
  std::string target_;
  std::string temp_;   // the hidden name while there is one
  int slot_ = -1;      // the temporary's place in the list removed on a signal
  bool published_ = false;
};

}  // namespace plat
