#pragma once
// The frame that the multi-file search programs share: the start and the command line,
// the result file and the listing, the loop over the listed files, reporting a hit on
// the screen or into the result file, and the end of the run. Each program brings its
// own rule for which occurrences count as hits.
#include <cstdint>
#include <functional>
#include <string>

#include "search/mirk/command.h"
#include "search/mirk/hits.h"
#include "shared/search.h"

/// What tells one program of the family from another.
struct SearchEdition {
  std::string program;     ///< the name in the usage line, "MIRK"
  std::string resultFile;  ///< "mirk.out"
  bool bufferPerText;      ///< each text searched with its own buffer, else text 1 alone
  /// ZUNTALL: with /D each file's records follow a heading of the listing's directory and
  /// its dashes, the total follows a dash line and ends with an empty line, and the run
  /// ends there: no browser, the screen not cleared.
  bool directoryHeadings = false;
  /// ZUNTALL: no matching file and no hit end the run without a message (exit status 1).
  bool silentEnds = false;
  /// YESP: text 1 must stand inside every other text, checked right after the parse.
  bool text1InOthers = false;
};

/// The state of one run.
struct SearchRun {
  SearchEdition edition;
  SearchCommand command;
  int resultNo = 0;   ///< file number of the result file
  int searchNo = 0;   ///< file number on which each listed file is opened
  // The listing reader's state.
  int16_t listingNo = 0;
  std::string listingSpec, headerPath, listingLine;
  std::string fileName;  ///< the listed file being searched, as the listing names it
  int32_t fileLen = 0;
  // Sizes fixed before the first file.
  int32_t bufLen = 0;        ///< every search buffer's length
  int32_t textLen1 = 0;      ///< length of text 1, which places every context
  int32_t contextWidth = 0;  ///< 235, 228, 225 or 218
  // Counts.
  int32_t fileHits = 0;
  int32_t totalHits = 0;
  bool aborted = false;
};

/// Builds the start-up tables, takes the command line (the usage screen when it is empty,
/// "Invalid number of parameters" when it holds no text or too many), creates the result
/// file with /D, reads the listing's first entry ("Source file(s) not found" when there
/// is none) and fixes the buffer and context sizes.
SearchRun StartSearchRun(const SearchEdition& edition, int argc, char** argv);

/// The template for each text's SearchState: the options, the search file number and the
/// file's length, ready for a search from the start.
SearchState FreshSearchState(const SearchRun& run);

/// Sizes a search buffer for `text` in the open file: run.bufLen characters, or as many
/// as the file has when that is fewer (but never fewer than the text), so that a small
/// file never takes the whole share of memory. "Not enough memory to load data" when
/// there is no room for it.
void FitSearchBuffer(const SearchRun& run, std::string& buffer, const std::string& text);

/// Opens the current listed file on run.searchNo and shows its name with /D; false when
/// it cannot be opened (it yields no hit).
bool OpenSearchFile(SearchRun& run);

/// Closes the searched file and reads the listing's next entry; false at the end.
bool NextSearchFile(SearchRun& run);

/// What follows a reported hit.
enum class HitAction {
  Continue,  ///< look for the next hit
  NextFile,  ///< this file is done (/1 with /D, or S at the prompt)
  Abort,     ///< Q or Esc at the prompt
};

/// The search of the open file for text 1 alone, in `buffer`: each occurrence that
/// `counts` accepts is reported as a hit; false when the run is aborted.
bool SearchTextOne(SearchRun& run, std::string& buffer, const std::function<bool(const SearchState&)>& counts);

/// Counts and reports the hit that `state` holds: writes its HitRecord with /D, otherwise
/// shows its context and asks whether to go on.
HitAction ReportHit(SearchRun& run, const SearchState& state);

/// Ends the run: deletes the listing, closes the result file with its total and starts
/// the browser on it, or reports that nothing was found or that the run was aborted.
[[noreturn]] void EndSearchRun(SearchRun& run);
