// zuntall - ZUNT's search for a listing: with /D the records of each file follow a heading
// of the listing's directory, the total closes "zunt.out" and no browser is started; a run
// without a file or without a hit ends without a word.
//
// Usage:  ZUNTALL  filespec  text1,  text2, ...  [/C /D /Exx /L /N /O /Pnn /Q /S /W /1]
#include <string>

#include "search/mirk/rules.h"
#include "search/mirk/run.h"

int main(int argc, char** argv) {
  SearchRun run = StartSearchRun({.program = "ZUNTALL",
                                  .resultFile = "zunt.out",
                                  .bufferPerText = false,
                                  .directoryHeadings = true,
                                  .silentEnds = true},
                                 argc, argv);
  std::string buffer;  // sized for each file
  WindowRule rule;
  auto counts = [&](const SearchState& s) { return rule.Counts(run, s); };

  do {
    if (OpenSearchFile(run) && !SearchTextOne(run, buffer, counts)) run.aborted = true;
  } while (!run.aborted && NextSearchFile(run));
  EndSearchRun(run);
}
