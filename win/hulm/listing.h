#pragma once
// The long-name listing that HULM writes: two header lines, then one 70-column line a file.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace hulm {

/// A path as the listing names it once its form is settled.
struct ListedPath {
  bool drivePresent = true;  ///< false when the drive letter names no directory
  std::string path;          ///< the resolved path, with "\." when it named a directory
  std::string directory;     ///< up to and including its last "\"
};

/// Resolves the trimmed tail `spec` against the current directory (rooted, relative,
/// drive-relative or absolute), as the listing's header lines write it before recasing.
std::string ResolvePath(const std::string& spec);

/// The path in lower case but for its first character and every character after a "\".
std::string Recased(const std::string& path);

/// The normal files (neither directory, hidden nor system) that `path` names: one file, a
/// pattern with "*" or "?", or every file when its last component is ".".
std::vector<plat::DirEntry> NormalFiles(const std::string& path);

/// Settles the path: a path without "*", not ending in ".", whose search finds nothing
/// names a directory and gets "\." (one "\" when it already ends in one).
ListedPath SettlePath(const std::string& resolved, std::vector<plat::DirEntry>& files);

/// One entry line: the name (its alias when the name cannot stand in a listing), cut to
/// 42 characters and character 254 from 44 on, the size right-aligned in columns 44-53
/// (4294967295 for 4 GiB or more), "yyyy-mm-dd" and "hh:mm" of the last write.
std::string EntryLine(const plat::DirEntry& entry);

}  // namespace hulm
