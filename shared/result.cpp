/*
 * Guards the opening of a result file: the name is checked first, so a refused one ends the
 * program before the open, and a failed open picks its message from the last file error.
 */
#include "shared/result.h"

#include "platform/files.h"
#include "shared/message.h"

void CheckResultOrStop(const std::string& name) {
  const plat::FileError e = plat::CheckResultName(name);
  if (e == plat::FileError::Denied) StopWithError(kResultAccessError);
  if (e == plat::FileError::NotAFile) StopWithError(message::kInvalidFilename);
}

void OpenResultOrStop(int no, const std::string& name, bool blocks) {
  CheckResultOrStop(name);
  if (!plat::Open(no, name, blocks ? plat::OpenMode::BinaryNew : plat::OpenMode::Output)) {
    const plat::FileError e = plat::LastFileError();
    // IsDirectory is tested here because CheckResultOrStop lets it pass.
    if (e == plat::FileError::Denied || e == plat::FileError::IsDirectory) StopWithError(kResultAccessError);
    if (e == plat::FileError::NotAFile) StopWithError(message::kInvalidFilename);
    StopOnWriteError(name);
  }
}
