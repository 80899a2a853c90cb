#pragma once
// Loading one directory specification into a column of the pane table.
#include <array>
#include <string>

#include "dir/tavo/edition.h"
#include "dir/tavo/pane_model.h"

/// The file specifications given with /E, in the order given (indexes 0 to 9).
using ExclusionSpecs = std::array<std::string, 10>;

/// Lists spec into the column sourceColumn of the state names, leaving out every file
/// that equals (in all 70 columns) a file that the interpreter lists for directory + an
/// exclusion, sorts the column and counts its entries in sourceCount. displayPath gets the
/// pane header's path, directory the listed directory with a closing "\". spec is emptied.
/// Ends the program on an invalid directory, on Esc and on more than 2048 entries, leaving
/// no listing behind.
void LoadPane(PaneTable& table, PaneState& state, const ExclusionSpecs& exclusions, std::string& spec,
              std::string& displayPath, std::string& directory, PaneListing listing = PaneListing::Dir);


/// The pattern of a specification (after its last "\", else after its first ":", else
/// the whole); "." and ".." give "", a name without wildcards its 8.3 alias.
std::string SpecPattern(const std::string& spec);

/// The header path of a pane: directory + pattern, or the directory without its closing
/// "\" when the specification named the directory itself.
std::string DisplayPath(const std::string& directory, const std::string& pattern);
