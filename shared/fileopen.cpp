#include "shared/fileopen.h"

#include "platform/files.h"
#include "platform/stop.h"
#include "shared/message.h"
#include "shared/textcase.h"

namespace {

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Opens an existing file for block access, read-write where allowed, else read-only;
// never creates it. Returns whether it could be opened for writing.
bool OpenExisting(int no, const std::string& name, bool& writable) {
  writable = false;
  plat::Close(no);
  // Only a plain file is an input: a directory, a device or a pipe counts as missing, and
  // is never opened (a pipe would wait for a writer, the printer would start).
  if (!plat::IsPlainFile(name)) return false;
  if (plat::Open(no, name, plat::OpenMode::BinaryExisting)) {
    writable = true;
    return true;
  }
  // 32-bit positions cannot address a file of 2 GiB or more: say so rather than
  // treating it as missing.
  auto stopWhenTooLarge = [&] {
    if (plat::LastFileError() == plat::FileError::TooLarge)
      StopWithError(plat::FileErrorText(plat::FileError::TooLarge) + ": " + name);
  };
  stopWhenTooLarge();
  if (plat::Open(no, name, plat::OpenMode::BinaryReadOnly)) return true;
  stopWhenTooLarge();
  return false;
}

void OpenNamed(int16_t& fileNo, const std::string& name, const std::string& mode, int32_t& size,
               std::string* status) {
  if (HasWildcard(name)) {
    size = -1;
    return;
  }
  if (fileNo == 0) fileNo = static_cast<int16_t>(plat::FreeFileNumber());
  bool writable = false;
  size = 0;
  if (OpenExisting(fileNo, name, writable)) size = plat::FileLength(fileNo);
  if (size == 0) {
    // An empty file is kept open read-only; a missing one stays missing.
    if (writable) {
      plat::Close(fileNo);
      if (plat::Open(fileNo, name, plat::OpenMode::BinaryReadOnly)) size = plat::FileLength(fileNo);
    }
    if (status) *status = "R";
  } else if (status) {
    // A file that cannot be written reports "R", so a tool that changes files in place
    // can refuse it instead of failing half way.
    *status = writable ? "W" : "R";
  }
  if (UpperAsciiCopy(mode) == "S" && size > 0) {
    plat::Close(fileNo);
    plat::Open(fileNo, name, plat::OpenMode::Input);
  }
}

}  // namespace

void OpenNamedFile(int16_t& fileNo, const std::string& name, std::string& mode, int32_t& size) {
  if (HasWildcard(name)) {
    size = -1;
    return;
  }
  UpperAscii(mode);
  std::string status;
  OpenNamed(fileNo, name, mode, size, &status);
  if (mode == "B") mode = status;
}

void OpenNamedFileNoStatus(int16_t& fileNo, const std::string& name, const std::string& mode, int32_t& size) {
  OpenNamed(fileNo, name, mode, size, nullptr);
}

void DeleteIfExists(int fileNo, const std::string& name) {
  if (HasWildcard(name)) return;
  plat::Discard(fileNo);  // a result on the number is dropped, never completed first
  plat::DeleteFile(name);
}

void TakeWorkFile(int fileNo, const std::string& name) {
  plat::ClaimWorkFile(name);
  DeleteIfExists(fileNo, name);
  plat::RegisterWorkFile(name);  // after the delete, which forgets a registered name
}

void DeleteWorkFile(int fileNo, const std::string& name) {
  plat::Discard(fileNo);  // as DeleteIfExists
  plat::DeleteWorkFile(name);
}
