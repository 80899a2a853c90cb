#pragma once
// File services as the tools use them: files opened by number, sequential line input and
// output, blocks at 32-bit positions, and DOS paths mapped onto the Linux file system.
//
// Paths: a drive letter names a directory (C: is / unless DOS_C says otherwise, likewise
// DOS_D ...); "\" and "/" separate components; names match without regard to case (a name
// that matches two entries matches the exact spelling, else none) and also match the 8.3
// alias of an entry; "nul" is the null device and "lpt1" / "prn" the printer (DOS_PRINTER).
// Every entry of a directory has one alias: an 8.3 name is its own (upper case); the
// others are numbered ~1, ~2 ... in the order their files were made among the long names
// that would share one, so a newcomer never takes the alias of a file made before it.
//
// Positions are 1-based byte positions, as the tools count them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

/// How a file number is opened.
///
/// Output and BinaryNew make a result: a new file that takes its name only when it is
/// closed with every byte written (Close, or Commit on the way). Until then the file under
/// that name stays as it was, and a result that cannot be completed (a failed write, an
/// error stop, a signal, Discard) leaves it so. The new file replaces the entry, so an
/// existing hard or symbolic link under the name is never written through; it keeps the
/// replaced file's permissions. An existing file marked read-only (whoever runs the
/// tool), or one that this program has open on another number (its own input), is
/// refused with FileError::Denied and kept; so is a directory (IsDirectory). Devices
/// ("nul", "lpt1") are written straight. A named pipe or a socket is no file in any mode:
/// it is refused at once (NotAFile), never waited on.
enum class OpenMode {
  Input,   ///< sequential input, read-only; never creates the file
  Output,  ///< sequential output to a new result (see above)
  Append,  ///< sequential output at the end; creates the file
  Binary,  ///< block access, read and write; creates the file when missing
  BinaryReadOnly,  ///< block access, read-only; never creates the file
  BinaryExisting,  ///< block access, read and write; never creates the file (Denied when
                   ///< it cannot be written, NotFound when missing)
  BinaryNew,       ///< block access, read and write, to a new result (see above)
};

/// Why the last operation on files failed.
enum class FileError { None, NotFound, Denied, TooLarge, IsDirectory, BadNumber, Failed, DiskFull, NotAFile };

/// A short text for a file error, e.g. "File too large (2 GB or more)".
std::string FileErrorText(FileError error);

/// Highest file number.
constexpr int kMaxFileNumber = 255;

/// Opens `dosPath` on file number `no` (closing whatever was open on it).
/// A file of 2 GiB or more is refused (FileError::TooLarge).
bool Open(int no, const std::string& dosPath, OpenMode mode);
/// The lowest file number that is not open; 0 when all are open.
int FreeFileNumber();
/// Whether file number `no` is open.
bool IsOpen(int no);
/// Closes file number `no`; false when buffered output could not be written completely.
/// A result takes its name here when everything was written, and is dropped otherwise
/// (and whenever a stop is pending, see stop.h).
bool Close(int no);
/// Closes every open file as Close does; false when any output could not be written
/// completely.
bool CloseAll();
/// Closes file number `no` without completing it: a result that has not taken its name
/// is dropped, one that has (Commit) is cut back to what the last Commit held.
void Discard(int no);
/// Discard for every open number (an error stop, an abort).
void DiscardAll();
/// For a result that stays open and grows by whole pieces (a print file): writes what is
/// buffered and, when everything since the open was written, gives the file its name now
/// and remembers its length. When a write failed, the file keeps what the last Commit held
/// and false is returned; so a reader never sees a piece cut short.
bool Commit(int no);
/// Writes the buffered output of every open file (before another program reads them);
/// false when any could not be written completely.
bool FlushAll();
/// The error of the last failed operation.
FileError LastFileError();

/// Called with the DOS path of a file that another program cut short while this one read
/// it through its mapping (see ReadOnlyMapping): it must end the program. Every result
/// not yet complete is dropped before it is called.
using ReadFaultHandler = void (*)(const std::string& dosPath);
/// Sets what a file cut under the reader does: by default the program ends at the next
/// file service with status 1 and nothing more written; the tools' message routines show
/// "Error reading " + name first.
void SetReadFaultHandler(ReadFaultHandler handler);
/// Whether a result may be made under `dosPath` now (see OpenMode): FileError::None, or
/// Denied (read-only, or open on a number: the program's own input), IsDirectory or
/// NotAFile (a named pipe or a socket).
FileError CheckResultName(const std::string& dosPath);

/// Reads the next line: ends at CR LF, LF or CR, stops at a Ctrl-Z byte. False at the end.
bool LineInput(int no, std::string& line);
/// LineInput without a copy: `line` shows the line's bytes where the number holds them,
/// valid until the number is used again.
bool LineInputView(int no, std::string_view& line);
/// End of file for sequential input; true for a number that is not open.
bool AtEnd(int no);
/// Writes text and CR LF.
bool PrintLine(int no, std::string_view text);
/// Writes text without a line end.
bool PrintText(int no, std::string_view text);
/// Reads `count` bytes at 1-based `position`; bytes past the end read as NUL. Line input
/// and output on the number go on after the block; AtEnd then tells whether it ran past
/// the end.
std::string ReadBlock(int no, int32_t position, int32_t count);
/// ReadBlock into dest[0, count): the bytes past the end as NUL; returns how many came
/// from the file.
int32_t ReadBlockInto(int no, int32_t position, char* dest, int32_t count);
/// The bytes from 1-based `position`, at most `count`, where the number holds the file in
/// memory (a read-only plain file, held whole), without copying them; empty where it does not.
/// Valid until the number is used again.
std::string_view PeekBlock(int no, int32_t position, int32_t count);
/// Writes `data` at 1-based `position`.
bool WriteBlock(int no, int32_t position, std::string_view data);
/// The file's length in bytes, -1 when not open.
int32_t FileLength(int no);
/// Whether an output error (disk full, no permission) happened on `no` since it was opened.
bool WriteFailed(int no);

/// The Linux path for a DOS path, resolving existing components case-insensitively and by
/// alias; a last component that does not exist is kept as spelled.
std::string HostPath(const std::string& dosPath);
/// Whether a drive holds the working directory (C: is "/" unless DOS_C names another
/// folder). Where none does, the working directory has no DOS path.
bool CurrentDirectoryOnADrive();
/// The DOS path of the current directory, e.g. "C:\WORK".
std::string CurrentDirectory();
/// The current directory with each component's long name, e.g. "C:\\Work\\My notes".
std::string CurrentLongDirectory();
/// Changes the current directory.
bool ChangeDirectory(const std::string& dosPath);

/// A device that a DOS name stands for in every folder, with any extension.
enum class DeviceName {
  None,     ///< no device: a file or folder
  Null,     ///< "nul", the null device
  Printer,  ///< "lpt1" or "prn", the printer (DOS_PRINTER)
};
/// The device the path's last component names.
DeviceName DeviceNamed(const std::string& dosPath);

/// Whether the path names an existing file or directory.
bool Exists(const std::string& dosPath);
/// Whether the path names an existing directory.
bool IsDirectory(const std::string& dosPath);
/// Whether the path names an existing plain file (or a link to one): no directory,
/// device or pipe.
bool IsPlainFile(const std::string& dosPath);
/// Whether the path's last component is a symbolic link (the link itself, never what it
/// points to); false for a missing entry.
bool IsSymbolicLink(const std::string& dosPath);
/// The 8.3 alias of the existing entry that the path's last component names, in upper case.
std::optional<std::string> ExistingAlias(const std::string& dosPath);

/// Deletes one file: ignores a missing file, never follows a symbolic link, refuses names
/// with "*" or "?". False when an existing file could not be deleted. A registered work
/// file (stop.h) that is gone is forgotten.
bool DeleteFile(const std::string& dosPath);
/// Renames a file; false when the source is missing or the target exists. A registered
/// work file renamed is forgotten.
bool RenameFile(const std::string& from, const std::string& to);
/// Puts file `replacement` in the place of the file `target` names (the file a symbolic
/// link under that name points to; the link stays) in one step: a reader sees the old
/// file or the new one, never a mix, and no error leaves neither. The new file takes the
/// old one's permissions and hidden / system / archive attributes. False (nothing
/// changed) when the replacement is missing, the target is missing, read-only or a
/// directory (Denied / NotFound / IsDirectory), or the two lie on different file systems
/// (Failed). A registered work file that takes the target's place is forgotten.
bool ReplaceFile(const std::string& replacement, const std::string& target);

/// DOS attributes.
enum Attribute : unsigned {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kDirectory = 0x10,
  kArchive = 0x20,
};
/// The attributes of a file or directory (read-only from the write permission, hidden,
/// system and archive from a user extended attribute, names with a leading "." hidden).
unsigned GetAttributes(const std::string& dosPath);
/// Sets read-only, hidden, system and archive; false when that is not possible.
bool SetAttributes(const std::string& dosPath, unsigned attributes);

/// One entry of a directory as the listings show it.
struct DirEntry {
  std::string longName;   ///< the Linux name
  std::string alias;      ///< the 8.3 alias, upper case ("README.TXT", "LONGFI~1.TXT")
  int64_t size = 0;       ///< bytes (directories 0)
  int64_t modified = 0;   ///< last write, seconds since the epoch (local time applies)
  unsigned attributes = 0;
};
/// A test of an entry by its long name and alias, made before anything else of it is read.
using EntryFilter = std::function<bool(const std::string& longName, const std::string& alias)>;
/// The entries of a directory in name order, without "." and ".."; empty when missing.
/// With `wanted`, only the entries it accepts, so that a listing of a few names in a large
/// folder reads the sizes, dates and attributes of those names alone. With `foldersToo`,
/// also every entry that is a folder or may lead to one (a link, an entry of unknown type),
/// accepted or not, so that a listing of a tree finds the folders to enter.
std::vector<DirEntry> ListDirectory(const std::string& dosPath, const EntryFilter& wanted = nullptr,
                                    bool foldersToo = false);
/// The entry that a path names (its own spelling, alias, size, last write), found as
/// every path is (without regard to case, or by alias); nullopt when none.
std::optional<DirEntry> FindEntry(const std::string& dosPath);

}  // namespace plat
