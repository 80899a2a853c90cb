#pragma once
// The directory manager's listing reader, which keeps the long names of the Windows 9x
// listing. A DirEntryLineLong has 70 columns:
//   1-43  name, blank-padded (44 or more characters: the first 42 and character 254)
//   44-53 size, right-aligned, without separators
//   55-64 date yyyy-mm-dd
//   66-70 time hh:mm, 24-hour, the hour padded with a blank
// The name is the long name when the listing line carries one after the time, else the
// 8.3 name ("Name.ext").
#include <cstdint>
#include <string>

/// Rewrites one listing line into a DirEntryLineLong, or into "" when it is no entry.
void NormalizeDirLineLong(std::string& line);

/// The reader: on the first call (spec not empty) runs "dir " + spec + " > " + listFile
/// and reads the header into directory; then returns the next entry. A file gives its
/// name (words capitalised) and its DirEntryLineLong in line, and its size; a directory
/// (only when wantDirs) its 8.3 name, its recased listing line and size -1. Files of size
/// 0 and the suite's work files are never returned. At the end name and line are "".
/// spec is emptied. The caller closes fileNo and deletes the listing.
void NextDirEntryLong(const std::string& listFile, std::string& name, std::string& line,
                      std::string& directory, std::string& spec, int16_t& fileNo, int32_t& size,
                      bool wantDirs);

/// The helper's listing reader: on the first call (fileNo 0, spec not empty) runs "hulm " + spec and
/// reads line 1 into directory and line 2 into spec (the display path); then returns the
/// next file with its name (lower case, words capitalised), its 70-column line and size.
/// Files of size 0 and the work files are skipped; at the end name and line are "".
void NextDirEntryNt(const std::string& listFile, std::string& name, std::string& line, std::string& directory,
                    std::string& spec, int16_t& fileNo, int32_t& size);
