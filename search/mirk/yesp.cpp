// yesp - search every file that matches a file specification for text 1 and report each
// occurrence that is not part of an occurrence of one of the other texts, each of which
// holds text 1 (ELSE but not the ELSE of ELSEIF).
//
// Usage:  YESP  filespec  text1,  text2, ...  [/C /D /Exx /L /N /O /Pnn /Q /S /W /1]
//
// The options, the prompt, "yesp.out" with /D and the end are as MIRK's.
#include <string>

#include "search/mirk/rules.h"
#include "search/mirk/run.h"

int main(int argc, char** argv) {
  SearchRun run = StartSearchRun(
      {.program = "YESP", .resultFile = "yesp.out", .bufferPerText = false, .text1InOthers = true}, argc, argv);
  std::string buffer;  // sized for each file
  EnclosureRule rule(run);
  auto counts = [&](const SearchState& s) { return rule.Counts(run, s); };

  do {
    if (OpenSearchFile(run) && !SearchTextOne(run, buffer, counts)) run.aborted = true;
  } while (!run.aborted && NextSearchFile(run));
  EndSearchRun(run);
}
