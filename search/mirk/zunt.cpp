// zunt - search every file that matches a file specification for text 1 and report each
// occurrence around which all the other texts (up to nine) stand within the window of the
// hit's context.
//
// Usage:  ZUNT  filespec  text1,  text2, ...  [/C /D /Exx /L /N /O /Pnn /Q /S /W /1]
//
// The options, the prompt, "zunt.out" with /D and the end are as MIRK's.
#include <string>

#include "search/mirk/rules.h"
#include "search/mirk/run.h"

int main(int argc, char** argv) {
  SearchRun run = StartSearchRun({.program = "ZUNT", .resultFile = "zunt.out", .bufferPerText = false}, argc, argv);
  std::string buffer;  // sized for each file
  WindowRule rule;
  auto counts = [&](const SearchState& s) { return rule.Counts(run, s); };

  do {
    if (OpenSearchFile(run) && !SearchTextOne(run, buffer, counts)) run.aborted = true;
  } while (!run.aborted && NextSearchFile(run));
  EndSearchRun(run);
}
