#pragma once
// Inside the file services: DOS paths resolved to Linux paths, the per-directory alias
// tables, and the attribute reading that the listings share with GetAttributes.
#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <string>

namespace plat::detail {

/// A device that a DOS name stands for in every directory.
enum class Device { None, Null, Printer };

/// A DOS path resolved against the Linux file system.
struct Resolved {
  bool drivePresent = true;  ///< false when the drive letter names no directory
  Device device = Device::None;
  std::string host;     ///< the Linux path; existing components as the entries are spelled
  std::string spelled;  ///< as `host`, but the last component as the caller spelled it
  std::string dir;      ///< the Linux directory that holds the last component
  std::string name;     ///< the last component (the entry's own spelling when it exists)
  bool hasName = false; ///< false for a drive or root alone ("C:\", "")
  bool exists = false;  ///< whether the last component names an existing entry
  /// The entry's type (DT_REG, DT_LNK, ...) where the folder's table, still true, gave it
  /// without a look at the entry itself; DT_UNKNOWN otherwise.
  unsigned char entryType = DT_UNKNOWN;
  /// The folder `dir`, open (O_PATH) while this run keeps it, else -1: `name` opens
  /// relative to it. Valid until the next call of the file services.
  int dirFd = -1;
};

/// Resolves `dosPath`: drive, "\" or "/" separators, ".", "..", names matched without
/// regard to case or by their alias, "nul" / "lpt1" / "prn" as devices; the path ends at a NUL.
Resolved Resolve(const std::string& dosPath);

/// The alias of entry `name` in Linux directory `dir`, upper case.
std::string EntryAlias(const std::string& dir, const std::string& name);

/// Deletes a file as plat::DeleteFile does; `host` gets the absolute Linux path that
/// `dosPath` named ("" when it named no file), so that the caller needs no second resolve.
bool DeleteFile(const std::string& dosPath, std::string& host);

/// Forgets what is known about the entries of `dir`, after this process changed them.
void ForgetDirectory(const std::string& dir);

/// Gives the new file `newFd` (or `newPath`), about to take the place of the file at
/// `oldPath`, that file's place in the numbering of aliases, so that a file rewritten
/// through a replacement keeps its alias. Where it cannot be kept, the new file counts as
/// made now.
void CarryMadeStamp(const std::string& oldPath, int newFd);
void CarryMadeStamp(const std::string& oldPath, const std::string& newPath);

/// The parent directory of a Linux path ("/" for "/x").
std::string ParentOf(const std::string& hostPath);

/// The user extended attribute that keeps hidden, system and archive.
inline constexpr const char* kAttributesXattr = "user.dos.attrib";

/// The DOS attributes of an entry from its status and name (read-only from the owner's
/// write permission, hidden / system / archive from the user extended attribute, a
/// leading "." hidden, directories kDirectory).
unsigned HostAttributes(const std::string& hostPath, const std::string& name,
                        const struct stat& st);

}  // namespace plat::detail
