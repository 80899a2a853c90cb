#pragma once
// The directory-listing reader: runs the interpreter's "dir" into a listing file and hands
// out one entry per call, and the routines that take one listing line apart.
//
// A normalised entry line (DirEntryLine) has 39 columns: name in 1-8, blank, extension in
// 10-12, size right-aligned without separators in 13-22, blank, date "yyyy-mm-dd" in
// 24-33, blank, time "hh:mm" (24-hour, the hour padded with a blank) in 35-39.
#include <cstdint>
#include <string>

/// The suite's own work files: an entry whose name has 8 characters and whose first 7
/// occur in this text is never returned.
inline const std::string WorkFileSkipList = "Dsrc.di|Ddst.di|Dexc.di|Dexc.dx";

/// Runs "dir " + spec + " > " + listName on the first call (spec not empty), opens the
/// listing on the next free number and reads its header into headerPath; then returns the
/// next entry: name (8.3, first letter upper case), line (the DirEntryLine, or the recased
/// listing line of a directory) and size (-1 for a directory, returned only when
/// wantDirs). Files of size 0, the work files, "." and ".." are never returned. name is ""
/// at the end. spec is emptied. The caller closes fileNo and deletes the listing.
/// A listing is trusted only whole: one the interpreter ended with an error, or one that
/// ends before its closing line (the free-space summary, or the refusal that stands alone
/// in a listing of nothing), ends the program with "Error reading " + listName, status 1
/// (a listing it could not make at all reads as empty); a file listed with 2 GiB or more,
/// which 32-bit positions cannot read, with "File too large (2 GB or more): " + its name. A listing of nothing ("File not found") reads as empty, as does a command
/// line that the interpreter refused unrun (too long).
void NextDirEntry(const std::string& listName, std::string& name, std::string& line,
                  std::string& headerPath, std::string& spec, int16_t& fileNo, int32_t& size,
                  bool wantDirs);

/// Whether the interpreter lists any file or directory for spec, through a listing into
/// listName (deleted again): a listing of nothing, or one the interpreter refused unrun,
/// lists none. A listing cut short ends the program as in NextDirEntry; the files are not
/// read, so any size will do, an empty file's too.
bool ListedByInterpreter(const std::string& listName, const std::string& spec);

/// As NextDirEntry for a listing that the caller has written: runs no command; spec only
/// flags the first call. The listing is read as it stands (it may have been sorted, so
/// its closing line need not be last); a file of 2 GiB or more is returned with the
/// largest 32-bit size, for callers that never read the files.
void NextDirEntryPrepared(const std::string& listName, std::string& name, std::string& line,
                          std::string& headerPath, std::string& spec, int16_t& fileNo,
                          int32_t& size, bool wantDirs);

/// Rewrites one listing line into a DirEntryLine, or into "" when it holds no entry with a
/// date and time (headers, volume, summary and empty lines).
void NormalizeDirLine(std::string& line);

/// The entry's 8.3 name ("Name.ext", or "Name" without extension); a line that begins with
/// a name written as name.ext is rewritten into the name and extension columns.
void DirLineName(std::string& name, std::string& line);

/// Turns a header line (" Directory of C:\WORK\Long Name") into its path as it stands,
/// from the drive letter to the end, trailing blanks cut and a closing "\" added
/// ("C:\WORK\Long Name\"), or into "" when the line names no path.
void DirHeaderPathKeepCase(std::string& line);

/// Turns a header line (" Directory of C:\WORK") into its path as 8.3 components with
/// first letters upper case and a closing "\" ("C:\Work\"), or into "" when the line
/// names no path.
void DirHeaderPath(std::string& line);
