#pragma once
// Copying one file completely before it takes the target's name, so that an error never
// leaves a half-written target behind.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

/// How a copy ended.
enum class CopyResult { Ok, SourceUnreadable, TargetUnwritable, DiskFull, VerifyFailed, Stopped };

/// Copies Linux file `source` to `target` (replacing it) through a new file (NewFile) that
/// takes the target's name only when it is complete and on disk: an error, Ctrl-C or a
/// signal (Stopped) leaves the target as it was and no temporary behind. The null device
/// as the source makes an empty file. The copy of a file keeps the source's modification
/// time; with `keepMode` also its permissions (else an existing
/// target's, or those of a new file). With `verify` it is read back against the source
/// before it takes the name.
CopyResult CopyWholeFile(const std::string& source, const std::string& target, bool keepMode, bool verify);

/// Reads the open file `in` from where it stands to its end and hands each piece to
/// `put`, which returns whether it took the piece whole: Ok; Stopped when Ctrl-C or a
/// termination signal is pending before a piece; SourceUnreadable; TargetUnwritable, or
/// DiskFull when `put` failed with ENOSPC or EDQUOT.
CopyResult CopyBytes(int in, const std::function<bool(std::string_view piece)>& put);

/// Opens Linux file `path` for reading when it is a regular file or the null device
/// (which reads as an empty file), its status in `st`; -1 otherwise. A named pipe is
/// refused at once rather than waited on.
int OpenRegularFile(const std::string& path, struct stat& st);

/// Whether two Linux paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

/// The DOS message for a failed copy.
const char* CopyErrorText(CopyResult r);
