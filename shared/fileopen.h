#pragma once
// Opening a named input file and learning its length, deleting a file that may not exist,
// and taking and giving up the work files of fixed names.
#include <cstdint>
#include <string>

/// Opens name on fileNo (0 takes the next free number and hands it back) and sets size
/// to its length: -1 for a name with "*" or "?" (nothing opened, mode untouched), 0 for a
/// missing or empty file (a missing one is not created) and for a directory, device or
/// pipe, which is never opened. Mode "B" stays open for block access and comes back as
/// the status "R" (read-only) or "W"; mode "S" reopens a non-empty file for sequential
/// line input. Mode is upper-cased in place.
void OpenNamedFile(int16_t& fileNo, const std::string& name, std::string& mode, int32_t& size);

/// As OpenNamedFile, without the status: mode is left as passed.
void OpenNamedFileNoStatus(int16_t& fileNo, const std::string& name, const std::string& mode,
                           int32_t& size);

/// Closes fileNo and deletes name when it exists; a name with "*" or "?" is left alone.
void DeleteIfExists(int fileNo, const std::string& name);

/// Takes a work file of a fixed name for this run: waits until no other run in this folder
/// uses the name and holds it until this run ends or gives it up (plat::ClaimWorkFile),
/// closes fileNo and deletes a file left under the name, so that an old one never stands
/// in for this run's, and registers the name, so that the file goes however the run ends.
void TakeWorkFile(int fileNo, const std::string& name);

/// DeleteIfExists for a work file of a fixed name that this run claimed or registered: it
/// is forgotten and the run's claim on the name given up, so that another run in the
/// folder waiting for it goes on now, not when this one ends.
void DeleteWorkFile(int fileNo, const std::string& name);
