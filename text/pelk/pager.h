#pragma once
// The browse engine: one pass over one file, from opening and checking it to the key that
// ends the pass.
#include <string>

#include "shared/search.h"
#include "text/pelk/pager_state.h"

/// The browser's print file in the current directory.
inline constexpr const char* kPrintFileName = "pelk.prt";

/// What lasts from pass to pass beside the browse record.
struct PagerRun {
  PagerState state;
  SearchState search;
  int printFileNum = 0;  ///< file number of the print file once it has been opened
};

/// One pass over `fileSpec`, starting with the key in run.state.key. Returns the key that
/// ended it: Esc (27) or F1 (187). A file that cannot be browsed ends the program.
int PageFile(PagerRun& run, const std::string& fileSpec, std::string& searchText);
