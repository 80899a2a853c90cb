#pragma once
// The steps of the listing reader, for readers of their own that take listing lines apart
// another way (the directory manager keeps long names) but must run, open and recase the
// listing exactly as the shared reader does.
#include <cstdint>
#include <string>

/// The command line that writes the listing: "dir " + spec + " > " + listName. A line
/// longer than the interpreter takes (plat::kMaxCommandLine) is never run.
std::string ListingCommand(const std::string& listName, const std::string& spec);

/// Claims the listing's name (another run in this folder listing into it ends first),
/// deletes an old listing, then runs ListingCommand through the command interpreter.
/// Returns the interpreter's exit status (-1 when nothing was run).
int RunListing(const std::string& listName, const std::string& spec);

/// Opens the listing on the next free file number (handed back in fileNo) and reads lines
/// until one names the directory: headerPath gets it as DirHeaderPath makes it, or ""
/// when the listing has no header (or was not written). lastLine, when given, gets the
/// last line read (untouched when none was).
void OpenListing(const std::string& listName, std::string& headerPath, int16_t& fileNo,
                 std::string* lastLine = nullptr);

/// Reads the next listing line, first character upper case and the rest lower case.
/// False at the end of the listing.
bool NextListingLine(int16_t fileNo, std::string& line);

/// Whether line is a directory line ("<dir>"): then, when wantDirs and the name does not
/// begin with ".", name gets its 8.3 name and size -1; otherwise both stay as they were.
bool TakeDirectoryLine(std::string& line, std::string& name, int32_t& size, bool wantDirs);

/// The size in the 10 columns from `column` as listed (at most 10 digits).
int64_t ListedBytes(const std::string& line, int column);
/// A listed size in 32 bits: a size beyond 2^31 - 1 reads as 2^31 - 1.
int32_t ClampedSize(int64_t bytes);

/// Whether a name (first letter upper case) is one of the suite's own work files.
bool IsWorkFileName(const std::string& name);

/// NormalizeDirLine that also hands back what stands after the time (from the time's
/// colon + 4: the long name of a Windows 9x listing, untrimmed), "" when nothing does.
void NormalizeDirLineKeepTail(std::string& line, std::string& tail);

/// How ReadDirEntry takes a listing.
enum class ListingTrust {
  AsWritten,    ///< a listing the caller prepared, perhaps reordered: read as it stands
  Whole,        ///< the interpreter's own listing: trusted only whole; a size of 2 GiB or
                ///< more reads as the largest 32-bit one
  WholeToRead,  ///< as Whole, of files to read: a file of 2 GiB or more ends the program
                ///< (see NextDirEntry)
};

/// Takes apart a listing line of the interpreter's own layout that is no directory line:
/// rewrites it into its DirEntryLine and sets name to its 8.3 name. False for a line that
/// holds no file to return: no entry, no name, or one of the suite's own work files.
bool TakeFileLine(std::string& line, std::string& name);

/// Takes a listing line that is no directory line: reshapes it as the reader's caller
/// shows it, sets name, and returns the file's size as listed (0 for no file to return).
using ListingFileStep = int64_t (*)(std::string& line, std::string& name);

/// The reading part of NextDirEntry and NextDirEntryPrepared (see listing.h): on the first
/// call (spec not empty) opens the listing; returns the next entry. `commandStatus` is the
/// exit status of the command that wrote the listing, checked on the first call of a
/// Whole listing (0 when there was none). `fileOfLine` reads a file's line (nullptr: the
/// 8.3 name and the DirEntryLine of NextDirEntry).
void ReadDirEntry(const std::string& listName, std::string& name, std::string& line, std::string& headerPath,
                  std::string& spec, int16_t& fileNo, int32_t& size, bool wantDirs, ListingTrust trust,
                  int commandStatus = 0, ListingFileStep fileOfLine = nullptr);
