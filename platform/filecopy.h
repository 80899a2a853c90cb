#pragma once
// Copying one file completely before it takes the target's name, so that an error never
// leaves a half-written target behind.
#include <sys/stat.h>

#include <string>

/// How a copy ended.
enum class CopyResult { Ok, SourceUnreadable, TargetUnwritable, DiskFull, VerifyFailed };

/// Copies Linux file `source` to `target` (replacing it) through a temporary file in the
/// target's directory that is renamed over the target only when it is complete. The copy
/// keeps the source's modification time; with `keepMode` also its permissions (else an
/// existing target's, or those of a new file). With `verify` the temporary file is synced
/// and read back against the source before the rename.
CopyResult CopyWholeFile(const std::string& source, const std::string& target, bool keepMode, bool verify);

/// Opens Linux file `path` for reading when it is a regular file, its status in `st`;
/// -1 otherwise. A named pipe is refused at once rather than waited on.
int OpenRegularFile(const std::string& path, struct stat& st);

/// Whether two Linux paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

/// The DOS message for a failed copy.
const char* CopyErrorText(CopyResult r);
