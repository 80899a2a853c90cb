#pragma once
// The steps of the listing reader, for readers of their own that take listing lines apart
// another way (the directory manager keeps long names) but must run, open and recase the
// listing exactly as the shared reader does.
#include <cstdint>
#include <string>

/// The command line that writes the listing: "dir " + spec + " > " + listName. A line
/// longer than the interpreter takes (plat::kMaxCommandLine) is never run.
std::string ListingCommand(const std::string& listName, const std::string& spec);

/// Deletes an old listing, then runs ListingCommand through the command interpreter.
void RunListing(const std::string& listName, const std::string& spec);

/// Opens the listing on the next free file number (handed back in fileNo) and reads lines
/// until one names the directory: headerPath gets it as DirHeaderPath makes it, or ""
/// when the listing has no header (or was not written).
void OpenListing(const std::string& listName, std::string& headerPath, int16_t& fileNo);

/// Reads the next listing line, first character upper case and the rest lower case.
/// False at the end of the listing.
bool NextListingLine(int16_t fileNo, std::string& line);

/// Whether line is a directory line ("<dir>"): then, when wantDirs and the name does not
/// begin with ".", name gets its 8.3 name and size -1; otherwise both stay as they were.
bool TakeDirectoryLine(std::string& line, std::string& name, int32_t& size, bool wantDirs);

/// The size in the 10 columns from `column`; a size beyond 2^31 - 1 reads as 2^31 - 1.
int32_t ListedSize(const std::string& line, int column);

/// Whether a name (first letter upper case) is one of the suite's own work files.
bool IsWorkFileName(const std::string& name);

/// NormalizeDirLine that also hands back what stands after the time (from the time's
/// colon + 4: the long name of a Windows 9x listing, untrimmed), "" when nothing does.
void NormalizeDirLineKeepTail(std::string& line, std::string& tail);
